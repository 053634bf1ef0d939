// Bodies that park at rest: out of the solver while they lie still, back in whatever would have
// moved them, and no different from any other body while they move.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/engine_harness.hpp"

namespace enginetest {
namespace {

using engine::BoxCollider;
using engine::CircleCollider;
using engine::GameObject;
using engine::RigidBody;
using engine::Scene;
using engine::Vec2;

// Counts what Box2D itself holds by walking its body list, so a parked body is left out here while
// bodyCount() still includes it. Static bodies are skipped, since the comparison adds 1 only for a
// dynamic one.
int dynamicBodies(EngineHarness& h) {
    int n = 0;
    for (const b2Body* b = h.physics().world().GetBodyList(); b; b = b->GetNext())
        n += b->GetType() == b2_dynamicBody;
    return n;
}

// A floor of two blocks meeting under a 1 × 1 box that parks; it lands and lies still within
// the first second.
class Parking : public ::testing::Test {
  protected:
    EngineHarness h;
    // These point into the scene that h holds. A test that destroys one of the objects must not
    // use its pointer afterwards.
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    GameObject* box = nullptr;
    RigidBody* rb = nullptr;

    void SetUp() override {
        h.load([&](Scene& s) {
            // The blocks meet at x = 0 with their tops at y = 0: Left covers x from -10 to 0,
            // Right from 0 to 10.
            left = &block(s, "Left", {-5, -0.5f}, {10, 1});
            right = &block(s, "Right", {5, -0.5f}, {10, 1});
            box = &s.create("Box");
            // One unit wide, the box covers x from 2.5 to 3.5 and so lies on Right alone. Its
            // underside starts 0.1 above the floor, and it comes to rest with its centre near y =
            // 0.5.
            box->setPosition(3, 0.6f);
            rb = &box->addComponent<RigidBody>();
            rb->parksAtRest = true;
            box->addComponent<BoxCollider>();
        });
        h.frames(120);
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so every test on this
        // fixture begins with a parked box.
        ASSERT_TRUE(rb->parked());
    }

