#pragma once
// Shows the chest panel beside the long inventory while a chest is in reach, filled from it.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class chestScreen : public engine::GameBehaviour<chestScreen> {
  public:
    static constexpr std::string_view kTypeName = "chestScreen";
    void update() override;

  private:
    engine::ObjectRef shownChest_;
};

}  // namespace game
