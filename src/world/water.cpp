/*
 * Makes stone between a water block and lava near it. On start the water pairs itself with the
 * lava colliders in reach; each pairing is a routine that waits, looks at the point halfway
 * between the two, puts stone there if no collider is in the way, and starts itself again.
 */
#include "world/water.hpp"

#include <vector>

#include "base/catalogue.hpp"
#include "base/numbers.hpp"
#include "base/world_block.hpp"
#include "engine/engine.hpp"
#include "hub/display.hpp"

namespace game {

namespace {
constexpr std::string_view kLavaName = "lava(Clone)";
constexpr float kProbeRadius = 0.1f;  // the meeting point is free when no collider reaches it
}  // namespace

void water::start() {
    aSource = gameObject().getComponent<engine::AudioSource>();
    engine::Vec3 p = gameObject().position();
    std::vector<engine::QueryHit> hits =
        scene().physics().overlapCircleAll({p.x, p.y}, kSearchRadius);
    for (const engine::QueryHit& hit : hits)
        if (hit.object && hit.object->name == kLavaName) callCreateStone(hit.collider);
}

void water::callCreateStone(engine::Collider* coll) {
    if (!coll || coll->removed()) return;
    ++pairings;
    startRoutine(waitAndCreateStone(coll));
}

engine::Routine water::waitAndCreateStone(engine::Ref<engine::Collider> coll) {
    co_await wait(kPollSeconds);
    engine::Collider* lava = coll.get();
    // The lava is gone: the pairing leaves the count and is not renewed.
    if (!lava) {
        --pairings;
        co_return;
    }
    engine::Scene& s = scene();
    engine::Vec3 w = gameObject().position();
    // Halfway in x, at the water's own height: water at x = 0 and lava at 3.2 give 1.6.
    engine::Vec2 at{(lava->gameObject().position().x + w.x) * 0.5f, w.y};
    display* d = display::of(s);
    if (d && !s.physics().overlapCircle(at, kProbeRadius).collider) {
        auto clip = static_cast<std::size_t>(sound::stoneMade);
        if (d->globalSound && aSource && clip < d->soundClips.size()) {
            aSource->clip = d->soundClips[clip];
            aSource->Play();
        }
        auto stone = static_cast<std::size_t>(kind::stone);
        if (stone < d->blocks.size() && d->blocks[stone])
            placeWorldBlock(s, *d->blocks[stone], at, d->blocksFolder);
    }
    // Renewed even after stone was made, so stone that is later removed can form again. This
    // bypasses callCreateStone because the pairing is already counted.
    startRoutine(waitAndCreateStone(coll));
}

void water::fields(engine::Fields& f) const {
    f("aSource", static_cast<bool>(aSource));
    f("pairings", pairings);
}

}  // namespace game
