/*
 * Drives the game's character with scripted joystick, keyboard and gamepad input and checks the
 * direction flags, velocity, position, animation and sound that result. Most tests put the
 * character somewhere, set the input, run a few frames and then read the state back. The input is
 * picked up while frames run, so a change made between frames shows after the next one. Direct
 * calls such as Jump() and direct writes to the flags act at once, and the tests use that to look
 * at a state before a frame alters it. The last two tests build on other set-ups: one loads the
 * scene by itself, the other waits for the game to show the joystick.
 */
#include <gtest/gtest.h>

#include <string>

#include "player/player_fixture.hpp"

using player_testing::kHalfHeight;
using player_testing::kSurfaceTop;
using player_testing::PlayerScene;

namespace {

// Stands in for the four separate bool flags, so that a table can name one expected direction.
enum class Dir { None, Left, Right, Down, Up };

// Adds up the flags first, so two set at once are reported even though the chain below would
// return just the first of them. The failed expectation does not stop the test.
Dir flagOf(const game::stick& s) {
    int set = (s.left ? 1 : 0) + (s.right ? 1 : 0) + (s.down ? 1 : 0) + (s.up ? 1 : 0);
    EXPECT_LE(set, 1) << "direction flags are exclusive";
    if (s.left) return Dir::Left;
    if (s.right) return Dir::Right;
    if (s.down) return Dir::Down;
    if (s.up) return Dir::Up;
    return Dir::None;
}

}  // namespace

using Movement = PlayerScene;

// Each row starts from a centred stick. The deflection threshold lies between 0.39 and 0.4, and
// the dominant axis is chosen before its size is tested: 0.3 against 0.35 gives nothing.
TEST_F(Movement, JoystickPicksOneDirection) {
    struct Case {
        float h, v;
        Dir expected;
    };
    const Case cases[] = {
        {0.5f, 0.5f, Dir::Up},      // equal axes: the vertical one wins
        {0.6f, -0.6f, Dir::Down},   //
        {1.0f, 0.2f, Dir::Right},   //
        {-0.7f, 0.3f, Dir::Left},   //
        {0.4f, 0.0f, Dir::Right},   // exactly 0.4f is a deflection
        {-0.4f, 0.0f, Dir::Left},   //
        {0.0f, 0.4f, Dir::Up},      //
        {0.0f, -0.4f, Dir::Down},   //
        {0.39f, 0.0f, Dir::None},   // inside the dead zone
        {0.0f, -0.39f, Dir::None},  //
        {0.3f, 0.35f, Dir::None},   // vertical dominant but not deflected
    };
    for (const Case& c : cases) {
        // Two frames at the centre clear the flag left by the previous row; without them a row
        // could pass on an old direction.
        steer(0, 0);
        h.frames(2);
        ASSERT_EQ(flagOf(*s), Dir::None);
        steer(c.h, c.v);
        h.frames(1);
        EXPECT_EQ(flagOf(*s), c.expected) << c.h << ", " << c.v;
        // The move flag has to agree with the direction flags, so it is false exactly for the rows
        // that expect None.
        EXPECT_EQ(s->move, c.expected != Dir::None) << c.h << ", " << c.v;
    }
}

TEST_F(Movement, EqualAxesFlyTheCharacterUp) {
    float y0 = player->position().y;
    steer(0.5f, 0.5f);
    h.seconds(0.5);
    EXPECT_TRUE(s->up);
    EXPECT_GT(player->position().y, y0 + 1.0f);
    EXPECT_NEAR(player->position().x, 0.0f, 1e-4f);
}

