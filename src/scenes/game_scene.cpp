/*
 * Assembles the playable scene in code, starting from the camera, whose display component is the
 * shared record that the later builders fill and read. The sky, hills and world folders come next,
 * then four stacked canvases, and then the builders that put controls and panels on them. The
 * order matters: a builder may use objects, lists or components left by an earlier one, as the
 * Escape handlers do when they look up the crafting screen and the bag button. Positions for an
 * upright screen are registered with one portraitLayout, which the canvases share. The generator,
 * the save keeper and the final reordering of the HUD close the sequence.
 */
#include "scenes/game_scene.hpp"

#include <fmt/format.h>

#include "ads/admob.hpp"
#include "base/settings_keys.hpp"
#include "control/parallax_hills.hpp"
#include "control/sky_cover.hpp"
#include "control/sky_look.hpp"
#include "control/zoom_button.hpp"
#include "creatures/animal_template.hpp"
#include "engine/audio.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "hub/camera_follow.hpp"
#include "hub/camera_shake.hpp"
#include "hub/display.hpp"
#include "inventory/craft_screen.hpp"
#include "inventory/inventory_ui.hpp"
#include "player/ground_shadow.hpp"
#include "save/game_keeper.hpp"
#include "scenes/build_aids.hpp"
#include "scenes/portrait_hud.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/scene_parts.hpp"
#include "ui/auto_pause.hpp"
#include "ui/portrait_layout.hpp"
#include "world/spawner_block.hpp"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kCameraDepth = -10.0f;
constexpr float kStartSize = 7.0f;
// From back to front the backdrop runs sky -100, stars -98, glow -95, sun and moon -90, far hills
// -89, near hills -88, clouds -80. A new layer has to fit into this sequence.
constexpr int kSkyOrder = -100;
constexpr int kSunOrder = -90;
constexpr int kCloudOrder = -80;
constexpr int kShadowOrder = 19;     // just behind the character
constexpr int kFarHillsOrder = -89;  // in front of the sun, so it sets behind them
constexpr int kNearHillsOrder = -88;
constexpr int kStarsOrder = -98;
constexpr int kGlowOrder = -95;

// Returns the camera object and also sets out to its display, since the caller needs both: the
// object to carry more components, and the display to pass to the other builders.
GameObject& makeCamera(engine::Scene& s, const GameAssets& a, display*& out) {
    GameObject& cam = s.create("Main Camera");
    cam.tag = "MainCamera";
    cam.setPosition(Vec3{0, 0, kCameraDepth});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.orthographicSize = kStartSize;
    camera.portraitFocus = portrait::kCameraFocus;
    out = &cam.addComponent<display>();
    out->soundClips = a.sounds.effects;
    s.engine().audio.registerClipList(a.sounds.effects);
    return cam;
}

// Far mountains and nearer hills along the horizon, slower than the world.
void makeHills(engine::Scene& s, const GameAssets& a, GameObject& cam) {
    auto& hills = cam.addComponent<parallaxHills>();
    hills.horizon = static_cast<float>(SpawnerBlock::kSurfaceRow) * kCell;
    // A quarter of a cell above the row's centre is still a quarter of a cell below the blocks'
    // tops.
    hills.footCeiling = hills.horizon + kCell * 0.25f;  // the surface blocks' top is at +0.5
    struct Row {
        const char* sprite;
        int order;
        float scale, follow, rise, lift;
    };
    constexpr int kTiles = 7;
    for (const Row& row : {Row{"bg:hills", kFarHillsOrder, 4.0f, 0.92f, 0.5f, -1.2f},
                           Row{"bg:hillsNear", kNearHillsOrder, 3.0f, 0.8f, 0.35f, -1.2f}}) {
        engine::SpriteId id = kit::sprite(a, row.sprite);
        const engine::SpriteRegion* r = a.atlas.region(id);
        // Without a region there is no pixel width to work out the tile spacing from, so the whole
        // row is left out and the other one is still built.
        if (!r) continue;
        parallaxHills::Layer layer;
        const float ppu = engine::pixelsPerUnitOf(*r);
        // The width is in world units and includes the scale, because the tiles are drawn
        // enlarged: a region 256 pixels wide at 64 pixels per unit and scale 4 would give 16.
        layer.width = static_cast<float>(r->w) / ppu * row.scale;
        layer.follow = row.follow;
        layer.rise = row.rise;
        layer.lift = row.lift;
        for (int i = 0; i < kTiles; ++i) {
            // The tiles get no position here; they are handed over in the layer's list for
            // parallaxHills.
            GameObject& t = s.create(std::string("hills:") + row.sprite);
            t.addComponent<engine::SpriteRenderer>(id, row.order);
            t.setLocalScale({row.scale, row.scale});
            layer.tiles.emplace_back(&t);
        }
        hills.layers.push_back(std::move(layer));
    }
}

