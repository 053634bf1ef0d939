/*
 * Pauses and resumes play, leaves for the menu, and moves on from the end screens. The time scale
 * doubles as the paused flag: pausing sets it to 0, both exits from the panel set it back to 1,
 * and autoPause reads it to tell whether play is running. autoPause acts through the same click
 * handlers as the buttons, so the panels and the clock change together.
 */
#include "ui/pause_ui.hpp"

#include "control/display.hpp"
#include "engine/engine.hpp"

namespace game {

namespace {
constexpr int kMenuScene = 0;
constexpr int kGameScene = 1;
}  // namespace

void pauseButton::onClickPause() {
    display* d = display::of(scene());
    if (d) d->adChance();
    if (d && d->pauseUI) d->pauseUI->setActive(true);
    if (pauseButton2) pauseButton2->setActive(true);
    if (dayCount) dayCount->setActive(false);
    if (auto* p = gameObject().parent()) p->setActive(false);
    engine().time.timeScale = 0.0f;
}

void pauseButton::fields(engine::Fields& f) const {
    f("pauseButton2", pauseButton2);
    f("dayCount", dayCount);
}

void PauseMenuUI::OnClickContinue() {
    if (pauseButton) pauseButton->setActive(true);
    if (dayCount) dayCount->setActive(true);
    if (backButtonPause) backButtonPause->setActive(false);
    engine().time.timeScale = 1.0f;
    if (auto* p = gameObject().parent()) p->setActive(false);
}

void PauseMenuUI::OnClickBack() {
    if (display* d = display::of(scene())) d->adChance();
    engine().time.timeScale = 1.0f;
    engine().loadScene(kMenuScene);
}

void PauseMenuUI::fields(engine::Fields& f) const {
    f("pauseButton", pauseButton);
    f("dayCount", dayCount);
    f("backButtonPause", backButtonPause);
}

void gameEndButton::OnClickNext() {
    if (display* d = display::of(scene())) d->adChance();
    startRoutine(WaitAndNextRoom(kGameScene));
}

engine::Routine gameEndButton::WaitAndNextRoom(int room) {
    co_await wait(kNextDelay);
    engine().loadScene(room);
}

bool autoPause::playing() const {
    display* d = display::of(scene());
    // Comparing with exactly zero works because pausing assigns that very value.
    if (!d || d->finished || engine().time.timeScale == 0.0f) return false;
    if (d->pauseUI && d->pauseUI->activeSelf()) return false;
    if (d->gameEndUI && d->gameEndUI->activeSelf()) return false;
    if (d->gameCompletedUI && d->gameCompletedUI->activeSelf()) return false;
    // A HUD button that is not live cannot be pressed by the player, so it is not pressed here
    // either.
    return button && button->gameObject().live();
}

void autoPause::update() {
    const auto& raw = engine().input.raw();
    if (raw.focusLost && playing()) {
        button->onClickPause();
        return;
    }
    // The keyboard's state is kept from the previous frame, because the Escape that closes it may
    // already leave it inactive now. Active last frame and inactive this one still gives typed as
    // true, and the key is ignored.
    bool typed = typedLastFrame_;
    typedLastFrame_ = engine().keyboard.active();
    if (!engine::pressed(raw, engine::Key::Escape) || typed || typedLastFrame_) return;
    if (playing())
        button->onClickPause();
    else if (resume && resume->gameObject().live())
        resume->OnClickContinue();
}

}  // namespace game
