#pragma once
// Raw input of one frame, as a backend (or the automation script) reports it.
// The engine turns it into touches with phases, the pointer and joystick axes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// One finger (or the mouse, id 0) that is down at the end of this frame, or was lifted in it.
struct RawTouch {
    std::int64_t id = 0;
    float x = 0;  // screen pixels, y down
    float y = 0;
    bool down = true;  // false: lifted during this frame (reported once)
};

// Keys the game binds on desktop.
// Android's Back arrives as Escape.
enum class Key : int { Left, Right, Up, Down, Space, Escape, Enter, Backspace, F11, Count };

// A gamepad's controls, named as on the common layout (A is the south face button).
enum class PadButton : int { A, B, X, Y, LB, RB, Start, Back, Up, Down, Left, Right, Count };
// Sticks read -1 to 1 with y up; the triggers 0 (let go) to 1 (pulled all the way).
enum class PadAxis : int { LeftX, LeftY, RightX, RightY, LT, RT, Count };

// The pads plugged in, as one: a button is held when it is held on any of them, an axis reads
// the one deflected furthest. Nothing plugged in: connected is false and everything reads 0.
struct PadState {
    bool connected = false;
    bool buttons[static_cast<int>(PadButton::Count)] = {};
    float axes[static_cast<int>(PadAxis::Count)] = {};
    bool held(PadButton b) const { return buttons[static_cast<int>(b)]; }
    float axis(PadAxis a) const { return axes[static_cast<int>(a)]; }
};

struct InputFrame {
    std::vector<RawTouch> touches;  // every finger down now, plus those lifted this frame
    bool keys[static_cast<int>(Key::Count)] = {};         // held now
    bool keysPressed[static_cast<int>(Key::Count)] = {};  // went down this frame
    PadState pad;                                         // the gamepad, held now
    std::string text;                                     // text typed this frame (UTF-8)
    bool quit = false;                                    // window closed
    bool focusLost = false;  // window lost focus / app went to the background this frame
    int windowWidth = 1280;  // drawable size in pixels
    int windowHeight = 720;
    // A mouse over the window, pressed or not (desktop): where it is, and whether its right
    // button went down this frame (at that place).
    bool hover = false;
    float hoverX = 0;
    float hoverY = 0;
    bool rightClick = false;
};

inline bool held(const InputFrame& f, Key k) {
    return f.keys[static_cast<int>(k)];
}
inline bool pressed(const InputFrame& f, Key k) {
    return f.keysPressed[static_cast<int>(k)];
}

}  // namespace engine
