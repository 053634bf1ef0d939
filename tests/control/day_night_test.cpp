/*
 * Runs the real game scene to check the day clock and the sleep sequence: the hour shown, the
 * pace, the turns between day and night, the fade and the ad during sleep. One value, weatherTime,
 * climbs from 0 to 30 by day and falls back to 0 by night, and dan tells which of the two it is. A
 * quarter of each frame's time is gathered in timerWeather, and the clock steps once that is above
 * 0.01. The tests write these fields directly and then run frames, so a test that expects an exact
 * step must set the frame time first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ads/ad_sdk.hpp"
#include "control/day_night_game.hpp"
#include "control/touch_world.hpp"

using days_support::DayGame;

namespace {

// Every frame of 0.05 s moves the day clock on by a step of 0.0125.
constexpr double kStepEveryFrame = 0.05;
// A quarter of the frame above: 0.05 x 0.25 = 0.0125. That alone is more than 0.01, so one frame
// is exactly one step and nothing has to be gathered beforehand.
constexpr float kStep = 0.0125f;

// weatherTime is the value before the step; the text is expected after it.
struct ClockCase {
    float weatherTime;
    const char* text;
};

// One step of the clock from weatherTime, by day or by night: the text it shows.
void expectClockTexts(bool day, std::initializer_list<ClockCase> cases) {
    DayGame g;
    g.frameTime(kStepEveryFrame);
    for (const ClockCase& c : cases) {
        g.d->dan = day;
        g.d->weatherTime = c.weatherTime;
        // Clearing the timer keeps the cases apart although they share one game: each starts its
        // frame with nothing gathered.
        g.d->timerWeather = 0;
        g.h.frames(1);
        EXPECT_EQ(g.clock(), c.text) << c.weatherTime;
        EXPECT_NEAR(g.d->weatherTime, c.weatherTime + (day ? kStep : -kStep), 1e-5)
            << c.weatherTime;
        // The cases stay far enough from 0 and 30 that a single step can't turn day into night or
        // back.
        EXPECT_EQ(g.d->dan, day) << c.weatherTime;
        // After a step the timer starts again from zero; the 0.0025 above the limit is not carried
        // over.
        EXPECT_FLOAT_EQ(g.d->timerWeather, 0.0f) << c.weatherTime;
    }
}

// Counts by result as well as by name, so a request that was logged but showed nothing is left
// out.
int shownInterstitials(const game::AdSdk& sdk) {
    int n = 0;
    for (const auto& c : sdk.calls())
        if (c.call == "showInterstitial" && c.result == "shown") ++n;
    return n;
}

}  // namespace

// ---- The clock's text ----

TEST(DayNightClock, AGameStartsAtOnePmOnDayOne) {
    DayGame g;
    EXPECT_TRUE(g.d->dan);
    // The constructor has already run one frame, which at the harness's own frame time is too
    // short to move the clock.
    EXPECT_FLOAT_EQ(g.d->weatherTime, 0.0f);
    EXPECT_EQ(g.d->dayCount, 1);
    g.h.frames(3);
    EXPECT_EQ(g.clock(), "01:00 PM");
    EXPECT_EQ(g.day(), "DAY 1");
}

// The hour is 1 plus weatherTime x 0.36, rounded: 13 x 0.36 = 4.68 rounds to 5 and shows six
// o'clock, 29.9 x 0.36 = 10.76 rounds to 11 and shows twelve. The leading zero depends on the
// clock value, not on the hour, which is why nine o'clock appears both with and without it.
TEST(DayNightClock, DayTexts) {
    expectClockTexts(true, {
                               {0.0f, "01:00 PM"},
                               {13.0f, "06:00 PM"},
                               {22.0f, "09:00 PM"},
                               {22.5f, "09:00 PM"},  // the zero stays up to 22.5 itself
                               {23.0f, "9:00 PM"},
                               {29.9f, "12:00 PM"},
                               // 12.5 x 0.36 is 4.5 exactly: halves go to the even hour.
                               {12.5f, "05:00 PM"},
                               // The hour is that of the clock before the step: 22.49 is
                               // 22.5025 afterwards.
                               {22.49f, "09:00 PM"},
                           });
}

TEST(DayNightClock, NightTexts) {
    expectClockTexts(false, {
                                {29.9f, "01:00 AM"},
                                {8.0f, "09:00 AM"},
                                {7.5f, "9:00 AM"},  // the zero needs more than 7.5
                                {7.0f, "9:00 AM"},
                                {0.5f, "12:00 AM"},
                                // 30 - 17.5 = 12.5, and 12.5 x 0.36 is 4.5: the even hour.
                                {17.5f, "05:00 AM"},
                                // 7.51 is 7.4975 after the step; the text is that of 7.51.
                                {7.51f, "09:00 AM"},
                            });
}

// ---- How fast the clock goes ----

TEST(DayNightPace, StepsAndSpeedForEachFrameTime) {
    // At 60 fps a frame gathers 0.00417, so the third one reaches 0.0125 and the clock steps. It
    // moves by that last frame's share, not by the gathered sum: 20 steps a second x 60 s x
    // 0.00417 = 5 units. At 30 fps it is 15 steps a second of 0.00833, which makes 7.5, so the
    // pace depends on the frame rate.
    struct Case {
        const char* label;
        double frame;
        const char* firstSixFrames;  // x: the clock moved on that frame
        float perMinute;             // clock units in 60 s of game time
    };
    const Case cases[] = {
        {"60 fps", 1.0 / 60.0, "..x..x", 5.0f},
        {"30 fps", 1.0 / 30.0, ".x.x.x", 7.5f},
        {"0.05 s frames", 0.05, "xxxxxx", 15.0f},
        // 0.04 x 0.25 is 0.01, which is not more than 0.01: every second frame.
        {"0.04 s frames", 0.04, ".x.x.x", 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        touch_support::TouchWorld w(1, false);
        w.h.engine().fixedFrameTime = c.frame;
        w.d->dan = true;
        w.d->weatherTime = 1.0f;
        w.d->timerWeather = 0;
        std::string moved;
        for (int i = 0; i < 6; ++i) {
            float before = w.d->weatherTime;
            w.h.frames(1);
            moved += w.d->weatherTime != before ? 'x' : '.';
        }
        EXPECT_EQ(moved, c.firstSixFrames);
        // Back to the starting state, so that the six frames above don't count towards the minute.
        w.d->weatherTime = 1.0f;
        w.d->timerWeather = 0;
        w.h.seconds(60.0);
        EXPECT_NEAR(w.d->weatherTime - 1.0f, c.perMinute, 0.02f);
    }
}

// Follows from the pace per minute: 30 units at 5 a minute take 6 minutes, at 7.5 a minute 4
// minutes.
TEST(DayNightPaceSlow, ADayAndANightEachLast360SecondsAt60FpsAnd240At30) {
    struct Case {
        const char* label;
        double frame;
        double seconds;
    };
    for (Case c : {Case{"60 fps", 1.0 / 60.0, 360.0}, Case{"30 fps", 1.0 / 30.0, 240.0}}) {
        SCOPED_TRACE(c.label);
        touch_support::TouchWorld w(1, false);
        w.h.engine().fixedFrameTime = c.frame;
        w.d->dan = true;
        w.d->weatherTime = 0;
        w.d->timerWeather = 0;
        // Measures from the current moment until dan flips, so the calls must come in this order:
        // the night's measurement starts where the day's ended. The guard ends the loop if the
        // clock never turns.
        auto lastsFor = [&](bool day) {
            double from = w.h.engine().time.time;
            for (int guard = 0; w.d->dan == day && guard < 100000; ++guard) w.h.frames(1);
            return w.h.engine().time.time - from;
        };
        EXPECT_NEAR(lastsFor(true), c.seconds, 0.1);
        EXPECT_EQ(w.d->dayCount, 2);
        EXPECT_NEAR(lastsFor(false), c.seconds, 0.1);
        EXPECT_EQ(w.d->dayCount, 2);  // daybreak keeps the day's number
        EXPECT_TRUE(w.d->dan);
    }
}

TEST(DayNightPace, StandsStillWhileTimeIsStopped) {
    DayGame g;
    g.d->weatherTime = 10.0f;
    g.h.frames(10);
    float weather = g.d->weatherTime;
    // Ten frames may leave a part of a step in the timer; it has to survive the stop unchanged,
    // just like the clock.
    float gathered = g.d->timerWeather;
    std::string text = g.clock();
    g.h.engine().time.timeScale = 0;
    g.h.frames(600);
    EXPECT_FLOAT_EQ(g.d->weatherTime, weather);
    EXPECT_FLOAT_EQ(g.d->timerWeather, gathered);
    EXPECT_EQ(g.clock(), text);
    g.h.engine().time.timeScale = 1;
    g.h.frames(3);
    EXPECT_GT(g.d->weatherTime, weather);
}

// ---- Nightfall and daybreak ----

TEST(DayNightTurn, ThirtyItselfIsStillDayAndZeroItselfStillNight) {
    DayGame g;
    // Frames of 1/16 s: steps of 1/64, every one of them exact.
    g.frameTime(0.0625);
    g.d->dan = true;
    // One exact step below the limit, so the next frame lands on 30 with no rounding. Only a value
    // above 30 brings the night, which takes one frame more.
    g.d->weatherTime = 30.0f - 0.015625f;
    g.d->timerWeather = 0;
    g.h.frames(1);
    EXPECT_FLOAT_EQ(g.d->weatherTime, 30.0f);
    EXPECT_TRUE(g.d->dan);
    EXPECT_EQ(g.d->dayCount, 1);
    g.h.frames(1);
    EXPECT_FALSE(g.d->dan);
    EXPECT_EQ(g.d->dayCount, 2);
    EXPECT_EQ(g.day(), "DAY 2");

    // The same at the other end: one step down gives exactly 0, and day breaks only when the clock
    // goes below it.
    g.d->weatherTime = 0.015625f;
    g.h.frames(1);
    EXPECT_FLOAT_EQ(g.d->weatherTime, 0.0f);
    EXPECT_FALSE(g.d->dan);
    g.h.frames(1);
    EXPECT_TRUE(g.d->dan);
    EXPECT_EQ(g.d->dayCount, 2);
    EXPECT_EQ(g.day(), "DAY 2");
    EXPECT_EQ(g.clock(), "12:00 AM");  // the last night hour, from the clock at 0
    g.h.frames(1);
    EXPECT_EQ(g.clock(), "01:00 PM");
}

// The challenge is scored first because its own clock also writes the day text and would hide who
// changed it.
TEST(DayNightTurn, OnlyNightfallWritesTheDayText) {
    DayGame g;
    g.scoreChallenge();
    const std::string challengeText = g.day();
    g.d->weatherTime = 25.0f;
    g.h.seconds(10.0);
    EXPECT_EQ(g.day(), challengeText);  // days go by without touching it

    // Close to the limit, to keep the wait for nightfall short; the guard bounds the loop and the
    // assertion after it reports a turn that never came.
    g.d->weatherTime = 29.99f;
    for (int guard = 0; g.d->dan && guard < 1000; ++guard) g.h.frames(1);
    ASSERT_FALSE(g.d->dan);
    EXPECT_EQ(g.d->dayCount, 2);
    EXPECT_EQ(g.day(), "DAY 2");
    g.h.seconds(10.0);
    EXPECT_EQ(g.day(), "DAY 2");

    g.d->weatherTime = 0.01f;
    for (int guard = 0; !g.d->dan && guard < 1000; ++guard) g.h.frames(1);
    ASSERT_TRUE(g.d->dan);
    EXPECT_EQ(g.d->dayCount, 2);
    EXPECT_EQ(g.day(), "DAY 2");

    // A second nightfall, to show that the number goes up once for each whole day and night.
    g.d->weatherTime = 29.99f;
    for (int guard = 0; g.d->dan && guard < 1000; ++guard) g.h.frames(1);
    EXPECT_EQ(g.d->dayCount, 3);
    EXPECT_EQ(g.day(), "DAY 3");
}

// ---- Sleeping ----

TEST(SleepSequence, FadeThenMorningThenWaking) {
    // Sleeping by day skips the coming nightfall, so the morning itself must raise the day number,
    // 1 to 2. By night it was already raised at nightfall and stays 2. The checks at 2.9, 3.1 and
    // 4.1 seconds lie on either side of the two changes, at 3 and 4 seconds.
    struct Case {
        const char* label;
        bool day;
        float weatherTime;
        int dayBefore, dayAfter;
    };
    for (Case c : {Case{"by day", true, 20.0f, 1, 2}, Case{"by night", false, 25.0f, 2, 2}}) {
        SCOPED_TRACE(c.label);
        DayGame g;
        g.scoreChallenge();
        g.d->dan = c.day;
        g.d->weatherTime = c.weatherTime;
        g.d->dayCount = c.dayBefore;
        g.s->bedToSleep = g.campBed();
        ASSERT_NE(g.s->bedToSleep, nullptr);
        g.buttons()->onClickSleep();
        ASSERT_TRUE(g.s->sleep);
        EXPECT_TRUE(g.fadeShown());

        g.h.seconds(2.9);
        EXPECT_TRUE(g.s->sleep);
        EXPECT_TRUE(g.fadeShown());
        EXPECT_EQ(g.fadeAnimator()->currentState(), "fadeIn");
        EXPECT_EQ(g.d->dan, c.day);
        EXPECT_EQ(g.d->dayCount, c.dayBefore);
        // The clock keeps running during the fade, up from 20 or down from 25; the bound only
        // shows that it hasn't been reset yet.
        EXPECT_GT(g.d->weatherTime, 18.0f);

        g.h.seconds(0.2);  // past 3 s: morning
        EXPECT_TRUE(g.s->sleep);
        EXPECT_EQ(g.fadeAnimator()->currentState(), "fadeOut");
        EXPECT_TRUE(g.d->dan);
        EXPECT_GE(g.d->weatherTime, 0.0f);
        // Morning sets the clock to 0, and a tenth of a second at most has passed since then.
        EXPECT_LT(g.d->weatherTime, 0.05f);
        EXPECT_EQ(g.d->dayCount, c.dayAfter);
        // The morning writes the day text too: until now it still held the challenge's text.
        EXPECT_EQ(g.day(), "DAY " + std::to_string(c.dayAfter));

        g.h.seconds(1.0);  // past 4 s: awake
        EXPECT_FALSE(g.s->sleep);
        EXPECT_EQ(g.s->anim->currentState(), "idle");
        EXPECT_FALSE(g.fadeShown());
        EXPECT_EQ(g.clock(), "01:00 PM");
        EXPECT_EQ(g.d->dayCount, c.dayAfter);
    }
}

// The first night leaves the fade in its fadeOut state, so the second must restart the animation
// from fadeIn when the object is shown again.
TEST(SleepSequence, TheNextNightFadesAgainFromTheStart) {
    DayGame g;
    g.scoreChallenge();
    g.s->bedToSleep = g.campBed();
    for (int night = 0; night < 2; ++night) {
        SCOPED_TRACE(night);
        g.d->dan = false;
        g.d->weatherTime = 25.0f;
        g.buttons()->onClickSleep();
        g.h.seconds(1.0);
        EXPECT_TRUE(g.fadeShown());
        EXPECT_EQ(g.fadeAnimator()->currentState(), "fadeIn");
        g.h.seconds(3.5);
        EXPECT_FALSE(g.s->sleep);
        EXPECT_FALSE(g.fadeShown());
    }
}

// The ad needs a phone, a due ad and a loaded one. When it can't be shown, adReady stays set, so
// the chance is kept for later.
TEST(SleepAd, ShownOnPhonesWhenDueAndLoaded) {
    struct Case {
        const char* platform;
        bool loaded;
        int shown;
        bool stillReady;
    };
    for (Case c : {Case{"android", true, 1, false}, Case{"android", false, 0, true},
                   Case{"desktop", true, 0, true}}) {
        SCOPED_TRACE(std::string(c.platform) + (c.loaded ? " loaded" : " not loaded"));
        DayGame g(c.platform);
        g.h.ads().forceLoaded(c.loaded);
        // Set by hand instead of waiting for the ad timer to run out.
        g.d->adReady = true;
        g.d->weatherTime = 20.0f;
        g.s->bedToSleep = g.campBed();
        g.buttons()->onClickSleep();
        g.h.seconds(2.9);
        EXPECT_EQ(shownInterstitials(g.h.ads()), 0);  // not before the screen is dark
        g.h.seconds(0.2);
        EXPECT_EQ(shownInterstitials(g.h.ads()), c.shown);
        EXPECT_EQ(g.d->adReady, c.stillReady);
        g.h.seconds(1.0);
        EXPECT_FALSE(g.s->sleep);  // the sleeper wakes with the ad up
        // Still the same count after waking: the ad is shown once per sleep.
        EXPECT_EQ(shownInterstitials(g.h.ads()), c.shown);
    }
}

// The whole path through physics and the interface; the tests above set bedToSleep and call the
// button's handler themselves.
TEST(SleepOnTheCampBed, TouchTheBedTapSleepWakeInTheMorning) {
    DayGame g;
    g.h.seconds(4.2);  // the countdown is over
    engine::GameObject* bed = g.campBed();
    ASSERT_NE(bed, nullptr);
    engine::GameObject* sleepButton = g.d->uiButtons[2];
    ASSERT_EQ(sleepButton->name, "sleepButton");
    EXPECT_FALSE(sleepButton->activeSelf());

    // Dropped onto the bed's far cell.
    engine::Vec3 b = bed->position();
    g.d->player->setPosition(engine::Vec3{b.x + 1.6f, b.y + 2.0f, 0});
    if (auto* rb = g.d->player->getComponent<engine::RigidBody>()) rb->setVelocity({0, 0});
    // The landing on the bed is what sets bedToSleep and brings up the button, and it takes an
    // unknown number of frames.
    for (int guard = 0; !g.s->bedToSleep && guard < 120; ++guard) g.h.frames(1);
    ASSERT_EQ(g.s->bedToSleep, bed);
    EXPECT_TRUE(sleepButton->activeInHierarchy());

    // Set only after the landing, so that the fall doesn't use up any of the night.
    g.d->dan = false;
    g.d->dayCount = 2;
    g.d->weatherTime = 25.0f;
    ASSERT_TRUE(g.h.tap("sleepButton"));
    EXPECT_TRUE(g.s->sleep);
    EXPECT_TRUE(g.fadeShown());
    EXPECT_EQ(g.s->anim->currentState(), "sleep");

    g.h.seconds(4.2);
    EXPECT_FALSE(g.s->sleep);
    EXPECT_TRUE(g.d->dan);
    EXPECT_EQ(g.d->dayCount, 2);
    EXPECT_EQ(g.clock(), "01:00 PM");
    EXPECT_FALSE(g.fadeShown());
}
