/*
 * Marks the plant unripe, waits a random 55 to 100 seconds in a routine, then shows the second
 * picture if there is one and sets grow either way.
 */
#include "world/carrot.hpp"

#include "control/display.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"

namespace game {

void carrot::start() {
    grow = false;
    startRoutine(waithAndGrow());
}

engine::Routine carrot::waithAndGrow() {
    display* d = display::of(scene());
    co_await wait(engine().random.range(kMinGrowSeconds, kMaxGrowSeconds));
    if (auto* sr = gameObject().getComponent<engine::SpriteRenderer>();
        sr && d && d->carrotSprite.size() > 1)
        sr->sprite = d->carrotSprite[1];
    grow = true;
}

}  // namespace game
