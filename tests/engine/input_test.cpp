// Touch phases and the primary touch, built from raw frames.
#include "engine/input.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

namespace enginetest {
namespace {

using engine::Input;
using engine::InputFrame;
using engine::RawTouch;
using engine::TouchPhase;
using engine::Vec2;

// Fields other than the touches keep their defaults. An empty list stands for a frame in which no
// finger is reported.
InputFrame frameOf(std::vector<RawTouch> touches) {
    InputFrame f;
    f.touches = std::move(touches);
    return f;
}

struct Step {
    std::vector<RawTouch> raw;
    std::vector<TouchPhase> phases;  // of finger 1, then finger 2, as listed this frame
};

// The name becomes part of the googletest test name, so it must be unique in its suite and made of
// letters, digits and underscores.
struct PhaseCase {
    const char* name;
    std::vector<Step> steps;
};

// googletest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const PhaseCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(TouchPhases, FollowTheRawFrames) {
    // One Input lives through all the steps, because a phase comes from comparing a frame with the
    // one before it. A fresh Input for each step would see every finger as new.
    Input in;
    int n = 0;
    for (const Step& s : GetParam().steps) {
        in.update(frameOf(s.raw));
        std::vector<TouchPhase> got;
        for (const auto& t : in.touches()) got.push_back(t.phase);
        EXPECT_EQ(got, s.phases) << "frame " << n;
        ++n;
    }
}

using P = TouchPhase;

// A raw touch is finger, x, y, down. In the first case x goes from 10 to 20, giving Moved, and the
// same place again gives Stationary. A finger that is missing from a frame ends just as one
// reported up does. A finger first seen already up still gets a full tap: Began in that frame and
// Ended in the next, though nothing is reported then. A finger reported down in the frame after
// its Ended begins anew.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchPhases,
    ::testing::Values(PhaseCase{"hold_move_lift",
                                {{{{1, 10, 10, true}}, {P::Began}},
                                 {{{1, 10, 10, true}}, {P::Stationary}},
                                 {{{1, 20, 10, true}}, {P::Moved}},
                                 {{{1, 20, 10, true}}, {P::Stationary}},
                                 {{{1, 20, 10, false}}, {P::Ended}},
                                 {{}, {}}}},
                      PhaseCase{"finger_no_longer_reported",
                                {{{{1, 10, 10, true}}, {P::Began}}, {{}, {P::Ended}}, {{}, {}}}},
                      PhaseCase{"tap_within_one_frame",
                                {{{{1, 10, 10, false}}, {P::Began}}, {{}, {P::Ended}}, {{}, {}}}},
                      PhaseCase{"down_again_after_lifting",
                                {{{{1, 10, 10, true}}, {P::Began}},
                                 {{{1, 10, 10, false}}, {P::Ended}},
                                 {{{1, 30, 30, true}}, {P::Began}}}},
                      PhaseCase{
                          "two_fingers",
                          {{{{1, 10, 10, true}}, {P::Began}},
                           {{{1, 10, 10, true}, {2, 50, 50, true}}, {P::Stationary, P::Began}},
                           {{{1, 12, 10, true}, {2, 50, 50, false}}, {P::Moved, P::Ended}},
                           {{{1, 12, 10, true}}, {P::Stationary}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Input, StartPositionStaysWhereTheTouchBegan) {
    Input in;
    in.update(frameOf({{3, 5, 6, true}}));
    // The second frame moves the finger from 5,6 to 50,60. The start must stay at 5,6, since the
    // distance between the two is what tells a drag from a tap.
    in.update(frameOf({{3, 50, 60, true}}));
    const auto* t = in.touch(3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->startPosition, (Vec2{5, 6}));
    EXPECT_EQ(t->position, (Vec2{50, 60}));
    EXPECT_EQ(t->fingerId, 3);
}

// Finger 7 is down first and stays primary whatever the listing order. It also has the lower id,
// so this test alone does not tell age from id; the next one does.
TEST(Input, ThePrimaryTouchIsTheOldestFingerDown) {
    Input in;
    EXPECT_EQ(in.primary(), nullptr);
    EXPECT_FALSE(in.pointerHeld());
    in.update(frameOf({{7, 10, 10, true}}));
    in.update(frameOf({{7, 10, 10, true}, {8, 90, 90, true}}));
    ASSERT_NE(in.primary(), nullptr);
    EXPECT_EQ(in.primary()->fingerId, 7);
    EXPECT_EQ(in.pointerPosition(), (Vec2{10, 10}));
    EXPECT_TRUE(in.pointerHeld());
    // Listing order does not matter.
    in.update(frameOf({{8, 91, 90, true}, {7, 11, 10, true}}));
    EXPECT_EQ(in.primary()->fingerId, 7);
    // The first finger lifts: it is still the pointer in the frame it ends, then the other one is.
    in.update(frameOf({{7, 11, 10, false}, {8, 92, 90, true}}));
    EXPECT_EQ(in.primary()->fingerId, 7);
    EXPECT_FALSE(in.pointerHeld());
    in.update(frameOf({{8, 93, 90, true}}));
    EXPECT_EQ(in.primary()->fingerId, 8);
    EXPECT_EQ(in.pointerPosition(), (Vec2{93, 90}));
    EXPECT_TRUE(in.pointerHeld());
}

TEST(Input, AFingerThatComesBackIsNewerThanOneThatStayed) {
    Input in;
    in.update(frameOf({{1, 10, 10, true}}));
    in.update(frameOf({{1, 10, 10, true}, {2, 90, 90, true}}));
    // Finger 1 ends in this frame and lands again in the next. Its new touch is younger than
    // finger 2's, so finger 2 becomes primary although its id is higher.
    in.update(frameOf({{1, 10, 10, false}, {2, 90, 90, true}}));
    in.update(frameOf({{1, 20, 20, true}, {2, 90, 90, true}}));
    ASSERT_NE(in.primary(), nullptr);
    EXPECT_EQ(in.primary()->fingerId, 2);
    EXPECT_EQ(in.pointerPosition(), (Vec2{90, 90}));
}

TEST(Input, PointerKeepsItsLastPositionWhenNothingIsDown) {
    Input in;
    // A tap that is already up when first seen: it begins in this frame, ends in the second and is
    // gone in the third, yet the pointer still reads 40,30. Finger id 0 is an ordinary id here.
    in.update(frameOf({{0, 40, 30, false}}));
    in.update(frameOf({}));
    in.update(frameOf({}));
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.pointerPosition(), (Vec2{40, 30}));
}

// Fingers first..last, all down or all lifting this frame.
std::vector<RawTouch> fingers(std::int64_t first, std::int64_t last, bool down = true) {
    std::vector<RawTouch> out;
    // Both ends are included, and x is ten times the id, so fingers stand apart: finger 3 is at
    // 30,10. With down false the same places are reported as lifting.
    for (auto id = first; id <= last; ++id) out.push_back({id, 10.0f * id, 10, down});
    return out;
}

// Joins two lists in order, the left one first. The order matters to the case that lists new
// fingers ahead of those already down.
template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct CapStep {
    std::vector<RawTouch> raw;
    std::vector<std::int64_t> tracked;  // the touches listed this frame, by finger
};

struct CapCase {
    const char* name;
    std::vector<CapStep> steps;
};

void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::int64_t> ids(std::int64_t first, std::int64_t last) {
    std::vector<std::int64_t> out;
    for (auto id = first; id <= last; ++id) out.push_back(id);
    return out;
}

class TouchCap : public ::testing::TestWithParam<CapCase> {};

// A screen takes ten fingers at a time; an eleventh is ignored for as long as it stays down.
TEST_P(TouchCap, TenFingersAtATime) {
    Input in;
    int n = 0;
    for (const CapStep& s : GetParam().steps) {
        in.update(frameOf(s.raw));
        std::vector<std::int64_t> got;
        for (const auto& t : in.touches()) got.push_back(t.fingerId);
        // Sorted because the cases write the expected ids in ascending order; which order the
        // touches are listed in is not checked here.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, s.tracked) << "frame " << n;
        ++n;
    }
}

// Ten places are shared out as fingers land, and holding one outranks being listed early. An
// ignored finger has to be remembered: otherwise finger 11 lifting would look like a tap within
// one frame, and it would take the place finger 1 frees, which goes to newcomer 12 instead. In the
// last case the ten lifting fingers are still listed as they end but no longer fill places, so ten
// more can land and twenty touches are listed in that one frame.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchCap,
    ::testing::Values(
        CapCase{"twelve_at_once", {{fingers(1, 12), ids(1, 10)}, {fingers(1, 12), ids(1, 10)}}},
        CapCase{"an_ignored_finger_lifting_is_no_tap",
                {{fingers(1, 11), ids(1, 10)},
                 {fingers(1, 10) + fingers(11, 11, false), ids(1, 10)},
                 {fingers(1, 10), ids(1, 10)}}},
        CapCase{"an_ignored_finger_stays_ignored_when_a_place_frees",
                {{fingers(1, 11), ids(1, 10)},
                 {fingers(1, 1, false) + fingers(2, 11), ids(1, 10)},
                 {fingers(2, 11), ids(2, 10)},
                 {fingers(2, 12), ids(2, 10) + std::vector<std::int64_t>{12}}}},
        CapCase{"fingers_down_keep_their_place_when_new_ones_are_listed_first",
                {{fingers(1, 10), ids(1, 10)}, {fingers(11, 12) + fingers(1, 10), ids(1, 10)}}},
        CapCase{"ten_lift_and_ten_land_in_one_frame",
                {{fingers(1, 10), ids(1, 10)},
                 {fingers(1, 10, false) + fingers(11, 20), ids(1, 20)},
                 {fingers(11, 20), ids(11, 20)}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AxesCase {
    const char* name;
    std::vector<engine::Key> held;
    float padX;
    float padY;
    Vec2 expected;
    // Last and with a default, so that cases without the directional pad can leave it out.
    std::vector<engine::PadButton> dpad = {};
};

void PrintTo(const AxesCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyAxes : public ::testing::TestWithParam<AxesCase> {};

TEST_P(KeyAxes, KeysAndStickShareTheAxes) {
    const AxesCase& c = GetParam();
    InputFrame f;
    for (auto k : c.held) f.keys[static_cast<int>(k)] = true;
    // An unplugged pad reads as zero, so without this the stick and directional pad cases would
    // see nothing but the keys.
    f.pad.connected = true;
    f.pad.axes[static_cast<int>(engine::PadAxis::LeftX)] = c.padX;
    f.pad.axes[static_cast<int>(engine::PadAxis::LeftY)] = c.padY;
    for (auto b : c.dpad) f.pad.buttons[static_cast<int>(b)] = true;
    Input in;
    in.update(f);
    EXPECT_EQ(in.keyAxes(), c.expected);
}

using engine::Key;

INSTANTIATE_TEST_SUITE_P(
    Input, KeyAxes,
    ::testing::Values(
        AxesCase{"none", {}, 0, 0, {0, 0}},
        AxesCase{"left_up", {Key::Left, Key::Up}, 0, 0, {-1, 1}},
        AxesCase{"opposites_cancel", {Key::Left, Key::Right}, 0, 0, {0, 0}},
        AxesCase{"stick", {}, 0.5f, -0.25f, {0.5f, -0.25f}},
        AxesCase{"clamped", {Key::Right, Key::Down}, 0.8f, -0.8f, {1, -1}},
        AxesCase{
            "dpad_left_up", {}, 0, 0, {-1, 1}, {engine::PadButton::Left, engine::PadButton::Up}},
        AxesCase{"dpad_against_stick",
                 {},
                 0.5f,
                 0,
                 {-0.5f, -1},
                 {engine::PadButton::Left, engine::PadButton::Down}}),
    [](const auto& info) { return std::string(info.param.name); });

using engine::PadAxis;
using engine::PadButton;

// Builds a pad reading from the buttons held and the axes pushed. With connected false the values
// are still filled in, which is how a test imitates stale readings from an unplugged pad.
InputFrame padFrame(std::vector<PadButton> held = {},
                    std::vector<std::pair<PadAxis, float>> axes = {}, bool connected = true) {
    InputFrame f;
    f.pad.connected = connected;
    for (auto b : held) f.pad.buttons[static_cast<int>(b)] = true;
    for (auto [a, v] : axes) f.pad.axes[static_cast<int>(a)] = v;
    return f;
}

TEST(InputPad, APressIsTheFrameAButtonGoesDownHoldingIsNoNewPress) {
    Input in;
    // A frame with nothing held comes first, so the next one holds a real change from up to down.
    in.update(padFrame());
    in.update(padFrame({PadButton::X, PadButton::Down}));
    EXPECT_TRUE(in.padPressed(PadButton::X));
    EXPECT_TRUE(in.padPressed(PadButton::Down));
    EXPECT_FALSE(in.padPressed(PadButton::A));
    in.update(padFrame({PadButton::X, PadButton::Down}));
    EXPECT_TRUE(in.padHeld(PadButton::X));
    EXPECT_FALSE(in.padPressed(PadButton::X)) << "held, not pressed again";
    // X goes up for one frame while Down stays held, so the frame after must report a press for X
    // and none for Down: each button is compared with its own past.
    in.update(padFrame({PadButton::Down}));
    in.update(padFrame({PadButton::X, PadButton::Down}));
    EXPECT_TRUE(in.padPressed(PadButton::X)) << "let go and pressed again";
    EXPECT_FALSE(in.padPressed(PadButton::Down));
}

TEST(InputPad, UnpluggedEverythingReadsUpAndZeroWhateverTheFrameCarried) {
    Input in;
    in.update(padFrame({PadButton::A, PadButton::Right},
                       {{PadAxis::LeftX, 1}, {PadAxis::RightY, -1}, {PadAxis::RT, 1}}));
    ASSERT_TRUE(in.padInUse());
    // LeftX at 1 and the right pad button add up to 2, which is held to 1.
    ASSERT_EQ(in.keyAxes(), (Vec2{1, 0}));
    // A backend that forgot to clear its last reading still sends nothing once unplugged.
    in.update(padFrame({PadButton::A, PadButton::Right},
                       {{PadAxis::LeftX, 1}, {PadAxis::RightY, -1}, {PadAxis::RT, 1}}, false));
    EXPECT_FALSE(in.padConnected());
    // Goes through every axis and button up to the Count entries, so one added to the enums later
    // is checked too.
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
        EXPECT_EQ(in.padAxis(static_cast<PadAxis>(a)), 0.0f) << a;
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        EXPECT_FALSE(in.padHeld(static_cast<PadButton>(b))) << b;
    EXPECT_EQ(in.keyAxes(), (Vec2{0, 0}));
    EXPECT_FALSE(in.padInUse());
    // Plugged in again holding A: that is a press (it was up while unplugged).
    in.update(padFrame({PadButton::A}));
    EXPECT_TRUE(in.padPressed(PadButton::A));
}

TEST(InputPad, InUseFromAPressOrAPushUntilAFingerOrTheMouseMoves) {
    struct Step {
        const char* what;
        InputFrame frame;
        bool inUse;
    };
    InputFrame touch = padFrame();
    touch.touches = {{1, 10, 10, true}};
    InputFrame held = padFrame();
    held.touches = {{1, 10, 10, true}};
    InputFrame mouse = padFrame();
    // The mouse appearing over the window counts as a move, even though there is no earlier
    // position to compare with.
    mouse.hover = true;
    mouse.hoverX = 5;
    // Copied from the mouse frame with the same hoverX of 5, so the trigger is the one thing that
    // changes; a resting mouse must not take the input back.
    InputFrame pulled = mouse;  // the mouse resting where it came
    pulled.pad.axes[static_cast<int>(PadAxis::RT)] = 0.9f;
    InputFrame still = mouse;
    InputFrame moved = mouse;
    // From 5 to 6 is a real move, and that alone ends the use of the pad.
    moved.hoverX = 6;
    const Step steps[] = {
        {"plugged in", padFrame(), false},
        {"a stick near its centre", padFrame({}, {{PadAxis::LeftX, 0.3f}}), false},
        {"a trigger touched", padFrame({}, {{PadAxis::LT, 0.4f}}), false},
        {"a stick pushed", padFrame({}, {{PadAxis::RightY, -0.8f}}), true},
        {"a finger down", touch, false},
        {"the finger held", held, false},
        {"a button", padFrame({PadButton::Start}), true},
        {"the mouse comes over the window", mouse, false},
        {"a trigger pulled", pulled, true},
        {"the mouse where it was", still, true},
        {"the mouse moves", moved, false},
    };
    Input in;
    for (const auto& s : steps) {
        in.update(s.frame);
        EXPECT_EQ(in.padInUse(), s.inUse) << s.what;
    }
}

}  // namespace
}  // namespace enginetest
