#pragma once
// How the character looks and sounds while it moves: the flying pose while the joystick flies
// it up or down, the running steps while it runs on the ground, the sword following the swing.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class stickLook : public engine::GameBehaviour<stickLook> {
  public:
    static constexpr std::string_view kTypeName = "stickLook";
    static constexpr std::string_view kIdleState = "idle";
    static constexpr std::string_view kRunState = "run";
    static constexpr std::string_view kFlyState = "fly";
    static constexpr std::string_view kSwingState = "fight";

    void update() override;

  private:
    void swingSword(class stick& s);
    void holdSleeper(class stick& s);
    bool sleeping_ = false;
    engine::Vec3 bedSpot_{};
};

}  // namespace game
