// What the game scene holds besides the generated world: the message banner, a few blocks and a
// dead sapling placed by hand, the camp beside the building site, its zombies, and the zone under
// the world.
#include <memory>
#include <string>

#include "base/catalogue.hpp"
#include "base/cell_index.hpp"
#include "base/grid.hpp"
#include "base/layers.hpp"
#include "base/world_block.hpp"
#include "control/counting_number.hpp"
#include "creatures/zombie_template.hpp"
#include "engine/animator.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "inventory/chest.hpp"
#include "scenes/portrait_hud.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/scene_parts.hpp"
#include "ui/portrait_layout.hpp"
#include "world/delete_area.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// ---- Message banner ----

constexpr Vec2 kBannerSize{880, 92};
constexpr Vec2 kPortraitBannerSize{680, 92};
constexpr float kBannerHidden = 110;  // above the top edge
constexpr float kBannerShown = -156;  // under the clock panel and the house's count
constexpr float kBannerIn = 0.25f;
constexpr float kBannerHold = 2.2f;
constexpr float kBannerOut = 2.6f;

std::shared_ptr<const engine::AnimatorController> bannerController() {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip hidden;
    hidden.name = "hidden";
    hidden.position = {{0, {0, kBannerHidden}}};
    engine::AnimationClip show;
    show.name = "show";
    show.length = kBannerOut;
    show.position = {{0, {0, kBannerHidden}},
                     {kBannerIn, {0, kBannerShown}},
                     {kBannerHold, {0, kBannerShown}},
                     {kBannerOut, {0, kBannerHidden}}};
    show.color = {{0, {1, 1, 1, 0}},
                  {kBannerIn, {1, 1, 1, 1}},
                  {kBannerHold, {1, 1, 1, 1}},
                  {kBannerOut, {1, 1, 1, 0}}};
    show.scale = {{0, {0.92f, 0.92f}}, {kBannerIn, {1.04f, 1.04f}}, {kBannerIn + 0.1f, {1, 1}}};
    show.events = {{kBannerOut, "endAnimation", "disable"}};
    c->clips = {hidden, show};
    c->states = {{"hidden", "hidden", ""}, {"show", "show", ""}};
    c->transitions = {{"", "go", "show"}};
    c->entry = "hidden";
    return c;
}

void buildBanner(engine::Scene& s, const GameAssets& a, display& d, GameObject& overlay,
                 portraitLayout& layout) {
    // The banner slides in from above its place's top edge: the whole canvas, and on a portrait
    // screen all of it under the top rows.
    GameObject& place = kit::stretch(s, overlay, "blockErrorPlace");
    layout.add(place, portraitLayout::inset(0, portrait::kUnderRows + kBannerShown, 0, 0));
    GameObject& banner =
        kit::widget(s, place, "blockError", kit::kTop, {0, kBannerHidden}, kBannerSize);
    layout.add(banner, portraitLayout::at(kit::kTop, {0, kBannerHidden}, kPortraitBannerSize));
    // The banner never takes a touch: the world behind it stays playable.
    kit::image(banner, kit::sprite(a, "ui:banner"), Color::white(), true).raycastTarget = false;
    GameObject& icon = kit::widget(s, banner, "blockErrorIcon", kit::kLeft, {28, 0}, {46, 46});
    kit::image(icon, kit::sprite(a, "icon:close"), Color::rgba8(255, 120, 100)).raycastTarget =
        false;
    // Child 1 carries the message.
    GameObject& message = kit::stretch(s, banner, "blockErrorText");
    auto& r = *message.getComponent<engine::UIRect>();
    r.anchoredPosition = {34, 0};
    r.size = {-120, 0};
    kit::text(message, "", 32, Color::rgba8(255, 236, 170));
    auto& anim = banner.addComponent<engine::Animator>();
    anim.controller = bannerController();
    anim.unscaledTime = true;  // the message also comes and goes while the game is paused
    banner.addComponent<EndAnimation>();
    banner.setActive(false);
    d.blockError = &banner;
}

// ---- Objects placed in the world beforehand ----

