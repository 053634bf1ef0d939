// The character's movement numbers: a push of 50 at every physics step along the driven axis,
// a speed cap of 8 on that axis, and a climbing speed of 5.
#include <gtest/gtest.h>

#include "engine/physics.hpp"
#include "player/player_fixture.hpp"

using player_testing::PlayerScene;

namespace {

class MovementRules : public PlayerScene {
  protected:
    void SetUp() override {
        PlayerScene::SetUp();
        // One physics step per frame, so every frame shows exactly one step's work.
        h.engine().fixedFrameTime = engine::Physics::kStep;
    }
    float mass() const { return rb->body()->GetMass(); }
    float fallPerStep() {
        return h.scene().physics().gravity().y * rb->gravityScale * engine::Physics::kStep;
    }
};

}  // namespace

TEST_F(MovementRules, PushOfFiftyCappedAtEightAlongTheDrivenAxis) {
    // Each physics step: if the speed along the axis is already above 8 it is set back to 8,
    // then the step adds the push of 50 (and gravity, on the vertical axis). So the speed climbs
    // by a fixed amount per step and then sits one step's gain above the cap.
    struct Case {
        const char* label;
        float h, v;
    };
    const Case cases[] = {{"right", 1, 0}, {"left", -1, 0}, {"up", 0, 1}, {"down", 0, -1}};
    const float dt = engine::Physics::kStep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        player->setPosition(engine::Vec3{0, 15, 0});
        rb->setVelocity({0, 0});
        steer(c.h, c.v);
        h.frames(1);  // that frame's step ran before the joystick was read
        const bool horizontal = c.h != 0;
        const float sign = horizontal ? c.h : c.v;
        auto along = [&] { return horizontal ? rb->velocity().x * sign : rb->velocity().y * sign; };
        auto across = [&] { return horizontal ? rb->velocity().y : rb->velocity().x; };
        // Gravity helps a downward push and works against an upward one.
        const float gravityAlong = horizontal ? 0.0f : fallPerStep() * sign;
        const float gain = 50.0f / mass() * dt + gravityAlong;
        ASSERT_GT(gain, 0.0f);

        float expected = along();
        float expectedAcross = across();
        bool capped = false;
        for (int step = 0; step < 40; ++step) {
            expected = (expected > 8.0f ? 8.0f : expected) + gain;
            if (horizontal) expectedAcross += fallPerStep();  // running leaves y to gravity
            h.frames(1);
            ASSERT_NEAR(along(), expected, 1e-3f) << "step " << step;
            ASSERT_NEAR(across(), expectedAcross, 1e-3f) << "step " << step;
            capped = capped || expected > 8.0f;
        }
        EXPECT_TRUE(capped) << "the cap was reached";
        EXPECT_NEAR(along(), 8.0f + gain, 1e-3f) << "held at the cap";
        steer(0, 0);
        h.frames(2);
    }
}

TEST_F(MovementRules, ClimbingLiftsAtFive) {
    // Directly: the vertical speed becomes 5 and the horizontal one is kept.
    player->setPosition(engine::Vec3{0, 12, 0});
    rb->setVelocity({3.0f, -6.0f});
    s->Penjanje();
    EXPECT_FLOAT_EQ(rb->velocity().x, 3.0f);
    EXPECT_FLOAT_EQ(rb->velocity().y, 5.0f);

    // On a ladder with the joystick up, the climb holds the speed at 5 frame after frame, below
    // the flying speed it would otherwise reach.
    player->setPosition(engine::Vec3{0, 10, 0});
    rb->setVelocity({0, 0});
    steer(0, 1);
    h.frames(30);
    ASSERT_GT(rb->velocity().y, 7.0f) << "flying up first";
    s->penjanje = true;
    for (int i = 0; i < 20; ++i) {
        h.frames(1);
        EXPECT_FLOAT_EQ(rb->velocity().y, 5.0f) << i;
    }
    s->penjanje = false;
}
