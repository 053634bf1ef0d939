#pragma once
// How the character looks and sounds while it moves: the flying pose while the joystick flies
// it up or down, and the running steps while it runs on the ground.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class stickLook : public engine::GameBehaviour<stickLook> {
  public:
    static constexpr std::string_view kTypeName = "stickLook";
    static constexpr std::string_view kIdleState = "idle";
    static constexpr std::string_view kRunState = "run";
    static constexpr std::string_view kFlyState = "fly";

    void update() override;
};

}  // namespace game