struct Placed {
    const char* kind;
    int column, row;
};
// A dirt mound with a dead sapling on it east of the blueprint, the camp's snow floor to the west.
constexpr Placed kPlaced[] = {
    {"dirt", 9, 3},        {"dirt", 10, 3},       {"dirt", 10, 4},       {"granaDead", 9, 4},
    {"grassSnow", -12, 3}, {"grassSnow", -11, 3}, {"grassSnow", -10, 3}, {"grassSnow", -9, 3},
};
// Over the generated world around them; the generator leaves their cells free of tufts.
constexpr int kPlacedOrder = 1;

GameObject& extraTemplate(engine::Scene& s, const GameAssets& a, const std::string& name,
                          bool ground) {
    GameObject& t = s.createTemplate(name);
    if (ground) t.tag = std::string(kTagBlock);
    t.addComponent<engine::SpriteRenderer>(kit::sprite(a, "block:" + name), kPlacedOrder);
    t.addComponent<engine::BoxCollider>(
        Vec2{kCell, kCell},
        engine::ColliderDef{.isTrigger = !ground, .categoryBits = layers::kWorld});
    t.addComponent<CellBlock>();
    return t;
}

void buildPlacedObjects(engine::Scene& s, const GameAssets& a, GameObject& holder) {
    GameObject& dirt = extraTemplate(s, a, "dirt", true);
    GameObject& snow = extraTemplate(s, a, "grassSnow", true);
    GameObject& dead = extraTemplate(s, a, "granaDead", false);
    for (const Placed& p : kPlaced) {
        std::string kind = p.kind;
        GameObject& t = kind == "dirt" ? dirt : (kind == "grassSnow" ? snow : dead);
        placeWorldBlock(s, t, cellCentre(p.column, p.row), &holder);
    }
}

// ---- The camp ----
// Outside the blueprint's columns, within the character's reach. West: a snow floor with a
// crafting table, the stocked chest and a bed, a ladder at its end and a plain chest beyond.
// East: a TNT block on the dirt mound; a lava block and a water block on a stone ledge with one
// free cell between them, where stone forms (a row above the grass tufts, which could take that
// cell); a cactus on sand at the far end. The ground right beside the blueprint stays bare on
// both sides. Everything is made of the catalogue's own blocks, so it behaves as theirs do.

struct CampBlock {
    int kind, column, row;
};
constexpr CampBlock kCamp[] = {
    {kind::merdevine, -8, 3}, {kind::merdevine, -8, 4},      {kind::merdevine, -8, 5},
    {kind::bed, -10, 4},      {kind::craftingTable, -12, 4}, {kind::tnt, 10, 5},
    {kind::stone, 11, 3},     {kind::stone, 12, 3},          {kind::stone, 13, 3},
    {kind::lava, 11, 4},      {kind::water, 13, 4},          {kind::sand, 14, 3},
    {kind::cactus, 14, 4},
};
// Only the first chest that starts is emptied at the start of a game: the plain chest is made
// first, so the stocked one keeps what it holds.
constexpr int kPlainChestColumn = -13, kPlainChestRow = 3;
constexpr int kStockedChestColumn = -11;
constexpr int kCampRow = 4;

struct Stock {
    int kind, count;
};
constexpr Stock kChestStock[chest::kSlots] = {
    {kind::woodSword, 1}, {kind::stoneSword, 1},    {kind::apple, 5}, {kind::bread, 3},
    {kind::carrot, 4},    {kind::egg, 6},           {kind::grana, 3}, {kind::granaDesert, 2},
    {kind::psenica, 4},   {kind::tnt, 2},           {kind::chest, 1}, {kind::sign, 3},
    {kind::bed, 1},       {kind::craftingTable, 1},
};

GameObject& placeKind(engine::Scene& s, display& d, int k, int column, int row,
                      GameObject& holder) {
    return placeWorldBlock(s, *d.blocks[static_cast<std::size_t>(k)], cellCentre(column, row),
                           &holder);
}

void buildCamp(engine::Scene& s, display& d, GameObject& holder) {
    placeKind(s, d, kind::chest, kPlainChestColumn, kPlainChestRow, holder);
    GameObject& stocked = placeKind(s, d, kind::chest, kStockedChestColumn, kCampRow, holder);
    if (auto* c = stocked.getComponent<chest>())
        for (std::size_t i = 0; i < chest::kSlots; ++i) {
            const Material& m = kMaterials[static_cast<std::size_t>(kChestStock[i].kind)];
            c->itemName[i] = std::string(m.name);
            c->itemIndex[i] = m.number;
            c->itemValue[i] = kChestStock[i].count;
        }
    for (const CampBlock& b : kCamp) placeKind(s, d, b.kind, b.column, b.row, holder);
}

