// A full-screen ad lies over whatever scene comes next, as a native one would, until its X.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

bool drawsText(engine::Engine& e, const std::string& text) {
    engine::DrawList list = e.buildDrawList();
    return std::any_of(list.cmds.begin(), list.cmds.end(), [&](const engine::DrawCmd& c) {
        return c.kind == engine::DrawKind::Text && c.text == text;
    });
}

}  // namespace

TEST(AdOverlay, AnAdShownAsTheSceneChangesStaysOverTheNextSceneUntilClosed) {
    struct Case {
        const char* name;
        const char* leaveBy;  // the button whose ad chance shows the ad
        const char* nextScene;
    };
    for (Case c :
         {Case{"back_to_menu", "backButton", "Menu"}, Case{"next_game", "nextButton", "Staza1"}}) {
        GameHarness h(1, "android");
        h.load("Staza1");
        h.seconds(4.5);  // past the countdown
        auto* d = game::display::of(h.scene());
        h.ads().forceLoaded(true);
        if (std::string(c.leaveBy) == "backButton") {
            ASSERT_TRUE(h.tap("pauseButton"));  // no ad pending yet: none shown here
        } else {
            ASSERT_TRUE(h.tap("doneButton"));
            h.seconds(3);
        }
        ASSERT_FALSE(h.ads().interstitialShowing()) << c.name;
        d->adReady = true;
        ASSERT_TRUE(h.tap(c.leaveBy)) << c.name;
        h.frames(120);
        ASSERT_EQ(h.scene().name(), c.nextScene) << c.name;
        EXPECT_TRUE(h.ads().interstitialShowing()) << c.name;
        EXPECT_TRUE(drawsText(h.engine(), "ADVERTISEMENT")) << c.name << ": drawn over the scene";
        // It is hit first: the scene under it hears nothing of a tap on the X.
        ASSERT_TRUE(h.tap("adCloseButton")) << c.name;
        EXPECT_FALSE(h.ads().interstitialShowing()) << c.name;
        EXPECT_FALSE(drawsText(h.engine(), "ADVERTISEMENT")) << c.name;
        EXPECT_EQ(h.scene().name(), c.nextScene) << c.name;
    }
}

TEST(AdOverlay, WhileItShowsTheSceneBelowGetsNoTap) {
    GameHarness h(1, "android");
    h.load("Menu");
    h.frames(2);
    h.ads().forceLoaded(true);
    auto sdk = h.engine().service<game::AdSdk>();
    game::AdHandle ad = sdk->createInterstitial("test-unit");
    sdk->loadInterstitial(ad);
    sdk->showInterstitial(ad);
    ASSERT_TRUE(h.ads().interstitialShowing());
    ASSERT_TRUE(h.tap("play"));  // under the ad's shade
    h.frames(2);
    EXPECT_EQ(h.scene().name(), "Menu");
    ASSERT_TRUE(h.tap("adCloseButton"));
    ASSERT_TRUE(h.tap("play"));
    h.frames(2);
    EXPECT_EQ(h.scene().name(), "Staza1");
}
