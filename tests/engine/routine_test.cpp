// Timed routines: waits in game and real time, cancellation, restarts, self-removal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/engine_harness.hpp"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Routine;
using engine::Scene;

enum class WaitMode { Scaled, Realtime, NextFrame };

// Runs one wait, remembering the frame and clocks at which it resumed.
class Waiter : public engine::Behaviour<Waiter> {
  public:
    static constexpr std::string_view kTypeName = "Waiter";
    WaitMode mode = WaitMode::Scaled;
    double seconds = 0;
    // Set just before the wait, as resumed is set just after it, so a test can tell a routine that
    // did not start from one still waiting.
    bool beforeWait = false;
    bool resumed = false;
    std::uint64_t resumedFrame = 0;
    double resumedTime = 0;
    double resumedUnscaled = 0;
    double startedTime = 0;
    double startedUnscaled = 0;
    bool* resumedFlag = nullptr;  // outlives the component

    // Called by the tests between frames instead of from start(), so they choose the moment the
    // wait begins.
    void begin() { startRoutine(run()); }
    Routine run() {
        startedTime = engine().time.time;
        startedUnscaled = engine().time.unscaledTime;
        beforeWait = true;
        // mode picks one of the three waits; the other two conditions are false and are passed
        // without suspending.
        if (mode == WaitMode::Scaled) co_await wait(seconds);
        if (mode == WaitMode::Realtime) co_await waitRealtime(seconds);
        if (mode == WaitMode::NextFrame) co_await nextFrame();
        resumed = true;
        // Lets a test learn of a resumption without touching the component, which may be gone by
        // then.
        if (resumedFlag) *resumedFlag = true;
        resumedFrame = engine().time.frameCount;
        resumedTime = engine().time.time;
        resumedUnscaled = engine().time.unscaledTime;
    }
};

// Restarts a fresh copy of itself at its end, like a repeating timer.
class Ticker : public engine::Behaviour<Ticker> {
  public:
    static constexpr std::string_view kTypeName = "Ticker";
    double period = 0.1;
    std::vector<std::uint64_t> ticks;
    void start() override { startRoutine(tick()); }
    Routine tick() {
        co_await wait(period);
        ticks.push_back(engine().time.frameCount);
        // The new copy runs at once up to its own wait, which is therefore measured from this
        // frame. This copy then ends, so one copy per Ticker remains waiting.
        startRoutine(tick());
    }
};

// A routine that removes (or hides) its own object half-way.
class SelfRemover : public engine::Behaviour<SelfRemover> {
  public:
    static constexpr std::string_view kTypeName = "SelfRemover";
    bool hideInstead = false;
    bool removeBeforeFirstWait = false;
    int* reached = nullptr;  // outlives the component
    void start() override {
        // With removeBeforeFirstWait the object is already gone or hidden when this call returns,
        // so the next line asks to start a routine on an object that can no longer run one.
        startRoutine(run());
        startRoutine(other());
    }
    Routine run() {
        if (!removeBeforeFirstWait) co_await wait(0.05);
        // Counts to 1 before the removal and to 2 after it, so 2 is the expected total in every
        // case.
        ++*reached;
        if (hideInstead)
            gameObject().setActive(false);
        else
            scene().destroy(gameObject());
        ++*reached;  // the rest of this step still runs
        co_await wait(0.05);
        ++*reached;  // never
    }
    Routine other() {
        // Longer than the 0.05 s after which run() removes the object, so this wait is still
        // pending at that moment. Adding 100 would make a wrong resumption stand out from the
        // steps of run().
        co_await wait(0.2);
        *reached += 100;  // never: the object went away first
    }
};

