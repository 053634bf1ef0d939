// The HUD and the menu hold on every screen shape: from 4:3 to 21:9 and on portrait phones no two
// controls overlap and none leaves the screen; the banner never covers the clock.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control/display.hpp"
#include "engine/ui.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

struct Size {
    int w, h;
};

void PrintTo(const Size& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every pair of the named elements apart, and each inside the screen.
void expectApart(GameHarness& h, const std::vector<std::string>& names, Size size) {
    std::vector<std::pair<std::string, engine::Rect>> rects;
    for (const auto& n : names) {
        auto* o = h.find(n);
        ASSERT_NE(o, nullptr) << n;
        engine::Rect r = h.engine().uiScreenRect(*o);
        EXPECT_GE(r.x, 0) << n;
        EXPECT_GE(r.y, 0) << n;
        EXPECT_LE(r.x + r.w, static_cast<float>(size.w) + 0.01f) << n;
        EXPECT_LE(r.y + r.h, static_cast<float>(size.h) + 0.01f) << n;
        rects.emplace_back(n, r);
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlap(rects[i].second, rects[j].second))
                << rects[i].first << " overlaps " << rects[j].first;
}

// Each of the named elements within the container's rect.
void expectInside(GameHarness& h, const std::vector<std::string>& names,
                  const std::string& container) {
    auto* box = h.find(container);
    ASSERT_NE(box, nullptr) << container;
    engine::Rect b = h.engine().uiScreenRect(*box);
    for (const auto& n : names) {
        engine::Rect r = h.engine().uiScreenRect(*h.find(n));
        EXPECT_GE(r.x, b.x - 0.01f) << n << " in " << container;
        EXPECT_GE(r.y, b.y - 0.01f) << n << " in " << container;
        EXPECT_LE(r.x + r.w, b.x + b.w + 0.01f) << n << " in " << container;
        EXPECT_LE(r.y + r.h, b.y + b.h + 0.01f) << n << " in " << container;
    }
}

class Layout : public ::testing::TestWithParam<Size> {};

TEST_P(Layout, NoTwoHudControlsOverlap) {
    GameHarness h;
    h.screenSize(GetParam().w, GetParam().h);
    h.load("Staza1");
    h.seconds(4.5);  // past the countdown: the HUD is up
    // Every control that can show during play, the situational ones too.
    const std::vector<std::string> controls = {
        "healthPanel", "clockPanel",  "pauseHolder",   "zoomInButton",   "zoomOutButton",
        "craftButton", "jumpButton",  "joystick",      "inventoryShort", "eatButton",
        "throwButton", "sleepButton", "lighterButton", "attackButton"};
    // The action buttons come and go with what is chosen and where the player stands: show
    // them all at once, as the worst case.
    auto* d = game::display::of(h.scene());
    for (auto* b : d->uiButtons) b->setActive(true);
    h.frames(1);
    for (auto* b : d->uiButtons) b->setActive(true);
    expectApart(h, controls, GetParam());
}

TEST_P(Layout, NothingOnTheMenuOverlaps) {
    GameHarness h;
    h.screenSize(GetParam().w, GetParam().h);
    h.load("Menu");
    h.frames(2);
    expectApart(h,
                {"title", "averageHouse", "soundToggle", "play", "loadGame", "newGameButton",
                 "howToPlayButton", "exitButton", "characterChoice", "promoPanel"},
                GetParam());
}

TEST_P(Layout, TheEndScreensHoldMenuKeepBuildingAndNext) {
    GameHarness h;
    h.screenSize(GetParam().w, GetParam().h);
    h.load("Staza1");
    h.seconds(4.5);
    auto* d = game::display::of(h.scene());
    for (const std::string screen : {"gameEndUI", "gameCompletedUI"}) {
        SCOPED_TRACE(screen);
        d->gameEndUI->setActive(screen == "gameEndUI");
        d->gameCompletedUI->setActive(screen == "gameCompletedUI");
        d->offerKeepBuilding(true);
        h.frames(1);
        const std::vector<std::string> parts = {screen + "Title",     screen + "Percent",
                                                screen + "Hint",      screen + "MenuButton",
                                                "keepBuildingButton", "nextButton"};
        expectApart(h, parts, GetParam());
        expectInside(h, parts, screen + "Panel");

        // Without KEEP BUILDING (after a death) MENU and NEXT close up around the middle.
        d->offerKeepBuilding(false);
        h.frames(1);
        engine::Rect panel = h.engine().uiScreenRect(*h.find(screen + "Panel"));
        engine::Rect menu = h.engine().uiScreenRect(*h.find(screen + "MenuButton"));
        engine::Rect next = h.engine().uiScreenRect(*h.find("nextButton"));
        EXPECT_FALSE(overlap(menu, next));
        EXPECT_NEAR((menu.x + next.x + next.w) / 2, panel.x + panel.w / 2, 1.0f);
        EXPECT_LT(next.x - (menu.x + menu.w), menu.w / 2) << "no hole between them";
    }
}

TEST_P(Layout, TheFreePlayPausePanelHoldsContinueNextAndMenu) {
    GameHarness h;
    h.screenSize(GetParam().w, GetParam().h);
    h.load("Staza1");
    h.seconds(4.5);
    game::display::of(h.scene())->startFreePlay();
    ASSERT_TRUE(h.tap("pauseButton"));
    h.frames(1);
    const std::vector<std::string> parts = {"pauseTitle", "continueButton", "pauseNextButton",
                                            "backButton"};
    expectApart(h, parts, GetParam());
    expectInside(h, parts, "pauseUI");
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(Size{1280, 720}, Size{960, 720}, Size{2400, 1080},
                                           Size{720, 1280}, Size{1024, 768}, Size{2560, 1080}));

TEST(Layout, TheClockAndHealthMoveBelowTheBannerWhileItShows) {
    GameHarness h(1, "android");
    h.load("Staza1");
    h.seconds(4.5);
    ASSERT_TRUE(h.tap("inventoryButton"));  // the bag brings the banner up
    h.seconds(0.2);
    auto* strip = h.find("bannerAdStrip");
    ASSERT_NE(strip, nullptr);
    engine::Rect banner = h.engine().uiScreenRect(*strip);
    for (const char* n : {"clockPanel", "healthPanel"})
        EXPECT_FALSE(overlap(banner, h.engine().uiScreenRect(*h.find(n)))) << n;
    ASSERT_TRUE(h.tap("inventoryButton"));
    h.seconds(0.2);
    ASSERT_EQ(h.find("bannerAdStrip"), nullptr);
    // Back at the top once it has gone.
    EXPECT_LT(h.engine().uiScreenRect(*h.find("clockPanel")).y, banner.h);
}

}  // namespace
