// Scene loading by name and index, and the frame's order of steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_harness.hpp"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Routine;
using engine::Scene;

// Logs each step of the frame it takes part in.
class StepLogger : public engine::Behaviour<StepLogger> {
  public:
    static constexpr std::string_view kTypeName = "StepLogger";
    // Not owned, and every step uses it without a null check. The tests set it after
    // addComponent() returns, which works because start() comes later than that.
    Log* log = nullptr;
    bool routineStarted = false;
    void start() override {
        log->push_back("start");
        startRoutine(everyFrame());
    }
    void fixedUpdate() override { log->push_back("fixed"); }
    void update() override { log->push_back("update"); }
    // Waits before it logs, so starting the routine adds no entry by itself. The first "routine"
    // comes when a later step resumes it.
    Routine everyFrame() {
        for (;;) {
            co_await nextFrame();
            log->push_back("routine");
        }
    }
};

TEST(SceneLoad, ReplacesEveryObjectAtTheEndOfTheFrameAndKeepsSettings) {
    EngineHarness h;
    Log log;
    bool oldFreed = false;
    Probe* loader = nullptr;
    // Registering does not build the scene; the callback runs when the scene is loaded. Indexes
    // follow the order of registration, so Menu is 0 and Game is 1.
    h.engine.registerScene("Menu", [&](Scene& s) {
        loader = &s.create("MenuThing").addComponent<Probe>(&log, "menu");
        loader->freed = &oldFreed;
    });
    h.engine.registerScene(
        "Game", [&](Scene& s) { s.create("GameThing").addComponent<Probe>(&log, "game"); });
    EXPECT_EQ(h.engine.sceneIndex("Menu"), 0);
    EXPECT_EQ(h.engine.sceneIndex("Game"), 1);
    EXPECT_EQ(h.engine.sceneIndex("Nowhere"), -1);
    h.engine.loadScene("Menu");
    ASSERT_TRUE(h.engine.hasScene());
    EXPECT_EQ(h.scene().name(), "Menu");
    EXPECT_EQ(h.scene().index(), 0);
    h.settings.setInt("best", 9);
    // Outside a frame loadScene() above took effect at once. Called from an update it must wait,
    // or the object whose callback is running would be destroyed under it.
    loader->onUpdate = [&](Probe& p) {
        p.engine().loadScene(1);
        EXPECT_EQ(p.scene().name(), "Menu") << "not before the end of the frame";
    };
    log.clear();
    h.frames(1);
    EXPECT_TRUE(oldFreed);
    EXPECT_EQ(h.scene().name(), "Game");
    EXPECT_EQ(h.scene().find("MenuThing"), nullptr);
    EXPECT_NE(h.scene().find("GameThing"), nullptr);
    // The old scene still gets its update. The new one wakes and starts within the same frame, but
    // its first update belongs to the next.
    EXPECT_EQ(log, (Log{"menu.update", "game.awake", "game.start"}));
    EXPECT_EQ(h.engine.settings.getInt("best"), 9);
    log.clear();
    h.frames(1);
    EXPECT_EQ(log, (Log{"game.update"}));

    // Unknown names and indexes are a programmer's error: loud in a debug build, ignored in a
    // player's.
    EXPECT_DEBUG_DEATH(h.engine.loadScene("Nowhere"), "no scene of that name");
    EXPECT_DEBUG_DEATH(h.engine.loadScene(7), "no scene at that index");
    // In a release build the two calls above really run, so this frame would carry out any load
    // they had wrongly queued.
    h.frames(1);
    EXPECT_EQ(h.scene().name(), "Game");
}

TEST(ProgrammerErrors, StopADebugBuildWithAMessage) {
    EngineHarness h;
    engine::GameObject* gone = nullptr;
    // The scene holds this one object and no camera, which is what the second check below relies
    // on.
    h.load([&](Scene& s) { gone = &s.create("Gone"); });
    h.scene().destroy(*gone);
    EXPECT_DEBUG_DEATH(gone->getComponent<Probe>(), "component looked up on a removed object");
    EXPECT_DEBUG_DEATH(h.scene().requireMainCamera(), "no main camera");
}

TEST(FrameOrder, PhysicsThenStartsThenUpdatesThenRoutines) {
    EngineHarness h;
    Log log;
    h.load([&](Scene& s) { s.create("Logger").addComponent<StepLogger>().log = &log; });
    EXPECT_EQ(log, (Log{"start"}));
    log.clear();
    h.frames(2);  // the second frame holds the first physics step
    EXPECT_EQ(log, (Log{"update", "routine", "fixed", "update", "routine"}));

    GameObject& late = h.scene().create("Late");
    late.addComponent<StepLogger>().log = &log;
    log.clear();
    h.frames(1);
    // The late object missed the physics step because it had not started yet. Both objects update,
    // but only the older routine logs: the late one has just reached its first wait and resumes a
    // frame later.
    EXPECT_EQ(log, (Log{"fixed", "start", "update", "update", "routine"}))
        << "a routine started in this frame runs at once to its first wait";
}

TEST(FrameTime, DeltaTimeIsScaledAndClamped) {
    EngineHarness h;
    h.engine.fixedFrameTime = 0;  // the backend's clock
    h.load([](Scene&) {});
    // A frame of 0.05 s at half speed gives a scaled step of 0.025 s; the unscaled one stays 0.05
    // s.
    h.backend.seconds = 0.05;
    h.engine.time.timeScale = 0.5f;
    h.frames(1);
    EXPECT_FLOAT_EQ(h.engine.time.unscaledDeltaTime, 0.05f);
    EXPECT_FLOAT_EQ(h.engine.time.deltaTime, 0.025f);
    h.backend.seconds = 5.0;  // a long stall
    h.frames(1);
    // The clamp comes before the scaling: 5 s becomes 1/3 s, and half of that, 1/6 s, goes into
    // the scaled total. Both totals add up the clamped steps, not the real time.
    EXPECT_FLOAT_EQ(h.engine.time.unscaledDeltaTime, 1.0f / 3.0f);
    EXPECT_NEAR(h.engine.time.unscaledTime, 0.05 + 1.0 / 3.0, 1e-6);
    EXPECT_NEAR(h.engine.time.time, 0.025 + 1.0 / 6.0, 1e-6);
    EXPECT_EQ(h.engine.time.frameCount, 2u);
}

TEST(FrameQuit, AQuitRequestEndsTheLoop) {
    EngineHarness h;
    h.load([](Scene&) {});
    EXPECT_TRUE(h.engine.frame());
    // The flag arrives with the polled input, and the same call to frame() already reports it by
    // returning false.
    h.backend.onPoll = [](engine::InputFrame& f) { f.quit = true; };
    EXPECT_FALSE(h.engine.frame());
}

}  // namespace
}  // namespace enginetest
