#pragma once
// The game scene with the chosen character, steered through its real joystick.
#include <gtest/gtest.h>

#include "engine/animator.hpp"
#include "engine/physics.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"

namespace player_testing {

// The character's half height at its 0.55 scale: it stands with its centre this far above the
// surface (top of the row 2 blocks at y = 4.0).
inline constexpr float kHalfHeight = 1.408f;
inline constexpr float kSurfaceTop = 4.0f;
// Half the width of the solid body at that scale.
inline constexpr float kHalfWidth = 0.3344f;

class PlayerScene : public ::testing::Test {
  protected:
    void SetUp() override {
        h.load("Staza1");
        d = game::display::of(h.scene());
        ASSERT_NE(d, nullptr);
        player = d->player;
        ASSERT_NE(player, nullptr);
        s = player->getComponent<game::stick>();
        rb = player->getComponent<engine::RigidBody>();
        anim = player->getComponent<engine::Animator>();
        ASSERT_NE(s, nullptr);
        ASSERT_NE(rb, nullptr);
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(s->joy, nullptr);
    }

    // Holds the joystick at (x, y) from the next frame on (shown early, before the countdown).
    void steer(float x, float y) {
        s->joy->gameObject().setActive(true);
        h.engine().input.scriptedAxes = engine::Vec2{x, y};
    }

    // Puts the character on the terrain at x and lets it settle.
    void standAt(float x) {
        player->setPosition(engine::Vec3{x, kSurfaceTop + kHalfHeight + 0.02f, 0});
        rb->setVelocity({0, 0});
        h.frames(20);
    }

    testing_support::GameHarness h{7};
    game::display* d = nullptr;
    engine::GameObject* player = nullptr;
    game::stick* s = nullptr;
    engine::RigidBody* rb = nullptr;
    engine::Animator* anim = nullptr;
};

}  // namespace player_testing
