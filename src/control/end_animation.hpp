/*
 * Acts on an animation event only if it is named "endAnimation" and its argument is exactly
 * "disable"; other events leave the object active, and nothing here switches it back on.
 */
#pragma once
#include <string>
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

// Hides its object when its animation says "disable".
class EndAnimation : public engine::GameBehaviour<EndAnimation> {
  public:
    static constexpr std::string_view kTypeName = "EndAnimation";
    void onAnimationEvent(const std::string& name, const std::string& arg) override {
        if (name == "endAnimation") endAnimation(arg);
    }
    void endAnimation(const std::string& message) {
        if (message == "disable") gameObject().setActive(false);
    }
};

}  // namespace game
