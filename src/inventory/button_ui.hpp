#pragma once
// Handlers of the on-screen action buttons.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class buttonUI : public engine::GameBehaviour<buttonUI> {
  public:
    static constexpr std::string_view kTypeName = "buttonUI";
    void onClickEat();
    void onClickThrow();
    void onClickLighter();
    void onClickAttack();
    void onClickSleep();
    void OnClickDone();
    void onClickJump();

    // Where a sleeper lies on this bed: beside its middle, on the side it reaches to, above it.
    static engine::Vec3 bedSpot(const engine::GameObject& bed);

    // Sleeping needs the day clock past this.
    static constexpr float kSleepAfter = 18.0f;
    // Where the sleeper lies, from the bed's centre (mirrored with the bed).
    static constexpr float kBedOffsetX = 0.35f;
    static constexpr float kBedOffsetY = 1.5f;
    // A thrown egg: one cell ahead of the thrower, off at this speed.
    static constexpr float kThrowSpeedX = 5.0f;
    static constexpr float kThrowSpeedY = -10.0f;
};

}  // namespace game
