#pragma once
// The countdown number: "2", "1", "GO!", then the challenge starts.
#include <string>
#include <string_view>

#include "control/end_animation.hpp"
#include "engine/game_object.hpp"

namespace game {

class CountingNumber : public engine::GameBehaviour<CountingNumber> {
  public:
    static constexpr std::string_view kTypeName = "CountingNumber";
    int count = 0;

    void awake() override { count = 3; }
    void start() override;  // the first beep, with the first number
    void onAnimationEvent(const std::string& name, const std::string& arg) override {
        if (name == "endAnimation") endAnimation(arg);
    }
    void endAnimation(const std::string& message);
    void fields(engine::Fields& f) const override { f("count", count); }
};

}  // namespace game
