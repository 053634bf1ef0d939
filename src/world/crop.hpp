#pragma once
// A planted crop: young at first, ripe after a random time of game time. The crop type names
// the growth pictures it takes from the game controller.
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "engine/routine.hpp"
#include "hub/display.hpp"

namespace game {

template <typename T>
class Crop : public engine::GameBehaviour<T> {
  public:
    static constexpr float kMinGrowSeconds = 55.0f;
    static constexpr float kMaxGrowSeconds = 100.0f;

    bool grow = false;  // ripe: breaking it may give a second crop
    // Game time at which it ripens; negative until its wait is drawn.
    double ripeAt = -1;

    void start() override {
        // A crop brought back from a stored game keeps the state it was given.
        if (restored_) return;
        grow = false;
        growAfter(this->engine().random.range(kMinGrowSeconds, kMaxGrowSeconds));
    }

    // Seconds of game time until it ripens: 0 once ripe, negative while its wait is not drawn.
    double secondsLeft() const {
        if (grow) return 0;
        if (ripeAt < 0) return -1;
        const double left = ripeAt - this->engine().time.time;
        return left > 0 ? left : 0;
    }

    // From a stored game: ripe at once, shown ripe.
    void restoreRipe() {
        restored_ = true;
        this->stopRoutines();
        ripen();
    }
    // From a stored game: young, ripe after the given seconds instead of a fresh wait.
    void restoreSecondsLeft(double seconds) {
        restored_ = true;
        this->stopRoutines();
        grow = false;
        if (auto* sr = this->gameObject().template getComponent<engine::SpriteRenderer>())
            if (display* d = display::of(this->scene()); d && !T::growthSprites(*d).empty())
                sr->sprite = T::growthSprites(*d)[0];
        growAfter(seconds);
    }

    void fields(engine::Fields& f) const override {
        f("grow", grow);
        f("ripeAt", ripeAt);
    }

  private:
    bool restored_ = false;

    void growAfter(double seconds) {
        ripeAt = this->engine().time.time + seconds;
        this->startRoutine(waitAndGrow(seconds));
    }

    engine::Routine waitAndGrow(double seconds) {
        co_await this->wait(seconds);
        ripen();
    }

    void ripen() {
        display* d = display::of(this->scene());
        auto* sr = this->gameObject().template getComponent<engine::SpriteRenderer>();
        if (d && sr && T::growthSprites(*d).size() > 1) sr->sprite = T::growthSprites(*d)[1];
        grow = true;
    }
};

}  // namespace game
