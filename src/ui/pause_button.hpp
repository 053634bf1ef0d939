#pragma once
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/routine.hpp"

namespace game {

class pauseButton : public engine::GameBehaviour<pauseButton> {
  public:
    static constexpr std::string_view kTypeName = "pauseButton";
    engine::ObjectRef pauseButton2;
    engine::ObjectRef dayCount;
    void onClickPause();
    // The pause itself, without the tap's ad chance: a pause the player did not tap for (the
    // app going to the background) must not bring up an interstitial.
    void pauseGame();
    void fields(engine::Fields& f) const override;
};

}  // namespace game
