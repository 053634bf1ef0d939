// The live count and the blueprint's legend at every screen shape, with the largest legend (the
// first house: eight kinds): during the countdown and when a tap on the live count shows it
// again, the legend stays on the screen and covers none of the controls, the pause and zoom
// buttons above all; the count covers no control, and the messages that come and go at the top
// leave it readable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"
#include "support/screen_shape.hpp"
#include "support/house_seed.hpp"

using testing_support::GameHarness;
using testing_support::overlap;
using testing_support::Size;

namespace {

int legendKinds(GameHarness& h) {
    auto* legend = h.find("blueprintLegend");
    int n = 0;
    for (auto* c : legend->children())
        if (c->name.starts_with("legendCount_")) ++n;
    return n;
}

// The legend inside the screen, apart from every named control that shows.
void expectClear(GameHarness& h, const std::vector<std::string>& controls, Size size) {
    auto* legend = h.find("blueprintLegend");
    ASSERT_NE(legend, nullptr);
    engine::Rect r = h.engine().uiScreenRect(*legend);
    EXPECT_GE(r.x, 0);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.x + r.w, static_cast<float>(size.w) + 0.01f);
    EXPECT_LE(r.y + r.h, static_cast<float>(size.h) + 0.01f);
    int shown = 0;
    for (const auto& n : controls) {
        auto* o = h.find(n);
        if (!o) continue;
        ++shown;
        EXPECT_FALSE(overlap(r, h.engine().uiScreenRect(*o))) << "the legend covers " << n;
    }
    EXPECT_GT(shown, 0);
    // Every part of it inside its box.
    for (auto* c : legend->children()) {
        engine::Rect p = h.engine().uiScreenRect(*c);
        EXPECT_GE(p.x, r.x - 0.01f) << c->name;
        EXPECT_GE(p.y, r.y - 0.01f) << c->name;
        EXPECT_LE(p.x + p.w, r.x + r.w + 0.01f) << c->name;
        EXPECT_LE(p.y + p.h, r.y + r.h + 0.01f) << c->name;
    }
}

class LegendLayout : public ::testing::TestWithParam<Size> {};

TEST_P(LegendLayout, CoversNoControlDuringTheCountdownOrShownAgain) {
    GameHarness h(testing_support::seedForHouse(1));
    h.screenSize(GetParam().w, GetParam().h);
    h.load("Staza1");
    h.seconds(1.5);  // the countdown runs
    ASSERT_NE(h.find("countdown"), nullptr);
    ASSERT_EQ(legendKinds(h), 8);
    {
        SCOPED_TRACE("countdown");
        expectClear(h, {"pauseHolder", "zoomInButton", "zoomOutButton"}, GetParam());
    }
    h.seconds(3);  // the clock runs, and the controls of play show
    ASSERT_EQ(h.find("blueprintLegend"), nullptr);
    ASSERT_TRUE(h.tap("liveCount"));
    SCOPED_TRACE("shown again");
    expectClear(h,
                {"pauseHolder", "zoomInButton", "zoomOutButton", "craftButton", "healthPanel",
                 "clockPanel", "liveCount", "inventoryShort", "jumpButton", "joystick"},
                GetParam());
}

// The count itself, under the clock panel, is apart from every control of play.
TEST_P(LegendLayout, TheLiveCountCoversNoControl) {
    GameHarness h(testing_support::seedForHouse(1));
    h.screenSize(GetParam().w, GetParam().h);
    h.load("Staza1");
    h.seconds(4.5);
    auto* count = h.find("liveCount");
    ASSERT_NE(count, nullptr);
    engine::Rect r = h.engine().uiScreenRect(*count);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.w, static_cast<float>(GetParam().w) + 0.01f);
    EXPECT_GE(r.y, 0);
    for (const char* n :
         {"pauseHolder", "zoomInButton", "zoomOutButton", "craftButton", "healthPanel",
          "clockPanel", "inventoryShort", "jumpButton", "joystick", "throwButton"}) {
        auto* o = h.find(n);
        ASSERT_NE(o, nullptr) << n;
        EXPECT_FALSE(overlap(r, h.engine().uiScreenRect(*o))) << "the count covers " << n;
    }
}

TEST_P(LegendLayout, TheMessagesAtTheTopLeaveTheCountReadable) {
    GameHarness h(testing_support::seedForHouse(1));
    h.screenSize(GetParam().w, GetParam().h);
    h.load("Staza1");
    h.seconds(4.5);
    auto* d = game::display::of(h.scene());
    d->BlockPostError("You can't place block on that position");
    // The notice that a game is played without saving, shown as a failed save shows it.
    for (auto* o : h.find("HUD")->children())
        if (o->name == "saveNotice") o->setActive(true);
    h.seconds(1);  // the banner has come down and holds
    engine::Rect count = h.engine().uiScreenRect(*h.find("liveCount"));
    for (const char* n : {"blockError", "saveNotice"}) {
        auto* o = h.find(n);
        ASSERT_NE(o, nullptr) << n;
        EXPECT_FALSE(overlap(count, h.engine().uiScreenRect(*o))) << n << " covers the count";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LegendLayout,
                         ::testing::Values(Size{1280, 720}, Size{960, 720}, Size{2400, 1080},
                                           Size{720, 1280}, Size{1024, 768}, Size{2560, 1080}));

}  // namespace
