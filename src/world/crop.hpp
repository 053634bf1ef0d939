#pragma once
// A planted crop: young at first, ripe after a random time of game time. The crop type names
// the growth pictures it takes from the game controller.
#include <string_view>
#include <vector>

#include "control/display.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "engine/routine.hpp"

namespace game {

template <typename T>
class Crop : public engine::GameBehaviour<T> {
  public:
    static constexpr float kMinGrowSeconds = 55.0f;
    static constexpr float kMaxGrowSeconds = 100.0f;

    bool grow = false;  // ripe: breaking it may give a second crop

    void start() override {
        grow = false;
        this->startRoutine(waithAndGrow());
    }

    engine::Routine waithAndGrow() {
        co_await this->wait(this->engine().random.range(kMinGrowSeconds, kMaxGrowSeconds));
        display* d = display::of(this->scene());
        auto* sr = this->gameObject().template getComponent<engine::SpriteRenderer>();
        if (d && sr && T::growthSprites(*d).size() > 1) sr->sprite = T::growthSprites(*d)[1];
        grow = true;
    }

    void fields(engine::Fields& f) const override { f("grow", grow); }
};

}  // namespace game
