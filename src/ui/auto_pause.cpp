/*
 * Watches Escape and the window's focus frame by frame. A lost focus during play pauses at once,
 * while Escape during play closes one panel or, if none was open, pauses; otherwise it continues
 * through a live resume button.
 */
#include "ui/auto_pause.hpp"

#include "engine/engine.hpp"
#include "hub/display.hpp"

namespace game {

bool closeTopmost(const PanelClosers& closers) {
    for (const auto& close : closers)
        if (close && close()) return true;
    return false;
}

bool autoPause::playing() const {
    display* d = display::of(scene());
    if (!d || d->playOver() || engine().time.timeScale == 0.0f) return false;
    if (d->pauseUI && d->pauseUI->activeSelf()) return false;
    if (d->gameEndUI && d->gameEndUI->activeSelf()) return false;
    if (d->gameCompletedUI && d->gameCompletedUI->activeSelf()) return false;
    return button && button->gameObject().live();
}

void autoPause::update() {
    const auto& raw = engine().input.raw();
    if (raw.focusLost && playing()) {
        button->pauseGame();
        return;
    }
    bool typed = typedLastFrame_;
    // Stored before the Escape check returns, so the old value still shows typing when the
    // keyboard went down in this very frame.
    typedLastFrame_ = engine().keyboard.active();
    if (!engine::pressed(raw, engine::Key::Escape) || typed || typedLastFrame_) return;
    if (playing() && closeTopmost(closers)) return;
    if (playing())
        button->pauseGame();
    else if (resume && resume->gameObject().live())
        resume->OnClickContinue();
}

void escapeClosesPanels::update() {
    bool typed = engine().keyboard.active();
    // One press closes at most one panel, as closeTopmost stops at the first closer that returns
    // true.
    if (engine().input.keyPressed(engine::Key::Escape) && !typed) closeTopmost(closers);
}

}  // namespace game
