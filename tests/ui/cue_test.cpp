// The interface's sounds: a beep for each of 3, 2, 1 and a higher one for GO, a tick for each of
// the last ten seconds with the clock in red, a jingle for an unfinished house, a fanfare, a
// jingle and confetti for a completed one, a click for a button; all of them silent with the
// effects switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/display.hpp"
#include "support/game_harness.hpp"
#include "support/house_builder.hpp"
#include "ui/confetti.hpp"

using testing_support::GameHarness;
using testing_support::HouseBuilder;

namespace {

const std::vector<std::string> kCues = {"click",          "countdownBeep",    "countdownGo", "tick",
                                        "jingleComplete", "jingleUnfinished", "fanfare"};

// The interface cues played since mark, by name, in order.
std::vector<std::string> cuesSince(GameHarness& h, std::size_t mark) {
    std::vector<std::string> out;
    const auto& played = h.engine().audio.played;
    for (std::size_t i = mark; i < played.size(); ++i)
        for (const auto& c : kCues)
            if (played[i].clip == c) out.push_back(c);
    return out;
}

}  // namespace

TEST(Cues, TheCountdownBeepsThreeTimesThenGo) {
    GameHarness h;
    h.load("Staza1");
    h.seconds(4.5);
    EXPECT_EQ(cuesSince(h, 0), (std::vector<std::string>{"countdownBeep", "countdownBeep",
                                                         "countdownBeep", "countdownGo"}));
}

TEST(Cues, TheLastTenSecondsTickWithTheClockInRed) {
    GameHarness h;
    h.load("Staza1");
    h.seconds(4.5);
    auto* d = game::display::of(h.scene());
    const engine::Color normal = d->dayText->color;
    d->timerCount = 12;
    std::size_t mark = h.engine().audio.played.size();
    h.seconds(1.05);  // 11 left: neither a tick nor red yet
    EXPECT_TRUE(cuesSince(h, mark).empty());
    EXPECT_EQ(d->dayText->color.g, normal.g);
    h.seconds(11.5);  // 10 down to 0
    EXPECT_EQ(cuesSince(h, mark), std::vector<std::string>(10, "tick"));
    EXPECT_GT(d->dayText->color.r, 0.9f);
    EXPECT_LT(d->dayText->color.g, 0.5f);
}

TEST(Cues, AnUnfinishedHouseGetsItsOwnJingle) {
    GameHarness h;
    h.load("Staza1");
    h.seconds(4.5);
    std::size_t mark = h.engine().audio.played.size();
    ASSERT_TRUE(h.tap("doneButton"));
    h.seconds(2.0);
    auto cues = cuesSince(h, mark);
    EXPECT_EQ(std::count(cues.begin(), cues.end(), "jingleUnfinished"), 1);
    EXPECT_EQ(std::count(cues.begin(), cues.end(), "fanfare"), 0);
    EXPECT_EQ(std::count(cues.begin(), cues.end(), "jingleComplete"), 0);
}

TEST(Cues, ACompletedHouseGetsAFanfareAJingleAndConfetti) {
    GameHarness h(7);
    h.load("Staza1");
    h.seconds(4.3);
    auto* d = game::display::of(h.scene());
    HouseBuilder b(h);
    for (const auto& c : b.cells()) b.build(c);
    std::size_t mark = h.engine().audio.played.size();
    ASSERT_TRUE(h.tap("doneButton"));
    ASSERT_TRUE(d->gameCompletedUI->activeSelf());
    h.frames(2);
    auto* confetti = d->gameCompletedUI->getComponent<game::confettiBurst>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_GT(confetti->piecesFalling(), 0);
    h.seconds(2.0);
    auto cues = cuesSince(h, mark);
    // The fanfare first, the jingle after it; the Done tap's click before both.
    auto fanfare = std::find(cues.begin(), cues.end(), "fanfare");
    auto jingle = std::find(cues.begin(), cues.end(), "jingleComplete");
    ASSERT_NE(fanfare, cues.end());
    ASSERT_NE(jingle, cues.end());
    EXPECT_LT(fanfare - cues.begin(), jingle - cues.begin());
    EXPECT_EQ(std::count(cues.begin(), cues.end(), "jingleUnfinished"), 0);
    // The confetti is gone after a few seconds.
    h.seconds(3.0);
    EXPECT_EQ(confetti->piecesFalling(), 0);
}

TEST(Cues, ButtonsClickAndEverythingIsSilentWithTheEffectsOff) {
    for (bool effects : {true, false}) {
        GameHarness h;
        h.settings().setInt("globalSound", effects ? 1 : 0);
        h.load("Menu");
        h.frames(2);
        std::size_t mark = h.engine().audio.played.size();
        ASSERT_TRUE(h.tap("howToPlayButton"));
        ASSERT_TRUE(h.tap("howToClose"));
        EXPECT_EQ(cuesSince(h, mark).size(), effects ? 2u : 0u) << effects;
        h.load("Staza1");
        h.seconds(4.5);
        EXPECT_EQ(cuesSince(h, mark).size(), effects ? 6u : 0u) << effects;
    }
}
