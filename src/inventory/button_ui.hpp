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

    // Sleeping needs the day clock past this.
    static constexpr float kSleepAfter = 18.0f;
    // A thrown egg: one cell ahead of the thrower, off at this speed.
    static constexpr float kThrowSpeedX = 5.0f;
    static constexpr float kThrowSpeedY = -10.0f;
};

}  // namespace game