// Holds the stick right on the threshold, where a strict comparison in one place and a loose one
// in another would start a move and release it again.
TEST_F(Movement, AxisOfExactlyPointFourIsNoRelease) {
    for (float edge : {0.4f, -0.4f}) {
        steer(edge, 0);
        h.frames(1);
        ASSERT_TRUE(s->move) << edge;
        h.frames(30);
        EXPECT_TRUE(s->move) << edge;
        EXPECT_EQ(anim->currentState(), "run") << edge << ": no \"stay\" fired";
        // Goes from one axis to the other without passing through the centre, so move has to stay
        // set throughout.
        steer(0, edge);  // the same on the vertical axis
        h.frames(30);
        EXPECT_TRUE(s->move) << edge;
        EXPECT_TRUE(edge > 0 ? s->up : s->down) << edge;
        steer(0, 0);
        h.frames(1);
        EXPECT_FALSE(s->move) << edge;
    }
}

TEST_F(Movement, RunFiresOnceWhileHeldAndOnceMoreAfterAJump) {
    standAt(0);
    steer(1, 0);
    h.frames(1);
    ASSERT_EQ(anim->currentState(), "run");
    // A fired "run" re-enters the state, which restarts its clock: it only grows while held.
    float last = anim->stateTime();
    // Compares with the previous frame's time, not the first one, so a restart late in the loop is
    // caught too.
    for (int i = 0; i < 60; ++i) {
        h.frames(1);
        ASSERT_GT(anim->stateTime(), last) << "run fired again on frame " << i;
        last = anim->stateTime();
    }
    ASSERT_TRUE(s->colGround);
    // Called between frames, so the cleared right flag can be seen before the held joystick sets
    // it again. The move flag survives the jump.
    s->Jump();
    EXPECT_FALSE(s->right);
    EXPECT_TRUE(s->move);
    h.frames(1);
    EXPECT_TRUE(s->right) << "the held joystick restores the run";
    EXPECT_LT(anim->stateTime(), last) << "run fired once more";
    // Takes the restarted clock as the new base; compared with the old, larger value the loop
    // would fail at once.
    last = anim->stateTime();
    for (int i = 0; i < 20; ++i) {
        h.frames(1);
        ASSERT_GT(anim->stateTime(), last) << "and only once, frame " << i;
        last = anim->stateTime();
    }
}

// The release takes two frames to show in full: the first clears the flags and changes the
// animation, the second sets the speed to zero.
TEST_F(Movement, ReleaseFiresStayAndStopsTheCharacterOnTheNextFrame) {
    standAt(0);
    steer(1, 0);
    h.seconds(0.5);
    ASSERT_GT(rb->velocity().x, 7.0f);
    steer(0, 0);
    h.frames(1);
    EXPECT_FALSE(s->move);
    EXPECT_EQ(flagOf(*s), Dir::None);
    EXPECT_EQ(anim->currentState(), "idle");
    EXPECT_GT(rb->velocity().x, 7.0f) << "the release frame keeps its speed";
    h.frames(1);
    EXPECT_EQ(rb->velocity().x, 0.0f);
    EXPECT_EQ(rb->velocity().y, 0.0f);
}

TEST_F(Movement, ReleasedCharacterKeepsAJumpOnlyUntilTheNextFrame) {
    standAt(0);
    float y0 = player->position().y;
    // Sets the contact by hand, so the jump does not depend on what the physics found while the
    // character settled.
    s->colGround = true;
    s->Jump();
    EXPECT_FLOAT_EQ(rb->velocity().y, 12.0f);
    h.frames(1);
    EXPECT_EQ(rb->velocity().y, 0.0f);
    h.frames(30);
    EXPECT_LT(player->position().y - y0, 0.3f);
}

