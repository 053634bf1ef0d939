#pragma once
// How a blast looks beyond its flame: the view shakes when it goes off.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class blastLook : public engine::GameBehaviour<blastLook> {
  public:
    static constexpr std::string_view kTypeName = "blastLook";
    static constexpr float kShake = 0.35f;
    static constexpr float kShakeSeconds = 0.45f;
    void start() override;
};

}  // namespace game
