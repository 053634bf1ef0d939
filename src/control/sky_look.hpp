#pragma once
// How the sky looks over the day: a warm glow low in the sky at dusk and dawn, stars and the moon
// at night, the sun out of sight while it is night. Sits beside the camera follower, which keeps
// the sky and sun with the view and sets their brightness.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class skyLook : public engine::GameBehaviour<skyLook> {
  public:
    static constexpr std::string_view kTypeName = "skyLook";

    engine::ObjectRef glow;
    engine::ObjectRef stars;

    void update() override;
    void fields(engine::Fields& f) const override;

    // Opacities at a moment of the cycle (weatherTime, and whether it is day).
    static float glowAlpha(float weatherTime, bool day);
    static float starsAlpha(float weatherTime, bool day);
    static float moonAlpha(float weatherTime, bool day);
    static float sunAlpha(float weatherTime, bool day);
    // The moon's height over the view's centre: high at nightfall, low at dawn.
    static float moonHeight(float weatherTime);

  private:
    bool shown_ = false;
    float shownTime_ = 0;
    bool shownDay_ = true;
};

}  // namespace game