// Needs the main camera to exist already, because skyLook is added to it below. The sun is an
// object of its own, while the moon, stars and glow are children of the cloud group and move with
// it.
void makeSky(engine::Scene& s, const GameAssets& a, display& d, cameraFollow& follow) {
    GameObject& bg = s.create("bg");
    bg.addComponent<engine::SpriteRenderer>(kit::sprite(a, "sky"), kSkyOrder);
    bg.setLocalScale({160.0f, 4.5f});
    bg.addComponent<skyCover>();
    d.bg = &bg;

    GameObject& sun = s.create("sun");
    sun.addComponent<engine::SpriteRenderer>(kit::sprite(a, "sun"), kSunOrder);
    sun.setLocalScale({2.0f, 2.0f});
    follow.sun = &sun;

    GameObject& clouds = s.create("oblaciGroup");
    clouds.setPosition(Vec3{0, 0, cameraFollow::kCloudDepth});
    struct Cloud {
        const char* sprite;
        float x, y, scale;
    };
    constexpr Cloud kClouds[] = {{"cloud0", -14, 6.5f, 1.6f},
                                 {"cloud1", -2, 8.5f, 1.3f},
                                 {"cloud2", 9, 7.0f, 1.8f},
                                 {"cloud1", 20, 9.0f, 1.2f},
                                 {"cloud0", -26, 9.5f, 1.4f}};
    // Numbers the objects, since two of the cloud sprites are used twice and would give repeated
    // names.
    int n = 0;
    for (const auto& c : kClouds) {
        GameObject& cloud = s.create(fmt::format("cloud{}", n++), &clouds);
        cloud.addComponent<engine::SpriteRenderer>(kit::sprite(a, c.sprite), kCloudOrder);
        cloud.setLocalPosition({c.x, c.y, 0});
        cloud.setLocalScale({c.scale, c.scale});
    }
    GameObject& moon = s.create("moon", &clouds);
    // Shares the sun's order, so the hills cover the moon as well when it is low.
    moon.addComponent<engine::SpriteRenderer>(kit::sprite(a, "moon"), kSunOrder);
    moon.setLocalPosition({15, 6, 0});
    moon.setLocalScale({1.6f, 1.6f});
    moon.setActive(false);
    follow.moon = &moon;
    follow.oblaciGroup = &clouds;

    // Over the sky, under the sun: the stars and the dusk glow, carried with the clouds.
    auto& look = s.requireMainCamera().addComponent<skyLook>();
    GameObject& stars = s.create("stars", &clouds);
    stars.setLocalPosition({0, 3, 0});
    // Rows above the second only show on a portrait screen, whose view reaches higher.
    constexpr int kColumns = 4, kRows = 5, kVariants = 4;
    constexpr float kTile = 64 / 6.25f;  // a tile's width in the world
    // Columns are centred on the parent, at -1.5 to 1.5 tiles, while rows climb from half a tile
    // below it to 3.5 above. With a tile of 10.24, tile 6 is column 2, row 1 and lands at (5.12,
    // 5.12) with variant 18 % 4 = 2.
    for (int i = 0; i < kColumns * kRows; ++i) {
        GameObject& tile = s.create(fmt::format("stars{}", i), &stars);
        tile.addComponent<engine::SpriteRenderer>(
            kit::sprite(a, fmt::format("stars{}", (i * 3) % kVariants)), kStarsOrder);
        tile.setLocalPosition({(static_cast<float>(i % kColumns) - 1.5f) * kTile,
                               (static_cast<float>(i / kColumns) - 0.5f) * kTile, 0});
    }
    stars.setActive(false);
    look.stars = &stars;
    GameObject& glow = s.create("skyGlow", &clouds);
    glow.addComponent<engine::SpriteRenderer>(kit::sprite(a, "skyGlow"), kGlowOrder);
    glow.setLocalPosition({0, 1, 0});
    glow.setLocalScale({160.0f, 1.2f});
    glow.setActive(false);
    look.glow = &glow;
}