    // Adds no RigidBody, so the block is static ground. The position is its centre and the size
    // its full width and height.
    static GameObject& block(Scene& s, std::string name, Vec2 at, Vec2 size) {
        GameObject& o = s.create(std::move(name));
        o.setPosition(at.x, at.y);
        o.addComponent<BoxCollider>(size);
        return o;
    }
};

TEST_F(Parking, ARestingBodyLeavesTheSolverAndStaysWhereItLay) {
    EXPECT_EQ(rb->body(), nullptr);
    EXPECT_EQ(h.physics().bodyCount(), 1u) << "a parked body is still one of the world's";
    EXPECT_EQ(h.physics().parkedCount(), 1u);
    EXPECT_EQ(dynamicBodies(h), 0) << "only the shared static bodies are left in Box2D";
    const float y = box->position().y;
    EXPECT_NEAR(y, 0.5f, 0.02f);
    h.frames(300);
    // Compared exactly, unlike the landing height above: with no body in the solver, nothing may
    // shift the box by even a rounding error.
    EXPECT_EQ(box->position().y, y);
    // Queries still find it, as its own object, where it is.
    EXPECT_EQ(h.physics().overlapPoint({3.4f, y}).object, box);
    // The right edge of the box is at x = 3.5, so 3.4 hits and 3.6 misses. At this height the
    // point is also clear of the floor.
    EXPECT_EQ(h.physics().overlapPoint({3.6f, y}).object, nullptr);
    EXPECT_EQ(rb->velocity().x, 0.0f);
    EXPECT_EQ(rb->velocity().y, 0.0f);
}

// The counterpart to parking: parksAtRest is left unset, so the body must keep its Box2D body and
// merely fall asleep there.
TEST_F(Parking, ABodyWithoutTheOptionSleepsInTheSolver) {
    GameObject& other = h.scene().create("Other");
    other.setPosition(-3, 0.6f);
    auto& body = other.addComponent<RigidBody>();
    other.addComponent<BoxCollider>();
    h.frames(300);
    EXPECT_FALSE(body.parked());
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(body.body(), nullptr);
    EXPECT_FALSE(body.body()->IsAwake());
}

enum class Wake { BlockBelowGone, BlockPlacedOverIt, BodyFallsOnIt, Pushed, Moved, Forced };

struct WakeCase {
    const char* name;
    Wake how;
};

// Lets GoogleTest print a case by its name when a test fails.
std::ostream& operator<<(std::ostream& os, const WakeCase& c) {
    return os << c.name;
}

// Takes the parameter through WithParamInterface because Parking already derives from Test;
// TestWithParam would bring in a second Test base.
class ParkingWakes : public Parking, public ::testing::WithParamInterface<WakeCase> {};

// Where the cause acts on the box or its surroundings directly, parked() is checked before any
// frame runs, so the wake has to happen inside that call. The falling ball and the moved box are
// checked only after frames have passed.
TEST_P(ParkingWakes, WhatWouldMoveItBringsItBack) {
    const float y = box->position().y;
    ContactProbe* mover = nullptr;
    switch (GetParam().how) {
        case Wake::BlockBelowGone:
            h.scene().destroy(*right);
            EXPECT_FALSE(rb->parked()) << "back as the block goes";
            h.frames(30);
            EXPECT_LT(box->position().y, y - 0.5f) << "it falls";
            return;
        case Wake::BlockPlacedOverIt: {
            // A block put where the box lies pushes it out.
            block(h.scene(), "Over", {3.6f, 0.5f}, {0.5f, 0.5f});
            EXPECT_FALSE(rb->parked());
            h.frames(30);
            // The new block covers x from 3.35 to 3.85 and overlaps the box by 0.15. The shortest
            // way out is to the left, which leaves the box centre near 3.35 - 0.5 = 2.85.
            EXPECT_LT(box->position().x, 2.9f) << "pushed out sideways";
            return;
        }
        case Wake::BodyFallsOnIt: {
            GameObject& ball = h.scene().create("Ball");
            ball.setPosition(3, 3);
            ball.addComponent<RigidBody>();
            ball.addComponent<CircleCollider>(0.3f);
            // The probe sits on the ball, since a listener added to the box would by itself bring
            // the box back and hide what is tested.
            mover = &ball.addComponent<ContactProbe>();
            h.frames(60);
            EXPECT_EQ(mover->enters, (std::vector<std::string>{"Box"}))
                << "the falling body lands on the box, not through it";
            // Resting on the box, the ball's centre is near 1 + 0.3 = 1.3; had it gone through to
            // the floor, it would be near 0.3.
            EXPECT_GT(ball.position().y, 1.0f);
            EXPECT_FALSE(rb->parked()) << "back in the solver before the ball reached it";
            return;
        }
        case Wake::Pushed:
            rb->setVelocity({2, 0});
            EXPECT_FALSE(rb->parked());
            h.frames(20);
            EXPECT_GT(box->position().x, 3.2f);
            return;
        case Wake::Moved:
            box->setPosition(0, 3);
            h.frames(2);
            EXPECT_FALSE(rb->parked());
            EXPECT_LT(box->position().y, 3.0f) << "it falls from where it was put";
            EXPECT_NEAR(box->position().x, 0.0f, 1e-4f);
            return;
        case Wake::Forced:
            rb->addForce({0, 200});
            EXPECT_FALSE(rb->parked());
            h.frames(3);
            EXPECT_GT(box->position().y, y + 0.05f);
            return;
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Paths, ParkingWakes,
                         ::testing::Values(WakeCase{"BlockBelowGone", Wake::BlockBelowGone},
                                           WakeCase{"BlockPlacedOverIt", Wake::BlockPlacedOverIt},
                                           WakeCase{"BodyFallsOnIt", Wake::BodyFallsOnIt},
                                           WakeCase{"Pushed", Wake::Pushed},
                                           WakeCase{"Moved", Wake::Moved},
                                           WakeCase{"Forced", Wake::Forced}),
                         [](const auto& info) { return std::string(info.param.name); });

// Calls that change nothing must not wake the box, nor must blocks it doesn't touch: Left ends at
// x = 0, well short of the box's edge at 2.5.
TEST_F(Parking, AZeroPushOrABlockFarAwayLeavesItParked) {
    rb->setVelocity({0, 0});
    rb->addForce({0, 0});
    block(h.scene(), "Far", {-8, 3}, {1, 1});
    h.scene().destroy(*left);  // the box lies on the other block only
    h.frames(2);
    EXPECT_TRUE(rb->parked());
}

TEST_F(Parking, BackInTheSolverItRestsAndParksAgain) {
    rb->setVelocity({1, 0});
    h.frames(5);
    // Without this check the test could pass on a box that had never left its parked state.
    ASSERT_FALSE(rb->parked());
    h.frames(120);
    EXPECT_TRUE(rb->parked());
    EXPECT_EQ(dynamicBodies(h), 0);
}

// Adding the listener has to bring the box back at once, because a contact is reported only from a
// body in the solver. Right is the one block under it, hence a single name.
TEST_F(Parking, AListenerAddedWhileParkedHearsWhatItTouches) {
    auto& probe = box->addComponent<ContactProbe>();
    EXPECT_FALSE(rb->parked());
    h.frames(3);
    EXPECT_EQ(probe.enters, (std::vector<std::string>{"Right"}));
    // As many frames as SetUp() gives the box to land and park, so without the listener it would
    // be parked again by now.
    h.frames(120);
    EXPECT_FALSE(rb->parked()) << "a heard contact keeps it in the solver";
    EXPECT_TRUE(probe.collisionExits.empty());
}

TEST_F(Parking, RemovedWhileParkedItLeavesNothingBehind) {
    h.scene().destroy(*box);
    h.frames(1);
    // Zero although both floor blocks remain: the count covers bodies such as the box, not static
    // colliders.
    EXPECT_EQ(h.physics().bodyCount(), 0u);
    EXPECT_EQ(h.physics().parkedCount(), 0u);
    EXPECT_EQ(h.physics().overlapPoint({3, 0.5f}).object, nullptr);
}

// Here the listener is present from the start, so the body must never park at all. A single enter
// and no exit show that the contact was never dropped and made anew.
TEST(ParkingListened, ABodyWhoseContactsAreHeardStaysInTheSolver) {
    EngineHarness h;
    RigidBody* rb = nullptr;
    ContactProbe* probe = nullptr;
    h.load([&](Scene& s) {
        GameObject& floor = s.create("Floor");
        floor.setPosition(0, -0.5f);
        floor.addComponent<BoxCollider>(Vec2{10, 1});
        GameObject& box = s.create("Box");
        box.setPosition(0, 0.6f);
        rb = &box.addComponent<RigidBody>();
        rb->parksAtRest = true;
        box.addComponent<BoxCollider>();
        probe = &box.addComponent<ContactProbe>();
    });
    h.frames(300);
    EXPECT_FALSE(rb->parked());
    EXPECT_EQ(probe->enters, (std::vector<std::string>{"Floor"}));
    EXPECT_TRUE(probe->collisionExits.empty()) << "its contact with the floor goes on";
}

// Bodies that never come to rest move exactly as they would without the option: one falling
// with nothing under it, one sliding with no gravity, one spinning in place.
TEST(ParkingNeverResting, MovesExactlyAsABodyThatNeverParks) {
    // Each run has its own harness and so its own world. Bodies are stored in the order they are
    // added, so the same index names the same body in both runs.
    struct Run {
        EngineHarness h;
        std::vector<RigidBody*> bodies;
    };
    auto build = [](Run& run, bool parks) {
        run.h.load([&run, parks](Scene& s) {
            auto add = [&](const char* name, Vec2 at, float gravity, Vec2 v) {
                GameObject& o = s.create(name);
                o.setPosition(at.x, at.y);
                auto& rb = o.addComponent<RigidBody>();
                rb.parksAtRest = parks;
                rb.gravityScale = gravity;
                rb.linearDrag = 0.5f;
                // With no angular drag the spin doesn't die away, so the spinning body never comes
                // to rest.
                rb.angularDrag = 0.0f;
                o.addComponent<BoxCollider>();
                rb.setVelocity(v);
                run.bodies.push_back(&rb);
                return &rb;
            };
            add("Falling", {0, 100}, 1, {0, 0});
            add("Sliding", {20, 0}, 0, {3, 0});
            add("Spinning", {-20, 0}, 0, {0, 0});
        });
    };
    Run with, without;
    build(with, true);
    build(without, false);
    with.h.frames(1);
    without.h.frames(1);
    // Index 2 is Spinning, the third one added. Both runs get the spin after the same single
    // frame, so their inputs match step for step.
    with.bodies[2]->setAngularVelocity(2);
    without.bodies[2]->setAngularVelocity(2);
    for (int frame = 0; frame < 300; ++frame) {
        with.h.frames(1);
        without.h.frames(1);
        for (std::size_t i = 0; i < with.bodies.size(); ++i) {
            SCOPED_TRACE(with.bodies[i]->gameObject().name);
            ASSERT_FALSE(with.bodies[i]->parked()) << "frame " << frame;
            auto a = with.bodies[i]->gameObject().position();
            auto b = without.bodies[i]->gameObject().position();
            // Exact equality on purpose: a tolerance would hide a small change that the option
            // makes to a moving body. Spinning stays in place, so for it the rotation check below
            // is the telling one.
            ASSERT_EQ(a.x, b.x) << "frame " << frame;
            ASSERT_EQ(a.y, b.y) << "frame " << frame;
            ASSERT_EQ(with.bodies[i]->gameObject().rotation(),
                      without.bodies[i]->gameObject().rotation());
        }
    }
}

}  // namespace
}  // namespace enginetest