TEST_F(Movement, WorldBoundsHoldTheCharacter) {
    struct Case {
        float x, y;
        float ex, ey;
    };
    // The limits are 22 to either side and 25 upwards. The row at exactly 22 must stay put, and
    // the one at 30, 26 is corrected on both axes.
    const Case cases[] = {
        {30, 10, 22, 10}, {-30, 10, -22, 10}, {22, 10, 22, 10},
        {0, 26, 0, 25},   {30, 26, 22, 25},   {-5, -40, -5, -40},  // no lower bound
    };
    for (const Case& c : cases) {
        // Starts at a depth of 0.5 so that a correction leaves a trace: a character moved back by
        // the bounds ends at depth 0.
        player->setPosition(engine::Vec3{c.x, c.y, 0.5f});
        rb->setVelocity({0, 0});
        h.frames(1);
        engine::Vec3 p = player->position();
        EXPECT_FLOAT_EQ(p.x, c.ex) << c.x << ", " << c.y;
        // One physics step of hovering may sink it a hair before the frame's bound check.
        EXPECT_NEAR(p.y, c.ey, 0.02f) << c.x << ", " << c.y;
        if (c.ey == 25) {
            EXPECT_FLOAT_EQ(p.y, 25.0f);
        }
        if (c.ex != c.x || c.ey != c.y) {
            EXPECT_EQ(p.z, 0.0f) << c.x << ", " << c.y;
        }
    }
}

// Right gives a positive x scale and left a negative one. The name changes the width, 0.55 for
// "stick" and 1.1 for "hero", but not the height.
TEST_F(Movement, FacingScaleFollowsTheObjectName) {
    struct Case {
        const char* name;
        float facing;
    };
    for (Case c : {Case{"stick", 0.55f}, Case{"hero", 1.1f}}) {
        player->name = c.name;
        steer(1, 0);
        h.frames(1);
        EXPECT_FLOAT_EQ(player->localScale().x, c.facing) << c.name;
        EXPECT_FLOAT_EQ(player->localScale().y, 0.55f) << c.name << ": height kept";
        steer(-1, 0);
        h.frames(1);
        EXPECT_FLOAT_EQ(player->localScale().x, -c.facing) << c.name;
        steer(0, 1);  // flying keeps the facing
        h.frames(1);
        EXPECT_FLOAT_EQ(player->localScale().x, -c.facing) << c.name;
        steer(0, 0);
        h.frames(2);
    }
}

TEST_F(Movement, SpeedIsCappedAlongTheDrivenAxis) {
    // The cap is checked before each step's push, so the speed seen between steps is at most
    // the cap plus one step of force (and of gravity, flying down).
    const float push = game::stick::kForce / rb->body()->GetMass() * engine::Physics::kStep;
    // Gravity points down, so the minus sign turns it into a positive gain of speed per step.
    const float fall = -h.scene().physics().gravity().y * rb->gravityScale * engine::Physics::kStep;
    struct Case {
        float h, v;
    };
    for (Case c : {Case{1, 0}, Case{-1, 0}, Case{0, 1}, Case{0, -1}}) {
        player->setPosition(engine::Vec3{0, 15, 0});
        rb->setVelocity({0, 0});
        steer(c.h, c.v);
        float top = 0;
        for (int i = 0; i < 60; ++i) {
            h.frames(1);
            engine::Vec2 vel = rb->velocity();
            // Flips the sign for left and down, so one upper limit serves all four directions: a
            // velocity of -8 with the stick at -1 counts as 8.
            float along = c.h != 0 ? vel.x * c.h : vel.y * c.v;
            top = std::max(top, along);
            float slack = push + (c.v < 0 ? fall : 0.0f) + 1e-3f;
            ASSERT_LE(along, game::stick::kSpeedCap + slack) << c.h << ", " << c.v;
        }
        // The cap must also be reached, otherwise a character that hardly moves would pass the
        // limit above.
        EXPECT_GE(top, game::stick::kSpeedCap) << c.h << ", " << c.v;
        steer(0, 0);
        h.frames(2);
    }
}

// One step brings 20 down to the cap and may add that step's push, hence a range instead of an
// exact value.
TEST_F(Movement, ACapResetsAFasterSpeedAtTheNextStep) {
    player->setPosition(engine::Vec3{0, 15, 0});
    steer(1, 0);
    h.frames(5);
    rb->setVelocity({20, 0});
    h.frames(1);
    EXPECT_LT(rb->velocity().x, 10.0f);
    EXPECT_GE(rb->velocity().x, 8.0f);
}

