#pragma once
// A planted carrot: young at first, ripe once after a random time of game time.
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/routine.hpp"

namespace game {

class carrot : public engine::GameBehaviour<carrot> {
  public:
    static constexpr std::string_view kTypeName = "carrot";
    static constexpr float kMinGrowSeconds = 55.0f;
    static constexpr float kMaxGrowSeconds = 100.0f;

    bool grow = false;  // ripe: breaking it may give a second carrot

    void start() override;
    engine::Routine waithAndGrow();
    void fields(engine::Fields& f) const override { f("grow", grow); }
};

}  // namespace game
