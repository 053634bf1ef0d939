#pragma once
// Controls of the character beyond the joystick: the jump key and button of a keyboard or
// gamepad, and climbing while pushing up on a ladder.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class stickControls : public engine::GameBehaviour<stickControls> {
  public:
    static constexpr std::string_view kTypeName = "stickControls";

    void update() override;
    void fields(engine::Fields& f) const override { f("padJumpHeld", padJumpHeld); }

    bool padJumpHeld = false;  // the gamepad's jump button was down last frame
};

}  // namespace game
