#include "ui/game_end_button.hpp"

#include "control/display.hpp"
#include "engine/engine.hpp"

namespace game {

namespace {
constexpr int kGameScene = 1;
}  // namespace

void gameEndButton::OnClickNext() {
    if (display* d = display::of(scene())) d->adChance();
    startRoutine(WaitAndNextRoom(kGameScene));
}

engine::Routine gameEndButton::WaitAndNextRoom(int room) {
    co_await wait(kNextDelay);
    engine().loadScene(room);
}

}  // namespace game
