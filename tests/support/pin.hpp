#pragma once
// Keeps one object at a fixed offset from another, every frame after the physics steps and
// before the routines resume: what a routine measures is exactly that offset.
#include <string_view>

#include "engine/game_object.hpp"

namespace testing_support {

class Pin : public engine::Behaviour<Pin> {
  public:
    static constexpr std::string_view kTypeName = "Pin";
    engine::ObjectRef anchor;
    engine::ObjectRef pinned;
    engine::Vec2 offset{};
    void update() override {
        if (!anchor || !pinned) return;
        engine::Vec3 a = anchor->position();
        pinned->setPosition(engine::Vec3{a.x + offset.x, a.y + offset.y, pinned->position().z});
    }
};

}  // namespace testing_support
