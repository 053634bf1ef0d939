#pragma once
// Keeps a panel that sizes itself to what it holds inside the screen's width: where it would
// reach past the edges of its canvas (less a margin each side), it is drawn smaller, around its
// pivot, until it fits; where it fits, at its own size.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class fitWidth : public engine::GameBehaviour<fitWidth> {
  public:
    static constexpr std::string_view kTypeName = "fitWidth";
    float margin = 16;  // canvas units kept clear at each side
    void update() override;
};

}  // namespace game
