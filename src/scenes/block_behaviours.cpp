// Components and shapes that block templates carry by their kind.
#include <string>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "control/display.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "inventory/chest.hpp"
#include "inventory/sign.hpp"
#include "scenes/scene_parts.hpp"
#include "world/carrot.hpp"
#include "world/psenica.hpp"

namespace game {

using engine::GameObject;

namespace {

constexpr int kGrowthStages = 4;
constexpr float kSignTextSize = 0.42f;  // world units: 20 characters span about three cells
constexpr float kSignTextLift = 0.25f;  // on the board, above the post
constexpr int kSignTextOrder = 12;      // over blocks and plants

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
        box->offset = {kCell / 2, 0};
    }
}

}  // namespace

void attachBlockBehaviours(const Material& m, GameObject& blockTemplate, display& d) {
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
        default:
            break;
    }
}

}  // namespace game
