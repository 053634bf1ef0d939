#pragma once
// Handlers of the on-screen action buttons.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class buttonUI : public engine::GameBehaviour<buttonUI> {
  public:
    static constexpr std::string_view kTypeName = "buttonUI";
    void OnClickDone();
    void onClickJump();
};

}  // namespace game
