#pragma once
// One finger on the screen, moved a frame at a time, for looking at the game between the frames
// of a touch (the harness's own touches go down and up in frames of their own).
#include <cstdint>
#include <functional>

#include "engine/engine.hpp"
#include "engine/input_frame.hpp"
#include "support/game_harness.hpp"

namespace testing_support {

class Finger {
  public:
    explicit Finger(GameHarness& h) : h_(h), base_(h.engine().inputHook) {
        h_.engine().inputHook = [this](engine::InputFrame& f) {
            if (base_) base_(f);
            if (!onScreen_) return;
            f.touches.push_back(touch_);
            onScreen_ = touch_.down;  // a lifted finger is reported once
        };
    }
    ~Finger() { h_.engine().inputHook = base_; }
    Finger(const Finger&) = delete;
    Finger& operator=(const Finger&) = delete;

    // Each of these is one frame.
    void down(engine::Vec2 screen) {
        touch_ = {nextId_++, screen.x, screen.y, true};
        onScreen_ = true;
        h_.frames(1);
    }
    void moveTo(engine::Vec2 screen) {
        touch_.x = screen.x;
        touch_.y = screen.y;
        h_.frames(1);
    }
    void up() {
        touch_.down = false;
        h_.frames(1);
    }

    // Screen points of a UI element's centre and of a world point.
    engine::Vec2 centreOf(const engine::GameObject& ui) const {
        engine::Rect r = h_.engine().uiScreenRect(ui);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    engine::Vec2 onScreen(engine::Vec2 world) const {
        return h_.scene().mainCamera()->getComponent<engine::Camera>()->worldToScreen(world);
    }

  private:
    GameHarness& h_;
    std::function<void(engine::InputFrame&)> base_;
    engine::RawTouch touch_{};
    bool onScreen_ = false;
    std::int64_t nextId_ = 1000;  // clear of the harness's own touch ids
};

}  // namespace testing_support
