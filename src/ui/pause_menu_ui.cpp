/*
 * Offers three ways out of a pause: continue in place, go to the menu, or start the next game.
 * Each sets timeScale back to 1, since pauseGame left it at 0.
 */
#include "ui/pause_menu_ui.hpp"

#include "base/numbers.hpp"
#include "base/settings_keys.hpp"
#include "engine/engine.hpp"
#include "hub/display.hpp"
#include "ui/game_end_button.hpp"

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
    // timeScale belongs to the engine and not to the scene, so it is restored before the menu
    // loads.
    engine().time.timeScale = 1.0f;
    engine().loadScene(scenes::kMenu);
}

void PauseMenuUI::OnClickNext() {
    engine::Engine& e = engine();
    e.time.timeScale = 1.0f;
    // A continued game was loaded with "loadGame" at 1: the next one gets its own terrain.
    if (e.settings.getInt(keys::loadGame, 0) != 0) e.settings.setInt(keys::loadGame, 0);
    // Relies on a gameEndButton on this same object, which gives the ad chance and loads the game
    // scene after its wait.
    if (auto* next = gameObject().getComponent<gameEndButton>()) next->OnClickNext();
}

void PauseMenuUI::fields(engine::Fields& f) const {
    f("pauseButton", pauseButton);
    f("dayCount", dayCount);
    f("backButtonPause", backButtonPause);
}

}  // namespace game
