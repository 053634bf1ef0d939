#pragma once
// A short shake of the view (a blast nearby): an offset that dies away, added on top of wherever
// the camera follower put the camera, and taken off again as it fades.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class cameraShake : public engine::GameBehaviour<cameraShake> {
  public:
    static constexpr std::string_view kTypeName = "cameraShake";

    // Shakes by up to `amount` world units for `seconds`; a stronger shake wins.
    void kick(float amount, float seconds);
    void update() override;
    void fields(engine::Fields& f) const override;

  private:
    float amount_ = 0;
    float length_ = 0;
    float left_ = 0;
    engine::Vec2 applied_{};
};

}  // namespace game
