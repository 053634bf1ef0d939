/*
 * Loads the game scene on a chosen platform and judges its ad handling by the log of calls that
 * reached the harness's ad service. Tests mark an ad as pending with adReady, choose with
 * forceLoaded whether one is loaded, offer a chance directly or by a tap, then read the log. That
 * log is not emptied during a test, so its counts are totals since the scene loaded, and a test
 * that wants the change alone saves a count first. Game time moves only through the harness, which
 * lets the pacing and reload delays be stepped exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/admob.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

// An empty result matches every outcome, so counting showInterstitial without one also catches
// attempts that showed nothing; with "shown" it takes only the calls that have that result.
int count(const game::AdSdk& sdk, const std::string& call, const std::string& result = "") {
    return static_cast<int>(
        std::count_if(sdk.calls().begin(), sdk.calls().end(), [&](const game::AdCall& c) {
            return c.call == call && (result.empty() || c.result == result);
        }));
}

// Both pointers lead into the scene loaded here, so they are for use only while that scene is
// current. After going back to the menu, a test reads g.h alone.
struct Game {
    GameHarness h;
    game::display* d;
    game::admob* ads;
    explicit Game(const std::string& platform) : h(1, platform) {
        h.load("Staza1");
        h.frames(1);
        d = game::display::of(h.scene());
        ads = h.scene().mainCamera()->getComponent<game::admob>();
    }
};

}  // namespace

TEST(Ads, DesktopRequestsNothing) {
    Game g("desktop");
    EXPECT_FALSE(g.ads->canContinue);
    EXPECT_EQ(count(g.h.ads(), "createInterstitial"), 1);
    EXPECT_EQ(count(g.h.ads(), "createBanner"), 1);
    g.d->adReady = true;
    g.h.ads().forceLoaded(true);
    // An ad is pending and loaded at this point, so the platform is what refuses the chance. The
    // refusal must also leave adReady set, as checked at the end.
    EXPECT_FALSE(g.d->adChance());
    g.ads->showInit();
    g.ads->ShowBanner();
    g.ads->HideBanner();
    g.ads->loadNewAd();
    EXPECT_EQ(count(g.h.ads(), "loadInterstitial"), 0);
    EXPECT_EQ(count(g.h.ads(), "loadBanner"), 0);
    EXPECT_EQ(count(g.h.ads(), "showInterstitial"), 0);
    EXPECT_EQ(count(g.h.ads(), "showBanner"), 0);
    EXPECT_TRUE(g.d->adReady);
}

TEST(Ads, PhonesLoadABannerHiddenAndAnInterstitial) {
    for (const char* platform : {"android", "ios"}) {
        Game g(platform);
        EXPECT_TRUE(g.ads->canContinue);
        const auto& calls = g.h.ads().calls();
        std::vector<std::string> names;
        for (const auto& c : calls) names.push_back(c.call);
        // The whole log is compared, so an extra call or another order fails too. The banner is
        // hidden straight after its load, before the interstitial is asked for.
        std::vector<std::string> expected{"createInterstitial", "createBanner", "loadBanner",
                                          "hideBanner", "loadInterstitial"};
        EXPECT_EQ(names, expected) << platform;
        EXPECT_NE(calls[0].unit.find(platform), std::string::npos);
    }
}

TEST(Ads, PacingShowsOneAdEveryFiftySeconds) {
    Game g("android");
    g.h.seconds(50.1);
    ASSERT_TRUE(g.d->adReady);
    EXPECT_TRUE(g.d->adChance());
    EXPECT_FALSE(g.d->adChance());  // two quick chances, one ad
    EXPECT_EQ(count(g.h.ads(), "showInterstitial", "shown"), 1);
    EXPECT_TRUE(g.h.ads().interstitialShowing());
    g.h.ads().closeInterstitial();
    EXPECT_FALSE(g.d->adReady);
}

TEST(Ads, AChanceWhileNotLoadedKeepsTheAdPending) {
    Game g("android");
    g.h.ads().forceLoaded(false);
    g.d->adReady = true;
    EXPECT_FALSE(g.d->adChance());
    EXPECT_TRUE(g.d->adReady);
    g.h.ads().forceLoaded(true);
    EXPECT_TRUE(g.d->adChance());
    EXPECT_FALSE(g.d->adReady);
}

TEST(Ads, ReloadTwoSecondsOfGameTimeAfterAShowFrozenWhilePaused) {
    Game g("android");
    g.h.ads().forceLoaded(true);
    g.d->adReady = true;
    g.h.seconds(4.5);  // past the countdown
    ASSERT_TRUE(g.h.tap("pauseButton"));
    EXPECT_EQ(count(g.h.ads(), "showInterstitial", "shown"), 1);
    EXPECT_TRUE(g.ads->loadGo);
    // The load made at scene start is already in the log, so later checks compare with this total.
    int loads = count(g.h.ads(), "loadInterstitial");
    g.h.frames(300);  // paused: no game time
    EXPECT_EQ(count(g.h.ads(), "loadInterstitial"), loads);
    g.h.ads().closeInterstitial();
    ASSERT_TRUE(g.h.tap("continueButton"));
    // 1.9 seconds stay short of the two-second delay and 0.2 more make 2.1, so exactly one load is
    // added. Had the 300 paused frames counted, it would have come earlier.
    g.h.seconds(1.9);
    EXPECT_EQ(count(g.h.ads(), "loadInterstitial"), loads);
    g.h.seconds(0.2);
    EXPECT_EQ(count(g.h.ads(), "loadInterstitial"), loads + 1);
    EXPECT_FALSE(g.ads->loadGo);
}

TEST(Ads, EveryTapIsAtMostOneAd) {
    Game g("android");
    g.h.ads().forceLoaded(true);
    g.h.seconds(4.5);
    g.d->adReady = true;
    ASSERT_TRUE(g.h.tap("pauseButton"));
    g.h.ads().closeInterstitial();
    ASSERT_TRUE(g.h.tap("backButton"));  // no ad pending now: nothing shown
    // Counted without a result, so even a failed second attempt would raise this above 1.
    EXPECT_EQ(count(g.h.ads(), "showInterstitial"), 1);
}

TEST(Ads, PausingByItselfOffersNoAd) {
    // Leaving the app or pressing Escape pauses the game, but an ad as the app goes to the
    // background is what neither players nor ad networks accept.
    struct Case {
        const char* label;
        void (*press)(engine::InputFrame&);
    };
    const Case cases[] = {
        {"focus lost", [](engine::InputFrame& f) { f.focusLost = true; }},
        {"escape",
         [](engine::InputFrame& f) {
             f.keysPressed[static_cast<int>(engine::Key::Escape)] = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Game g("android");
        g.h.ads().forceLoaded(true);
        g.h.seconds(4.5);  // past the countdown
        g.d->adReady = true;
        auto hook = g.h.engine().inputHook;
        // The harness's own hook runs first and the press is laid over its input. The lambda
        // refers to locals of this loop, so the old hook is put back after one frame, which also
        // keeps the press to that frame.
        g.h.engine().inputHook = [&](engine::InputFrame& f) {
            hook(f);
            c.press(f);
        };
        g.h.frames(1);
        g.h.engine().inputHook = hook;
        EXPECT_FLOAT_EQ(g.h.engine().time.timeScale, 0.0f);
        EXPECT_TRUE(g.d->pauseUI->activeSelf());
        EXPECT_EQ(count(g.h.ads(), "showInterstitial"), 0);
        EXPECT_TRUE(g.d->adReady);
    }
}

TEST(Ads, LeavingTheGameWithTheBagOpenHidesTheBanner) {
    Game g("android");
    g.h.seconds(4.5);
    ASSERT_TRUE(g.h.tap("inventoryButton"));
    ASSERT_TRUE(g.h.ads().bannerShowing());
    ASSERT_TRUE(g.h.tap("pauseButton"));
    ASSERT_TRUE(g.h.tap("backButton"));
    g.h.frames(1);
    ASSERT_EQ(g.h.scene().name(), "Menu");
    const auto& calls = g.h.ads().calls();
    std::vector<std::string> banner;
    // Only the last banner call counts: loading the scene already logged a hideBanner, so finding
    // one somewhere would prove nothing.
    for (const auto& c : calls)
        if (c.call == "showBanner" || c.call == "hideBanner") banner.push_back(c.call);
    ASSERT_FALSE(banner.empty());
    EXPECT_EQ(banner.back(), "hideBanner");
    EXPECT_FALSE(g.h.ads().bannerShowing());
}
