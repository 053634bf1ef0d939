#pragma once
// The game on a gamepad. The left stick and the d-pad steer the on-screen joystick (its rules,
// thresholds and all) and A jumps (stickControls). Here: a cell cursor that the right stick
// moves by whole cells, never out of the character's placing reach (it stays on its cell while
// the character moves and is drawn back when it would leave the reach), shown as the build cursor
// shows the mouse's cell; the right trigger taps the world there (display::touchWorld, the one
// way a finger touches it) and the left trigger picks the material there as a right click does.
// LB and RB step through the bar's slots, Y opens and closes the bag, X the crafting panel,
// Start pauses and resumes, B presses the action button that shows (eat, attack, sleep, the
// lighter, in that order) and Back throws. The buttons are pressed as a tap presses them.
// While the pad is in use the on-screen joystick and the touch buttons are not drawn; they
// come back with the next touch or mouse move.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/input_frame.hpp"
#include "engine/ref.hpp"
#include "engine/types.hpp"
#include "engine/ui.hpp"

namespace game {

class display;

// Whole cells across and up.
struct CellOffset {
    int x = 0;
    int y = 0;
    bool operator==(const CellOffset&) const = default;
};

class PadControls : public engine::GameBehaviour<PadControls> {
  public:
    static constexpr std::string_view kTypeName = "PadControls";
    // A stick pushed past this moves the cursor a cell; a trigger pulled past it acts.
    static constexpr float kPush = 0.5f;
    // Held, the cursor steps again after the first delay, then at the repeat interval.
    static constexpr float kRepeatDelay = 0.35f;
    static constexpr float kRepeatEvery = 0.12f;

    void update() override;
    void fields(engine::Fields& f) const override;

    // The cursor's cell, whole cells from the character's own cell.
    CellOffset offset() const;
    // The world point of the cursor's cell, while the pad is in use and the world takes it.
    bool showing() const { return showing_; }
    engine::Vec2 cursorPoint() const;
    // Whether the touch controls are hidden for the pad.
    bool touchControlsHidden() const { return hidden_; }

  private:
    void moveCursor(display& d, engine::Vec2 stick);
    void keepInReach(display& d);
    bool inReach(display& d, engine::Vec2 cell) const;
    engine::Vec2 home() const;  // the character's cell
    void stepBar(display& d, int by);
    void buttons(display& d, bool play);
    void hideTouchControls(display& d, bool hide);

    // The cell it is on: it stays there while the character moves, until it would be out of
    // reach. Placed beside the character when the pad first plays.
    engine::Vec2 cell_;
    bool placed_ = false;
    CellOffset heldDirection_{0, 0};
    float repeatLeft_ = 0;
    bool rightTrigger_ = false;  // pulled past kPush last frame
    bool leftTrigger_ = false;
    bool showing_ = false;
    bool hidden_ = false;
    // What was hidden, and the alpha each had, to give back.
    std::vector<std::pair<engine::Ref<engine::Image>, float>> hiddenImages_;
    std::vector<std::pair<engine::Ref<engine::Text>, float>> hiddenTexts_;
};

}  // namespace game
