/*
 * Gives the display its ad chance, then starts a routine that waits kNextDelay and loads the game
 * scene.
 */
#include "ui/game_end_button.hpp"

#include "base/numbers.hpp"
#include "engine/engine.hpp"
#include "hub/display.hpp"

namespace game {

void gameEndButton::OnClickNext() {
    if (display* d = display::of(scene())) d->adChance();
    startRoutine(WaitAndNextRoom(scenes::kGame));
}

engine::Routine gameEndButton::WaitAndNextRoom(int room) {
    co_await wait(kNextDelay);
    engine().loadScene(room);
}

}  // namespace game
