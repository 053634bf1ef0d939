/*
 * Swaps the running game's HUD for the pause panel and stops game time;
 * PauseMenuUI::OnClickContinue brings both back.
 */
#include "ui/pause_button.hpp"

#include "engine/engine.hpp"
#include "hub/display.hpp"

namespace game {

void pauseButton::onClickPause() {
    if (display* d = display::of(scene())) d->adChance();
    pauseGame();
}

void pauseButton::pauseGame() {
    display* d = display::of(scene());
    if (d && d->pauseUI) d->pauseUI->setActive(true);
    if (pauseButton2) pauseButton2->setActive(true);
    if (dayCount) dayCount->setActive(false);
    if (auto* p = gameObject().parent()) p->setActive(false);
    // autoPause::playing reads a timeScale of 0 as not playing, so a second lost focus does not
    // pause again.
    engine().time.timeScale = 0.0f;
}

void pauseButton::fields(engine::Fields& f) const {
    f("pauseButton2", pauseButton2);
    f("dayCount", dayCount);
}

}  // namespace game