struct WaitCase {
    const char* name;
    WaitMode mode;
    double seconds;
    float timeScale;
    int frame;  // the frame that resumes it, counted from the start: 1 = the next frame
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class WaitTiming : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTiming, ResumesOnTheFirstFrameWhoseClockPassedTheEnd) {
    const WaitCase& c = GetParam();
    EngineHarness h;
    Waiter* w = nullptr;
    h.load([&](Scene& s) {
        w = &s.create("W").addComponent<Waiter>();
        w->mode = c.mode;
        w->seconds = c.seconds;
    });
    h.engine.time.timeScale = c.timeScale;
    h.frames(3);  // start away from zero
    w->begin();
    EXPECT_TRUE(w->beforeWait) << "a routine runs at once up to its first wait";
    EXPECT_FALSE(w->resumed);
    // The bound turns a wait that does not end into a failure instead of a hang; the longest case
    // needs 60 frames.
    for (int i = 0; i < 400 && !w->resumed; ++i) h.frames(1);
    ASSERT_TRUE(w->resumed);
    // Started between frames 3 and 4: the k-th frame after it has frameCount 3 + k - 1.
    EXPECT_EQ(w->resumedFrame, static_cast<std::uint64_t>(3 + c.frame - 1));
    // Cases that resume on the first frame are left out because a zero wait has already reached
    // its end when it starts, so the check on the frame before could not hold.
    if (c.mode == WaitMode::Scaled && c.frame > 1) {
        // The small tolerance absorbs rounding: six steps of a sixtieth of a second may add up to
        // slightly less than 0.1.
        EXPECT_GE(w->resumedTime + 1e-9, w->startedTime + c.seconds);
        // The loop stops on the resuming frame, so deltaTime is still the step that led to it.
        EXPECT_LT(w->resumedTime - h.engine.time.deltaTime, w->startedTime + c.seconds)
            << "the frame before had not reached it";
    }
    if (c.mode == WaitMode::Realtime && c.frame > 1) {
        // The same two bounds on the unscaled clock, which advances by kFrame whatever the time
        // scale is.
        EXPECT_GE(w->resumedUnscaled + 1e-9, w->startedUnscaled + c.seconds);
        EXPECT_LT(w->resumedUnscaled - kFrame, w->startedUnscaled + c.seconds);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routines, WaitTiming,
    ::testing::Values(WaitCase{"tenth", WaitMode::Scaled, 0.1, 1, 6},
                      WaitCase{"half", WaitMode::Scaled, 0.5, 1, 30},
                      WaitCase{"second", WaitMode::Scaled, 1.0, 1, 60},
                      WaitCase{"between_frames", WaitMode::Scaled, 0.11, 1, 7},
                      WaitCase{"shorter_than_a_frame", WaitMode::Scaled, 0.001, 1, 1},
                      WaitCase{"zero", WaitMode::Scaled, 0, 1, 1},
                      WaitCase{"half_speed", WaitMode::Scaled, 0.5, 0.5f, 60},
                      WaitCase{"double_speed", WaitMode::Scaled, 1.0, 2, 30},
                      WaitCase{"realtime", WaitMode::Realtime, 0.5, 1, 30},
                      WaitCase{"realtime_at_scale_zero", WaitMode::Realtime, 0.5, 0, 30},
                      WaitCase{"realtime_at_half_speed", WaitMode::Realtime, 0.25, 0.5f, 15},
                      WaitCase{"next_frame", WaitMode::NextFrame, 0, 1, 1},
                      WaitCase{"next_frame_at_scale_zero", WaitMode::NextFrame, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Routines, TimeScaleZeroFreezesScaledWaits) {
    EngineHarness h;
    Waiter* w = nullptr;
    h.load([&](Scene& s) {
        w = &s.create("W").addComponent<Waiter>();
        // Six frames at normal speed. Three pass before the clock stops, the 120 at scale zero add
        // nothing, and after the restart two more are not enough while the third completes it.
        w->seconds = 0.1;
    });
    w->begin();
    h.frames(3);
    h.engine.time.timeScale = 0;
    h.frames(120);
    EXPECT_FALSE(w->resumed);
    h.engine.time.timeScale = 1;
    h.frames(2);
    EXPECT_FALSE(w->resumed);
    h.frames(1);
    EXPECT_TRUE(w->resumed);
}

TEST(Routines, RestartingAFreshCopyKeepsThePeriod) {
    EngineHarness h;
    Ticker* t = nullptr;
    h.load([&](Scene& s) { t = &s.create("T").addComponent<Ticker>(); });
    // Ten periods of six frames and one frame more, so the tenth tick is well past and the
    // eleventh, due in frame 66, is not.
    h.frames(61);
    // Started at load (time 0): ticks at 0.1 s, 0.2 s, ... which are frames 6, 12, ... (frameCount
    // 5, 11, ...).
    ASSERT_EQ(t->ticks.size(), 10u);
    for (std::size_t i = 0; i < t->ticks.size(); ++i)
        EXPECT_EQ(t->ticks[i], 6 * (i + 1) - 1) << "tick " << i;
    EXPECT_EQ(h.scene().routineCount(), 1u) << "the finished copy is gone";
}

TEST(Routines, RestartingAtAQuarterSecondOverALongRun) {
    EngineHarness h;
    Ticker* t = nullptr;
    h.load([&](Scene& s) {
        t = &s.create("T").addComponent<Ticker>();
        t->period = 0.25;
    });
    // 1800 frames at 15 per period give 120 ticks. Rounding that built up over the restarts would
    // show as a gap of 14 or 16 frames.
    h.frames(60 * 30);
    ASSERT_EQ(t->ticks.size(), 120u);
    for (std::size_t i = 1; i < t->ticks.size(); ++i)
        EXPECT_EQ(t->ticks[i] - t->ticks[i - 1], 15u) << "tick " << i;
}

class RoutineEnd : public ::testing::Test {
  protected:
    EngineHarness h;
    GameObject* obj = nullptr;
    Waiter* w = nullptr;
    bool resumed = false;
    void SetUp() override {
        h.load([&](Scene& s) {
            obj = &s.create("W");
            w = &obj->addComponent<Waiter>();
            w->seconds = 0.1;
            w->resumedFlag = &resumed;
        });
        // Two of the six frames of the wait pass here, so each test below interrupts a routine
        // that is still waiting.
        w->begin();
        h.frames(2);
        // Without a live routine the tests below would pass without proving anything.
        ASSERT_EQ(h.scene().routineCount(), 1u);
    }
};

TEST_F(RoutineEnd, RemovalEndsRoutines) {
    h.scene().destroy(*obj);
    // The routine is gone at once, before another frame runs.
    EXPECT_EQ(h.scene().routineCount(), 0u);
    h.frames(30);
    // Read from the fixture's own flag, as the component went with its object.
    EXPECT_FALSE(resumed);
}

// The pause is shorter than the rest of the wait, and 30 frames follow it, so a wait that was
// merely suspended would be seen to resume.
TEST_F(RoutineEnd, DeactivationEndsRoutinesEvenAfterReactivation) {
    obj->setActive(false);
    h.frames(2);
    obj->setActive(true);
    h.frames(30);
    EXPECT_FALSE(w->resumed);
    EXPECT_EQ(h.scene().routineCount(), 0u);
}

TEST_F(RoutineEnd, DeactivatingAParentEndsTheChildsRoutines) {
    GameObject& parent = h.scene().create("Parent");
    obj->setParent(&parent);
    // No frame runs between the two calls, so the routine has to end during the deactivation
    // itself; a check made once per frame would miss it.
    parent.setActive(false);
    parent.setActive(true);
    h.frames(30);
    EXPECT_FALSE(w->resumed);
}

TEST_F(RoutineEnd, StopRoutinesEndsThem) {
    w->stopRoutines();
    h.frames(30);
    EXPECT_FALSE(w->resumed);
    EXPECT_EQ(h.scene().routineCount(), 0u);
}

TEST_F(RoutineEnd, AnInactiveObjectCannotStartOne) {
    obj->setActive(false);
    Waiter& other = obj->addComponent<Waiter>();
    // Had the routine been started, a zero wait would have ended in the first of the five frames
    // below.
    other.seconds = 0;
    other.begin();
    obj->setActive(true);
    h.frames(5);
    EXPECT_FALSE(other.resumed);
}

struct SelfCase {
    const char* name;
    bool hide;
    bool beforeFirstWait;
    int reached;
};

void PrintTo(const SelfCase& c, std::ostream* os) {
    *os << c.name;
}

class SelfRemoval : public ::testing::TestWithParam<SelfCase> {};

TEST_P(SelfRemoval, IsSafeAndEndsEveryRoutineOfTheObject) {
    const SelfCase& c = GetParam();
    EngineHarness h;
    GameObject* obj = nullptr;
    int reached = 0;
    h.load([&](Scene& s) {
        obj = &s.create("Self");
        auto* r = &obj->addComponent<SelfRemover>();
        r->reached = &reached;
        r->hideInstead = c.hide;
        r->removeBeforeFirstWait = c.beforeFirstWait;
        // Its routine shares the scene with the one that removes itself, so its ticks show that
        // removal in mid-step does not disturb others.
        s.create("Bystander").addComponent<Ticker>();
    });
    h.frames(30);
    EXPECT_EQ(h.scene().routineCount(), 1u) << "only the bystander's ticker is left";
    if (c.hide) {
        EXPECT_FALSE(obj->activeSelf());
        // Showing the object again must neither revive the old routines nor run start() a second
        // time; either would raise reached above 2.
        obj->setActive(true);
        h.frames(30);
    } else {
        EXPECT_TRUE(obj->destroyed());
        EXPECT_EQ(h.scene().find("Self"), nullptr);
    }
    EXPECT_EQ(reached, c.reached);
    // One tick every six frames: 30 frames give 5, and the second 30 run in the hidden cases bring
    // it to 10.
    EXPECT_EQ(h.scene().find("Bystander")->getComponent<Ticker>()->ticks.size(), c.hide ? 10u : 5u);
}

INSTANTIATE_TEST_SUITE_P(Routines, SelfRemoval,
                         ::testing::Values(SelfCase{"destroy", false, false, 2},
                                           SelfCase{"destroy_before_first_wait", false, true, 2},
                                           SelfCase{"deactivate", true, false, 2},
                                           SelfCase{"deactivate_before_first_wait", true, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Where a routine starts decides its first eligible frame: a wait never ends in the frame it
// began, and a routine begun at scene load (before the first frame) may end in the first frame.
class StartsInHook : public engine::Behaviour<StartsInHook> {
  public:
    static constexpr std::string_view kTypeName = "StartsInHook";
    bool inStart = true;
    bool nextFrameMode = false;
    double seconds = 0;
    // Stays -1 when the routine does not resume; signed so that this cannot be mistaken for a
    // frame number.
    std::int64_t resumedFrame = -1;
    bool begun = false;
    void start() override {
        if (inStart) begin();
    }
    void update() override {
        // update() runs every frame, so without begun a new routine would start each time and
        // overwrite resumedFrame.
        if (!inStart && !begun) begin();
    }
    void begin() {
        begun = true;
        startRoutine(run());
    }
    Routine run() {
        if (nextFrameMode)
            co_await nextFrame();
        else
            co_await wait(seconds);
        resumedFrame = static_cast<std::int64_t>(engine().time.frameCount);
    }
};

struct HookCase {
    const char* name;
    bool inStart;
    bool nextFrameMode;
    double seconds;
    std::int64_t frame;  // frameCount when it resumes; the first frame is 0
};

void PrintTo(const HookCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineStartPlace : public ::testing::TestWithParam<HookCase> {};

TEST_P(RoutineStartPlace, FirstEligibleFrame) {
    const HookCase& c = GetParam();
    EngineHarness h;
    StartsInHook* r = nullptr;
    h.load([&](Scene& s) {
        r = &s.create("R").addComponent<StartsInHook>();
        r->inStart = c.inStart;
        r->nextFrameMode = c.nextFrameMode;
        r->seconds = c.seconds;
    });
    // More than enough, as the slowest case resumes in the third frame.
    h.frames(10);
    EXPECT_EQ(r->resumedFrame, c.frame);
}

// One frame is about 0.0167 s, so 0.01 s fits into one and 0.03 s needs two. Begun at load, these
// end in frames 0 and 1. Begun in the update of frame 0, they are counted from that frame and end
// in frames 1 and 2; even a zero wait moves on to frame 1.
INSTANTIATE_TEST_SUITE_P(Routines, RoutineStartPlace,
                         ::testing::Values(HookCase{"load_next_frame", true, true, 0, 0},
                                           HookCase{"load_short_wait", true, false, 0.01, 0},
                                           HookCase{"load_two_frames", true, false, 0.03, 1},
                                           HookCase{"update_next_frame", false, true, 0, 1},
                                           HookCase{"update_zero_wait", false, false, 0, 1},
                                           HookCase{"update_short_wait", false, false, 0.01, 1},
                                           HookCase{"update_two_frames", false, false, 0.03, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest
