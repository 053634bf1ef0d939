// Components and shapes that block templates carry by their kind.
#include <memory>
#include <string>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "creatures/tnt.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "inventory/chest.hpp"
#include "inventory/sign.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/scene_parts.hpp"
#include "world/carrot.hpp"
#include "world/lava.hpp"
#include "world/psenica.hpp"
#include "world/tree.hpp"
#include "world/water.hpp"

namespace game {

using engine::GameObject;

namespace {

constexpr int kGrowthStages = 4;
constexpr float kSignTextSize = 0.42f;  // world units: 20 characters span about three cells
constexpr float kSignTextLift = 0.25f;  // on the board, above the post
constexpr int kSignTextOrder = 30;      // over blocks, plants and the character
// The board, a little wider than its cell: a long line wraps and shrinks to stay on it.
constexpr engine::Vec2 kSignBoard{1.9f, 1.0f};

// The crop's pictures: entry 0 the seedling (also the planted crop's own picture), entry 1 the
// ripe crop, then the two stages between them.
std::vector<engine::SpriteId> growthSprites(GameObject& t, const std::string& crop) {
    auto stage = [&](int n) { return t.engine().sprite("block:" + crop + std::to_string(n)); };
    std::vector<engine::SpriteId> out{stage(0), stage(kGrowthStages - 1)};
    for (int n = 1; n < kGrowthStages - 1; ++n) out.push_back(stage(n));
    if (auto* sr = t.getComponent<engine::SpriteRenderer>()) sr->sprite = out[0];
    return out;
}

void makeSign(GameObject& t) {
    t.addComponent<sign>();
    // Child 0 holds the shown line.
    GameObject& line = t.scene().create("signText", &t);
    line.setLocalPosition({0, kSignTextLift, 0});
    auto& tm = line.addComponent<engine::TextMesh>();
    tm.characterSize = kSignTextSize;
    tm.sortingOrder = kSignTextOrder;
    tm.box = kSignBoard;
}

// The bed lies on its own cell and the next one: the picture and the box reach one cell to the
// right, and a bed mirrored when placed reaches to the left.
void makeBed(GameObject& t) {
    auto* sr = t.getComponent<engine::SpriteRenderer>();
    if (sr) {
        GameObject& picture = t.scene().create("bedPicture", &t);
        picture.setLocalPosition({kCell / 2, 0, 0});
        picture.addComponent<engine::SpriteRenderer>(sr->sprite, sr->sortingOrder);
        t.removeComponent(sr);
    }
    if (auto* box = t.getComponent<engine::BoxCollider>()) {
        box->size = {2 * kCell, kCell};
        box->setOffset({kCell / 2, 0});
    }
}

// Lit, the block blinks faster and faster between its own colours and a glowing red, and swells
// just before it goes off.
std::shared_ptr<const engine::AnimatorController> tntController() {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip idle;
    idle.name = "idle";
    engine::AnimationClip lit;
    lit.name = "lit";
    lit.length = 1.5f;
    const engine::Color plain = engine::Color::white(), hot{1.0f, 0.42f, 0.3f, 1};
    for (float t : {0.0f, 0.3f, 0.6f, 0.85f, 1.05f, 1.2f, 1.32f, 1.42f})
        lit.color.push_back({t, plain}), lit.color.push_back({t + 0.07f, hot});
    lit.scale = {{0.0f, {1, 1}}, {1.3f, {1, 1}}, {1.5f, {1.12f, 1.12f}}};
    c->clips = {idle, lit};
    c->states = {{"idle", "idle", ""}, {"lit", "lit", ""}};
    c->transitions = {{"", "exploding", "lit"}};
    c->entry = "idle";
    return c;
}

void makeTnt(GameObject& t, const GameAssets& a) {
    t.addComponent<engine::Animator>().controller = tntController();
    auto& bang = t.addComponent<engine::AudioSource>();
    bang.clip = a.sounds.explosion;
    t.addComponent<Tnt>();
}

}  // namespace

void attachBlockBehaviours(const Material& m, GameObject& blockTemplate, display& d,
                           const GameAssets& a) {
    switch (m.number) {
        case kind::chest:
            blockTemplate.addComponent<chest>();
            break;
        case kind::sign:
            makeSign(blockTemplate);
            break;
        case kind::carrot:
            blockTemplate.addComponent<carrot>();
            d.carrotSprite = growthSprites(blockTemplate, "carrot");
            break;
        case kind::psenica:
            blockTemplate.addComponent<psenica>();
            d.psenicaSprite = growthSprites(blockTemplate, "psenica");
            break;
        case kind::bed:
            makeBed(blockTemplate);
            break;
        case kind::tnt:
            makeTnt(blockTemplate, a);
            break;
        case kind::grana:
            blockTemplate.addComponent<tree>().desertTree = false;
            break;
        case kind::granaDesert:
            blockTemplate.addComponent<tree>().desertTree = true;
            break;
        case kind::water:
            blockTemplate.addComponent<engine::AudioSource>();  // the stone's hiss
            blockTemplate.addComponent<water>();
            break;
        case kind::lava:
            blockTemplate.addComponent<Lava>();
            break;
        default:
            break;
    }
}

}  // namespace game
