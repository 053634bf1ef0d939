/*
 * Displaces the camera by a fading sine and cosine offset; applied_ remembers what was last added,
 * so each update swaps the old offset for the new one.
 */
#include "hub/camera_shake.hpp"

#include <cmath>

#include "engine/engine.hpp"

namespace game {

void cameraShake::kick(float amount, float seconds) {
    // The running shake counts at its faded strength: amount 1 with half its time left is 0.5, so
    // a kick of 0.5 is ignored and 0.6 takes over.
    if (left_ > 0 && amount_ * (left_ / length_) >= amount) return;
    amount_ = amount;
    length_ = seconds;
    left_ = seconds;
}

void cameraShake::update() {
    if (left_ <= 0 && applied_.x == 0 && applied_.y == 0) return;
    left_ -= engine().time.deltaTime;
    engine::Vec2 offset{};
    if (left_ > 0) {
        // A quick wobble on both axes, fading to nothing.
        float strength = amount_ * (left_ / length_);
        float t = left_ * 60.0f;
        offset = {strength * std::sin(t * 1.7f), strength * std::cos(t * 2.3f)};
    } else {
        left_ = 0;
    }
    engine::GameObject& cam = gameObject();
    engine::Vec3 p = cam.localPosition();
    cam.setLocalPosition({p.x + offset.x - applied_.x, p.y + offset.y - applied_.y, p.z});
    applied_ = offset;
}

void cameraShake::fields(engine::Fields& f) const {
    f("shaking", left_ > 0);
}

}  // namespace game
