#pragma once
// Planted wheat: young at first, ripe once after a random time of game time.
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/routine.hpp"

namespace game {

class psenica : public engine::GameBehaviour<psenica> {
  public:
    static constexpr std::string_view kTypeName = "psenica";
    static constexpr float kMinGrowSeconds = 55.0f;
    static constexpr float kMaxGrowSeconds = 100.0f;

    bool grow = false;  // ripe: breaking it may give a second sheaf

    void start() override;
    engine::Routine waithAndGrow();
    void fields(engine::Fields& f) const override { f("grow", grow); }
};

}  // namespace game
