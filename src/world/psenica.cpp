/*
 * Begins unripe and lets a routine wait a random 55 to 100 seconds; then the second picture is
 * shown, if the list has one, and grow becomes true.
 */
#include "world/psenica.hpp"

#include "control/display.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"

namespace game {

void psenica::start() {
    grow = false;
    startRoutine(waithAndGrow());
}

engine::Routine psenica::waithAndGrow() {
    display* d = display::of(scene());
    co_await wait(engine().random.range(kMinGrowSeconds, kMaxGrowSeconds));
    if (auto* sr = gameObject().getComponent<engine::SpriteRenderer>();
        sr && d && d->psenicaSprite.size() > 1)
        sr->sprite = d->psenicaSprite[1];
    grow = true;
}

}  // namespace game
