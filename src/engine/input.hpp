#pragma once
// Touches with phases, the pointer (primary touch) and the joystick axes of one frame.
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/input_frame.hpp"
#include "engine/types.hpp"

namespace engine {

struct Touch {
    std::int64_t fingerId = 0;
    Vec2 position;  // screen pixels, y down
    Vec2 startPosition;
    TouchPhase phase = TouchPhase::Began;
    bool beganOverUI = false;  // began on an active UI control: the control owns it
};

class Input {
  public:
    // Fingers down at a time, as on a real screen; one more is ignored until it lifts.
    static constexpr int kMaxTouches = 10;

    // Rebuild this frame's touches from the backend's raw frame.
    void update(const InputFrame& frame);
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* touch(std::int64_t id) const;
    // Primary touch: the oldest finger still listed this frame (the mouse on desktop).
    const Touch* primary() const;
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerHeld() const;
    const InputFrame& raw() const { return raw_; }
    // The mouse, pressed or not, when the platform has one over the window (else nothing).
    std::optional<Vec2> hover() const {
        if (!raw_.hover) return std::nullopt;
        return Vec2{raw_.hoverX, raw_.hoverY};
    }
    // The right mouse button went down this frame, where hover() says.
    bool rightClicked() const { return raw_.hover && raw_.rightClick; }
    bool keyPressed(Key k) const { return pressed(raw_, k); }
    void markOverUI(std::int64_t id);

    // Keyboard/gamepad steering for the joystick, [-1, 1], y up: the arrow keys, the pad's
    // d-pad and its left stick.
    Vec2 keyAxes() const;

    // The gamepad (all pads plugged in, as one). Unplugged, every button is up and every axis 0.
    bool padConnected() const { return raw_.pad.connected; }
    bool padHeld(PadButton b) const { return raw_.pad.held(b); }
    // Went down this frame (held now, not in the frame before): one press, however long held.
    bool padPressed(PadButton b) const { return raw_.pad.held(b) && !previousPad_.held(b); }
    float padAxis(PadAxis a) const { return raw_.pad.axis(a); }
    // The player is playing with the pad: it woke with a press or a push past kPadWake, and no
    // finger has come down and the mouse has not moved since. The touch controls hide meanwhile.
    bool padInUse() const { return padInUse_; }
    static constexpr float kPadWake = 0.5f;
    // Axes forced by the automation script (joy H V), until changed.
    std::optional<Vec2> scriptedAxes;

  private:
    void updatePadInUse(bool pointerActed);
    std::vector<Touch> touches_;
    std::vector<std::int64_t> order_;  // finger ids in the order they went down
    std::vector<std::int64_t> pendingEnd_;
    std::unordered_set<std::int64_t> ignored_;  // fingers down beyond the limit
    Vec2 pointer_;
    InputFrame raw_;
    PadState previousPad_;
    bool padInUse_ = false;
};

}  // namespace engine