// Two zombies out beyond the camps, where the character only comes near them at the far ends of
// its reach: a building challenge starts calm.
constexpr float kZombieX[] = {-29.0f, 29.0f};
constexpr float kZombieY = 5.6f;  // a little above the surface; they settle onto it

void buildZombies(engine::Scene& s, const GameAssets& a, display& d) {
    GameObject& t = makeZombieTemplate(s, zombieArt(a.atlas));
    d.zombieTemplate = &t;
    for (float x : kZombieX) {
        GameObject& z = s.instantiate(t, {x, kZombieY, 0});
        z.setActive(true);
    }
}

// ---- Under the world ----

constexpr Vec2 kDeleteZoneCentre{0, -44};
constexpr Vec2 kDeleteZoneSize{160, 6};

// Under the deadly zone, wider and deeper: whatever falls out of the world (items, animals,
// zombies, loose blocks) is cleaned away there, all but the character.
constexpr Vec2 kCleanUpCentre{0, -52};
constexpr Vec2 kCleanUpSize{320, 10};

// Beyond the last columns: walls from the bedrock up that nobody sees, so that animals and zombies
// wandering to the end of the world turn back there instead of falling off it.
constexpr float kEdgeX = 65.6f;  // one cell past the first and the last column
constexpr Vec2 kEdgeSize{1.6f, 80.0f};
constexpr float kEdgeY = 8.0f;

void buildWorldEdges(engine::Scene& s) {
    for (float x : {-kEdgeX, kEdgeX - 1.6f}) {
        GameObject& edge = s.create("worldEdge");
        edge.setPosition(x, kEdgeY);
        edge.addComponent<engine::BoxCollider>(kEdgeSize,
                                               engine::ColliderDef{.categoryBits = layers::kWorld});
    }
}

void buildDeleteZone(engine::Scene& s) {
    GameObject& zone = s.create("DeleteChecker");
    zone.setPosition(kDeleteZoneCentre.x, kDeleteZoneCentre.y);
    zone.addComponent<engine::BoxCollider>(
        kDeleteZoneSize, engine::ColliderDef{.isTrigger = true, .categoryBits = layers::kWorld});

    GameObject& cleanUp = s.create("cleanUpArea");
    cleanUp.setPosition(kCleanUpCentre.x, kCleanUpCentre.y);
    cleanUp.addComponent<engine::BoxCollider>(
        kCleanUpSize, engine::ColliderDef{.isTrigger = true, .categoryBits = layers::kWorld});
    cleanUp.addComponent<deleteArea>();
}

}  // namespace

void buildFarmAnimals(engine::Scene& s, display& d, GameObject& chickenTemplate) {
    struct Animal {
        int kind;  // -1: a chicken
        float x;
    };
    // On the grass beyond each camp, where they wander in and out of the character's reach.
    constexpr Animal kAnimals[] = {{kind::pig, -24.5f},  {kind::pig, 25.0f}, {kind::sheep, -27.0f},
                                   {kind::sheep, 27.5f}, {-1, -23.0f},       {-1, 23.5f},
                                   {-1, 26.0f}};
    constexpr float kAnimalY = 5.0f;  // a little above the surface: they settle onto it
    // With the scene's own blocks: a touch breaks only what has a parent, as the scene's animals
    // may be (their young, which have none, may not).
    GameObject* holder = s.find("sceneBlocks");
    for (const Animal& a : kAnimals) {
        const GameObject& t =
            a.kind < 0 ? chickenTemplate : *d.blocks[static_cast<std::size_t>(a.kind)];
        s.instantiate(t, {a.x, kAnimalY, 0}, holder).setActive(true);
    }
}

void buildWorldExtras(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui) {
    if (ui.overlay) buildBanner(s, a, d, *ui.overlay, *ui.portrait);
    // Their own parent, apart from the generated world: a touch breaks only parented objects.
    GameObject& holder = s.create("sceneBlocks");
    buildPlacedObjects(s, a, holder);
    buildCamp(s, d, holder);
    buildZombies(s, a, d);
    buildDeleteZone(s);
    buildWorldEdges(s);
}

}  // namespace game