// The click handlers keep a plain pointer to the zoom component, so it must live as long as the
// buttons; it sits on the camera.
void makeHud(engine::Scene& s, const GameAssets& a, zoomButton& zoom, GameCanvases& ui) {
    auto* z = &zoom;
    GameObject& in = kit::button(s, *ui.hud, "zoomInButton", kit::kTopRight, {-24, -24}, {84, 84},
                                 a, "icon:zoomIn", "", [z] { z->OnClickZoomIn(); });
    // 116 is the first button's offset of 24 plus its height of 84 and a gap of 8. The craft
    // button continues the same step of 92 at 208.
    GameObject& out = kit::button(s, *ui.hud, "zoomOutButton", kit::kTopRight, {-24, -116},
                                  {84, 84}, a, "icon:zoomOut", "", [z] { z->OnClickZoomOut(); });
    // In the top row, the zoom pair at the right end.
    ui.portrait->add(in, portraitLayout::at(kit::kTopRight, {-24, -portrait::kTopRow}));
    ui.portrait->add(
        out, portraitLayout::at(kit::kTopRight, {-24 - portrait::kCornerStep, -portrait::kTopRow}));
}

GameObject& gameCanvas(engine::Scene& s, const std::string& name, int order) {
    GameObject& c = kit::canvas(s, name, order);
    c.getComponent<engine::Canvas>()->turnsWithScreen = true;
    return c;
}

}  // namespace

