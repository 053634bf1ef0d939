#pragma once
// A lava block: when it starts, it looks along its own row for water up to two cells away and
// pairs itself with each water block found.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class Lava : public engine::GameBehaviour<Lava> {
  public:
    static constexpr std::string_view kTypeName = "Lava";
    static constexpr float kReach = 3.2f;       // two cells to each side
    static constexpr float kHalfHeight = 0.1f;  // a thin strip: only the lava's own row

    void start() override;
};

}  // namespace game
