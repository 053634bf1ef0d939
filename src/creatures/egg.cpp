/*
 * Breaks an egg once razbijanje is set: its next block contact calls RazbijJaje, which may place a
 * hatchling, then destroys the egg.
 */
#include "creatures/egg.hpp"

#include <cstddef>

#include "base/catalogue.hpp"
#include "base/world_block.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "hub/display.hpp"

namespace game {

void egg::onCollisionEnter(engine::GameObject& other) {
    if (other.tag == kTagBlock && razbijanje) RazbijJaje();
}

void egg::RazbijJaje() {
    engine::GameObject& self = gameObject();
    if (self.destroyed()) return;  // broken already: one egg hatches at most once
    // The upper end is left out, so the draw is 0 or 1.
    if (engine().random.range(0, 2) == 1) {
        display* d = display::of(scene());
        const auto k = static_cast<std::size_t>(kind::hatchling);
        if (d && k < d->blocks.size() && d->blocks[k]) {
            engine::Vec3 p = self.position();
            placeWorldBlock(scene(), *d->blocks[k], {p.x, p.y}, d->blocksFolder.get());
        }
    }
    // Cleared so that a later contact stops at onCollisionEnter's test.
    razbijanje = false;
    scene().destroy(self);
}

void egg::fields(engine::Fields& f) const {
    f("razbijanje", razbijanje);
}

}  // namespace game