TEST_F(Movement, RunningLeavesTheVerticalSpeedToGravity) {
    player->setPosition(engine::Vec3{0, 15, 0});
    steer(1, 0);
    h.seconds(0.5);
    EXPECT_LT(rb->velocity().y, -5.0f) << "running through the air falls";
}

TEST_F(Movement, JumpNeedsGroundAndKeepsTheHorizontalSpeed) {
    struct Case {
        bool ground;
        bool right;
        bool up;
    };
    for (Case c : {Case{false, true, false}, Case{true, true, false}, Case{true, false, true}}) {
        player->setPosition(engine::Vec3{0, 15, 0});
        // The frame runs before the flags are written, because a frame with a centred joystick
        // would clear them before Jump() is called.
        h.frames(1);
        s->colGround = c.ground;
        s->right = c.right;
        s->up = c.up;
        s->move = true;
        rb->setVelocity({3.5f, -2.0f});
        s->Jump();
        if (!c.ground) {
            EXPECT_FLOAT_EQ(rb->velocity().x, 3.5f);
            EXPECT_FLOAT_EQ(rb->velocity().y, -2.0f);
            EXPECT_TRUE(s->right);
        } else {
            EXPECT_FLOAT_EQ(rb->velocity().x, 3.5f);
            EXPECT_FLOAT_EQ(rb->velocity().y, 12.0f);
            EXPECT_FALSE(s->right);
            EXPECT_FALSE(s->left);
            EXPECT_EQ(s->up, c.up) << "flying flags stay";
        }
        EXPECT_TRUE(s->move);
        s->right = s->up = s->move = false;
    }
}

TEST_F(Movement, SpaceAndTheGamepadButtonJump) {
    standAt(0);
    steer(1, 0);
    h.frames(10);
    ASSERT_TRUE(s->colGround);
    bool space = false, pad = false;
    auto harnessHook = h.engine().inputHook;
    // Wraps the harness's hook instead of replacing it, so the scripted axes keep working. Space
    // and the button are captured by reference: changing the locals is enough to press or release
    // them in the next frame.
    h.engine().inputHook = [&](engine::InputFrame& f) {
        harnessHook(f);
        f.keysPressed[static_cast<int>(engine::Key::Space)] = space;
        f.keys[static_cast<int>(engine::Key::Space)] = space;
        f.pad.connected = true;
        f.pad.buttons[static_cast<int>(engine::PadButton::A)] = pad;
    };
    space = true;
    h.frames(1);
    space = false;
    EXPECT_FLOAT_EQ(rb->velocity().y, 12.0f) << "Space";

    standAt(0);
    h.frames(10);
    ASSERT_TRUE(s->colGround);
    pad = true;
    h.frames(1);
    EXPECT_FLOAT_EQ(rb->velocity().y, 12.0f) << "gamepad A";
    // Held down, the button jumps once: back on the ground it does nothing more.
    standAt(0);
    // The button has been down through the landing as well, so a jump that repeated while held
    // would show here as upward speed.
    h.frames(10);
    ASSERT_TRUE(s->colGround);
    EXPECT_LT(rb->velocity().y, 1.0f);
    pad = false;
    // A frame with the button up is needed for the next one to count as a new press.
    h.frames(1);
    pad = true;
    h.frames(1);
    EXPECT_FLOAT_EQ(rb->velocity().y, 12.0f) << "pressed again";
    h.engine().inputHook = harnessHook;
}

// The flag is switched by hand in mid-air, with no ladder in the scene. While it is set the speed
// is exactly the climbing speed, although flying had already gone beyond 7.
TEST_F(Movement, PushingUpOnALadderClimbsAtClimbingSpeed) {
    player->setPosition(engine::Vec3{0, 10, 0});
    steer(0, 1);
    h.seconds(0.5);
    ASSERT_GT(rb->velocity().y, 7.0f) << "flying up";
    s->penjanje = true;
    for (int i = 0; i < 20; ++i) {
        h.frames(1);
        EXPECT_FLOAT_EQ(rb->velocity().y, game::stick::kClimbSpeed) << i;
    }
    s->penjanje = false;
    h.seconds(0.5);
    EXPECT_GT(rb->velocity().y, 7.0f) << "off the ladder it flies again";
}

