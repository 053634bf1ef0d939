/*
 * Handles the two ways out of the pause panel: continuing, which reverses what pausing switched on
 * and off, or going back to the menu.
 */
#include "ui/pause_menu_ui.hpp"

#include "base/numbers.hpp"
#include "control/display.hpp"
#include "engine/engine.hpp"

namespace game {

void PauseMenuUI::OnClickContinue() {
    if (pauseButton) pauseButton->setActive(true);
    if (dayCount) dayCount->setActive(true);
    if (backButtonPause) backButtonPause->setActive(false);
    engine().time.timeScale = 1.0f;
    if (auto* p = gameObject().parent()) p->setActive(false);
}

void PauseMenuUI::OnClickBack() {
    if (display* d = display::of(scene())) d->adChance();
    // Pausing left the time scale at zero; it is put back before the menu scene is loaded.
    engine().time.timeScale = 1.0f;
    engine().loadScene(scenes::kMenu);
}

void PauseMenuUI::fields(engine::Fields& f) const {
    f("pauseButton", pauseButton);
    f("dayCount", dayCount);
    f("backButtonPause", backButtonPause);
}

}  // namespace game
