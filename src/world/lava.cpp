/*
 * On start, a lava block searches a thin strip around itself and hands its own collider to
 * callCreateStone on each live water block found there.
 */
#include "world/lava.hpp"

#include <algorithm>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "world/water.hpp"

namespace game {

namespace {
constexpr std::string_view kWaterName = "water(Clone)";
}  // namespace

void Lava::start() {
    auto* own = gameObject().getComponent<engine::Collider>();
    if (!own) return;  // nothing to pair with
    engine::Vec3 p = gameObject().position();
    // Lava at (0, -8) searches x from -3.2 to 3.2 and y from -8.1 to -7.9. The search runs once,
    // so water placed later isn't found here.
    std::vector<engine::QueryHit> hits = scene().physics().overlapAreaAll(
        {p.x - kReach, p.y + kHalfHeight}, {p.x + kReach, p.y - kHalfHeight});
    std::vector<engine::GameObject*> paired;
    for (const engine::QueryHit& hit : hits) {
        engine::GameObject* o = hit.object;
        if (!o || o->name != kWaterName || !o->live()) continue;
        // One pairing per water block, however many colliders it has.
        if (std::find(paired.begin(), paired.end(), o) != paired.end()) continue;
        paired.push_back(o);
        if (auto* w = o->getComponent<water>()) w->callCreateStone(own);
    }
}

}  // namespace game
