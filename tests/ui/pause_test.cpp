/*
 * Checks that pausing stops game time and that the ways out of a pause or an end screen restore
 * it. Each test starts from a game past its countdown, then pauses with the button or a lost
 * focus, or brings up the end screen directly. The time scale, the panels and the scene show the
 * outcome.
 */
#include <gtest/gtest.h>

#include "hub/display.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {
// A running game and its display. d belongs to the loaded scene, so it must not be used once a
// test has moved to another one.
struct Playing {
    GameHarness h;
    game::display* d;
    explicit Playing(const std::string& platform = "desktop") : h(1, platform) {
        h.load("Staza1");
        h.seconds(4.5);  // past the countdown
        d = game::display::of(h.scene());
    }
};
}  // namespace

TEST(Pause, PauseAndContinue) {
    Playing p;
    ASSERT_TRUE(p.h.tap("pauseButton"));
    EXPECT_FLOAT_EQ(p.h.engine().time.timeScale, 0.0f);
    EXPECT_TRUE(p.d->pauseUI->activeSelf());
    EXPECT_EQ(p.h.find("pauseButton"), nullptr);  // its holder is hidden
    EXPECT_NE(p.h.find("pauseShade"), nullptr);
    int clock = p.d->timerCount;
    p.h.frames(120);
    EXPECT_EQ(p.d->timerCount, clock);
    ASSERT_TRUE(p.h.tap("continueButton"));
    EXPECT_FLOAT_EQ(p.h.engine().time.timeScale, 1.0f);
    EXPECT_FALSE(p.d->pauseUI->activeSelf());
    EXPECT_NE(p.h.find("pauseButton"), nullptr);
    EXPECT_EQ(p.h.find("pauseShade"), nullptr);
}

TEST(Pause, BackRestoresTimeScaleAndOpensTheMenu) {
    Playing p;
    ASSERT_TRUE(p.h.tap("pauseButton"));
    ASSERT_TRUE(p.h.tap("backButton"));
    EXPECT_EQ(p.h.scene().name(), "Menu");
    // The time scale belongs to the engine and outlasts the scene, so a 0 left behind would freeze
    // the menu too.
    EXPECT_FLOAT_EQ(p.h.engine().time.timeScale, 1.0f);
}

TEST(Pause, LosingFocusPausesOnlyWhilePlaying) {
    Playing p;
    // Reports lost focus through the frame's input, and is removed after one frame.
    p.h.engine().inputHook = [](engine::InputFrame& f) { f.focusLost = true; };
    p.h.frames(1);
    p.h.engine().inputHook = nullptr;
    EXPECT_FLOAT_EQ(p.h.engine().time.timeScale, 0.0f);
    EXPECT_TRUE(p.d->pauseUI->activeSelf());
    // On an end screen nothing pauses.
    Playing q;
    q.d->CheckFinish();
    q.h.engine().inputHook = [](engine::InputFrame& f) { f.focusLost = true; };
    q.h.frames(2);
    EXPECT_FLOAT_EQ(q.h.engine().time.timeScale, 1.0f);
    EXPECT_FALSE(q.d->pauseUI->activeSelf());
}

TEST(EndScreen, NextNeedsGameTime) {
    Playing p;
    p.d->CheckFinish();
    // Game time is stopped by hand while the end screen stays up, so the tap is taken but its
    // effect has to wait.
    p.h.engine().time.timeScale = 0;
    ASSERT_TRUE(p.h.tap("nextButton"));
    p.h.frames(30);
    auto before = p.h.engine().sceneGeneration();
    EXPECT_NE(p.h.find("gameEndUI"), nullptr);
    p.h.engine().time.timeScale = 1;
    p.h.frames(5);
    // The old and new scenes are both Staza1, so the name cannot show a reload; the generation
    // rises by exactly one.
    EXPECT_EQ(p.h.engine().sceneGeneration(), before + 1);
    EXPECT_EQ(p.h.scene().name(), "Staza1");
    EXPECT_EQ(p.h.find("gameEndUI"), nullptr);  // a fresh game
}