TEST_F(Movement, FlyingShowsTheFlyingPose) {
    steer(0, 1);
    h.frames(2);
    EXPECT_EQ(anim->currentState(), "fly");
    steer(1, 0);
    h.frames(2);
    EXPECT_EQ(anim->currentState(), "run");
    steer(0, -1);
    h.frames(2);
    EXPECT_EQ(anim->currentState(), "fly");
    steer(0, 0);
    h.frames(2);
    EXPECT_EQ(anim->currentState(), "idle");
    // The same downward push that showed "fly" in the air must leave the pose at "idle" once the
    // character stands.
    standAt(0);
    steer(0, -1);
    h.frames(5);
    EXPECT_TRUE(s->down);
    EXPECT_EQ(anim->currentState(), "idle") << "pushing down on the ground";
}

TEST_F(Movement, RunningOnTheGroundPlaysTheStepsUntilReleased) {
    standAt(0);
    ASSERT_GE(s->aSource.size(), 2u);
    engine::AudioSource& steps = *s->aSource[0];
    steer(1, 0);
    h.frames(5);
    EXPECT_TRUE(steps.isPlaying());
    EXPECT_TRUE(steps.loop);
    steer(0, 0);
    h.frames(1);
    // Looping ends at the release but the sound is not cut off; the two seconds that follow give
    // the current play time to run out.
    EXPECT_FALSE(steps.loop) << "the release lets the current play end";
    h.seconds(2.0);
    EXPECT_FALSE(steps.isPlaying());
}

TEST_F(Movement, StepsStaySilentWithTheSoundOff) {
    d->globalSound = false;
    standAt(0);
    steer(1, 0);
    h.frames(10);
    EXPECT_FALSE(s->aSource[0]->isPlaying());
}

TEST(MovementStart, CharacterStartsAliveAndIdle) {
    testing_support::GameHarness h(3);
    h.load("Staza1");
    h.frames(1);
    auto* s = game::display::of(h.scene())->player->getComponent<game::stick>();
    EXPECT_TRUE(s->live);
    EXPECT_FALSE(s->sleep);
    EXPECT_FALSE(s->attack);
    EXPECT_FALSE(s->udaren);
    EXPECT_FALSE(s->move);
    EXPECT_FLOAT_EQ(s->health, 100.0f);
    EXPECT_FLOAT_EQ(s->healthMax, 100.0f);
    ASSERT_EQ(s->aSource.size(), 2u);
    EXPECT_TRUE(s->aSource[0]->loop) << "index 0 is the running sound";
    EXPECT_NE(s->anim, nullptr);
    EXPECT_EQ(s->anim->currentState(), "idle");
}

namespace player_testing {
namespace {

// Done hides the joystick: a character steered up to that moment stops, as if let go.
class ControlsHidden : public PlayerScene {};

TEST_F(ControlsHidden, AtDoneTheCharacterStopsThoughTheStickWasHeld) {
    h.seconds(4.5);  // the countdown is over and the stick is shown
    standAt(0);
    // Sets the axes directly because steer() would switch the joystick on itself and hide whether
    // the game had shown it.
    h.engine().input.scriptedAxes = engine::Vec2{1, 0};
    h.seconds(0.5);
    ASSERT_TRUE(s->move);
    ASSERT_GT(rb->velocity().x, 1.0f);
    ASSERT_TRUE(h.tap("doneButton"));
    h.frames(3);
    EXPECT_FALSE(s->joy->gameObject().activeInHierarchy());
    // The scripted axes are still at 1 here, so the zero comes from the hidden joystick and not
    // from a change of input.
    EXPECT_EQ(s->joy->Horizontal(), 0.0f);
    EXPECT_FALSE(s->move);
    float x = player->position().x;
    h.frames(30);
    EXPECT_NEAR(player->position().x, x, 0.01f) << "no running on after the challenge";
}

}  // namespace
}  // namespace player_testing