void buildGameScene(engine::Scene& s, const GameAssets& a) {
    display* d = nullptr;
    GameObject& cam = makeCamera(s, a, d);
    auto& follow = cam.addComponent<cameraFollow>();
    cam.addComponent<admob>();
    auto& zoom = cam.addComponent<zoomButton>();
    auto& effects = cam.addComponent<engine::AudioSource>();
    effects.volume = 0.8f;
    auto& tune = cam.addComponent<engine::AudioSource>();
    // A second source on the camera, so that the looping tune has its own volume, well under that
    // of the effects.
    tune.clip = a.sounds.tune;
    tune.loop = true;
    tune.volume = 0.35f;

    kit::uiSoundsOf(s, a);
    makeSky(s, a, *d, follow);
    makeHills(s, a, cam);
    cam.addComponent<cameraShake>();  // after the follower: it shakes where the camera went
    d->blocksFolder = &s.create("blocksFolder");
    d->blockSenkaFolder = &s.create("blockSenkaFolder");
    kit::buildCatalogue(s, *d, a);
    GameObject& chicken = makeFarmTemplates(s, *d, a.atlas);
    d->chickenTemplate = &chicken;
    GameCanvases ui;
    // Higher orders lie on top, and the steps of ten leave room for a canvas in between.
    ui.hud = &gameCanvas(s, "HUD", 0);
    ui.inventory = &gameCanvas(s, "InventoryCanvas", 10);
    ui.screens = &gameCanvas(s, "Screens", 20);
    ui.overlay = &gameCanvas(s, "Overlay", 30);
    // Must exist before makeHud and the screen builders, which register their portrait places
    // through this pointer, including those for panels on the inventory canvas.
    ui.portrait = &ui.hud->addComponent<portraitLayout>();
    makeHud(s, a, zoom, ui);
    // Goes before the screens: they dress the buttons in d.inventoryShortButtons and loop over
    // d.characters. An empty list there raises no error; the work is silently skipped.
    buildPlayerAndInventory(s, a, *d, ui);
    buildInventoryScreens(s, a, *d, ui);
    buildCraftingScreens(s, a, *d, ui);
    buildWorldExtras(s, a, *d, ui);
    buildFarmAnimals(s, *d, chicken);
    buildEffects(s, a, *d);
    buildChallengeUi(s, a, *d, ui);
    // The blueprint's marks and legend, the target cursor (after the countdown exists).
    buildBuildAids(s, a, *d, ui);
    // Escape (Back) closes an open crafting panel, then the bag, before it pauses.
    if (ui.escape) {
        if (auto* craft = ui.hud->getComponent<craftScreen>()) {
            engine::Ref<craftScreen> ref = craft;
            // A closer returns true when it has closed something and false when it had nothing to
            // close. The Ref is looked up and tested at each press, so a component that is gone by
            // then counts as nothing to close.
            ui.escape->closers.push_back([ref] {
                craftScreen* c = ref;
                if (!c || !c->isOpen()) return false;
                c->close();
                return true;
            });
        }
        engine::GameObject* bag = d->longInventory;
        engine::GameObject* bar =
            d->inventoryShortButtons.empty() ? nullptr : d->inventoryShortButtons.front()->parent();
        engine::GameObject* toggle = bar ? bar->findChild("inventoryButton") : nullptr;
        // The bar is found as the parent of the first slot button, and the toggle by name beneath
        // it. If either, or the bag, is missing, Escape simply gets no closer for the bag.
        if (bag && toggle && toggle->getComponent<inventoryUI>()) {
            engine::ObjectRef bagRef = bag;
            engine::Ref<inventoryUI> toggleRef = toggle->getComponent<inventoryUI>();
            ui.escape->closers.push_back([bagRef, toggleRef] {
                engine::GameObject* b = bagRef;
                inventoryUI* t = toggleRef;
                if (!b || !t || !b->activeSelf()) return false;
                // Closing goes through the toggle's component, the same call that the bag's close
                // button and its dimming layer make.
                t->closeLongInventory();
                return true;
            });
        }
    }
    // A soft shadow on the ground under the character.
    GameObject& shadow = s.create("playerShadow");
    shadow.addComponent<engine::SpriteRenderer>(kit::sprite(a, "fx:shadow"), kShadowOrder);
    shadow.addComponent<groundShadow>();
    // The generator goes last so that everything it reads exists.
    auto& spawner = s.create("SpawnerBlock").addComponent<SpawnerBlock>();
    // After the generator: a continued game is rebuilt over what it made, and saved from there.
    auto& keeper = s.create("gameKeeper").addComponent<gameKeeper>();
    keeper.spawner = &spawner;
    // Under the clock panel and the house's count.
    auto& said = kit::widget(s, *ui.hud, "saveNotice", kit::kTop, {0, -164}, {900, 56});
    keeper.notice = &kit::text(said, "", 28, engine::Color::rgba8(255, 120, 96));
    said.setActive(false);
    // The portrait place also carries a size, 680 wide instead of 900, for the narrower screen.
    ui.portrait->add(said,
                     portraitLayout::at(kit::kTop, {0, -portrait::kUnderRows}, Vec2{680, 56}));
    // Has to follow everything put on the HUD: it moves the dimming layer to the end of the HUD's
    // children and then the named controls after it. A widget added later would be drawn over the
    // dimming, whereas the notice above ends up under it.
    raiseOverBagDimmer(ui);
}

}  // namespace game
