#pragma once
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/routine.hpp"

namespace game {

class PauseMenuUI : public engine::GameBehaviour<PauseMenuUI> {
  public:
    static constexpr std::string_view kTypeName = "PauseMenuUI";
    engine::ObjectRef pauseButton;
    engine::ObjectRef dayCount;
    engine::ObjectRef backButtonPause;
    void OnClickContinue();
    void OnClickBack();
    // Free play's NEXT on the pause panel: the next game, a new challenge. Next waits in game
    // time, so time runs again first.
    void OnClickNext();
    void fields(engine::Fields& f) const override;
};

}  // namespace game
