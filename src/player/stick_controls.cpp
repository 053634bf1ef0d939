#include "player/stick_controls.hpp"

#include "engine/engine.hpp"
#include "player/stick.hpp"

namespace game {

void stickControls::update() {
    auto* s = gameObject().getComponent<stick>();
    if (!s) return;
    const engine::InputFrame& raw = engine().input.raw();
    bool pad = raw.pad.held(engine::PadButton::A);
    bool padPressed = pad && !padJumpHeld;
    padJumpHeld = pad;
    // Space belongs to the text field while the on-screen keyboard is up.
    bool space = engine::pressed(raw, engine::Key::Space) && !engine().keyboard.active();
    if (space || padPressed) s->Jump();
    // On a ladder, pushing up climbs at the steady climbing speed instead of flying.
    if (s->penjanje && s->up) s->Penjanje();
}

}  // namespace game
