// The house's count on the HUD: the blueprint's cells that hold their right block, out of all of
// them, counted as the finish check counts, shown while the challenge clock runs; a tap on it
// brings the legend back for a few seconds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/catalogue.hpp"
#include "engine/physics.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"
#include "support/house_seed.hpp"
#include "world/blueprints.hpp"
#include "world/spawner_block.hpp"

using testing_support::GameHarness;

namespace {

// The first blueprint: 100 shadow blocks.
constexpr int kHouse = 1;
constexpr int kHouseCells = 100;

struct CountGame {
    GameHarness h;
    game::display* d;
    CountGame() : h(testing_support::seedForHouse(kHouse)) {
        h.load("Staza1");
        d = game::display::of(h.scene());
    }
    void pastCountdown() { h.seconds(4.3); }
    const std::vector<game::BlueprintCell>& cells() { return game::blueprints()[kHouse - 1].cells; }
    // A block of kind k in the cell, as a placed one stands (its colliders triggers).
    engine::GameObject& put(int k, const game::BlueprintCell& c) {
        auto& b = h.scene().instantiate(*d->blocks[static_cast<std::size_t>(k)],
                                        {c.column * 1.6f, c.row * 1.6f, 0}, d->blocksFolder);
        b.setActive(true);
        for (auto* col : b.getComponents<engine::Collider>()) col->setTrigger(true);
        return b;
    }
    // A kind that belongs in none of the blueprint's cells.
    static constexpr int kWrong = game::kind::sand;
    // What the count says, or "hidden".
    std::string shown() {
        auto* view = h.find("liveCount");
        if (!view) return "hidden";
        auto* t = h.component<engine::Text>("liveCountText");
        return t ? t->text : "no text";
    }
    bool legendShows() { return h.find("blueprintLegend") != nullptr; }
};

}  // namespace

TEST(LiveCount, AtTheEndItIsTheFinishChecksCount) {
    CountGame g;
    ASSERT_EQ(static_cast<int>(g.cells().size()), kHouseCells);
    g.pastCountdown();
    // 53 right blocks, and 10 wrong ones that count for nothing.
    for (int i = 0; i < 53; ++i) g.put(g.cells()[i].kind, g.cells()[i]);
    for (int i = 53; i < 63; ++i) g.put(CountGame::kWrong, g.cells()[i]);
    g.h.seconds(0.5);
    EXPECT_EQ(g.shown(), "53 / 100");
    // The clock runs down to its last second with the count unchanged.
    while (g.d->timerCount > 1 && !g.d->finished) g.h.seconds(1);
    EXPECT_EQ(g.d->dayText->text, "00:01s");
    EXPECT_EQ(g.shown(), "53 / 100");
    g.h.seconds(2.5);
    ASSERT_TRUE(g.d->finished);
    // 53 of 100 scores 52% (a single-precision quotient, floored), from the same count.
    for (engine::Text* t : g.d->gameEndTextPercentage) EXPECT_EQ(t->text, "52%");
    EXPECT_EQ(g.d->houseCount, (game::HouseCount{53, kHouseCells}));
    EXPECT_EQ(g.shown(), "hidden");
    EXPECT_EQ(g.h.component<engine::Text>("liveCountText"), nullptr);
}

TEST(LiveCount, FollowsEveryChangeOfTheBlueprintsCells) {
    CountGame g;
    g.pastCountdown();
    g.h.seconds(0.5);
    EXPECT_EQ(g.shown(), "0 / 100");
    const auto& c = g.cells();
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* expect;
    };
    engine::GameObject* first = nullptr;
    const Step steps[] = {
        {"a right block", [&] { first = &g.put(c[0].kind, c[0]); }, "1 / 100"},
        {"a wrong block", [&] { g.put(CountGame::kWrong, c[1]); }, "1 / 100"},
        {"the right block beside the wrong one", [&] { g.put(c[1].kind, c[1]); }, "2 / 100"},
        {"the first block broken", [&] { g.h.scene().destroy(*first); }, "1 / 100"},
        {"a right block outside the blueprint",
         [&] {
             g.put(c[2].kind, {c[2].column, c[2].row + 20, c[2].kind});
         },
         "1 / 100"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // A few times a second: within half a second it shows.
        g.h.seconds(0.5);
        EXPECT_EQ(g.shown(), s.expect);
    }
}

TEST(LiveCount, ShowsOnlyWhileTheChallengeClockRuns) {
    {
        CountGame g;
        g.h.seconds(2);
        EXPECT_EQ(g.shown(), "hidden") << "during the countdown";
        g.h.seconds(2.3);
        EXPECT_EQ(g.shown(), "0 / 100") << "once the clock runs";
        ASSERT_TRUE(g.h.tap("doneButton"));
        g.h.frames(2);
        EXPECT_EQ(g.shown(), "hidden") << "after the house is scored";
        // Once the challenge is over the clock panel may show the day again: the count stays
        // away.
        g.d->clockText->gameObject().parent()->setActive(true);
        g.h.seconds(1);
        EXPECT_EQ(g.shown(), "hidden") << "with the clock panel back after the challenge";
    }
    {
        CountGame g;
        g.pastCountdown();
        g.d->player->getComponent<game::stick>()->playerDied();
        g.h.seconds(1.5);
        EXPECT_EQ(g.shown(), "hidden") << "after a death";
        EXPECT_FALSE(g.d->clockRunning);
    }
}

TEST(LiveCount, ATapBringsTheLegendBackForAFewSeconds) {
    CountGame g;
    g.pastCountdown();
    g.h.frames(2);
    ASSERT_FALSE(g.legendShows()) << "gone when the clock started";
    ASSERT_TRUE(g.h.tap("liveCount"));
    ASSERT_TRUE(g.legendShows());
    // Under the count, with every kind of the blueprint.
    auto* legend = g.h.find("blueprintLegend");
    engine::Rect count = g.h.engine().uiScreenRect(*g.h.find("liveCount"));
    engine::Rect box = g.h.engine().uiScreenRect(*legend);
    EXPECT_GE(box.y, count.y + count.h);
    for (const char* name :
         {"wool", "woolGray", "wood2", "woolOrange", "ironBlock", "glassBlue", "leaves", "door2"})
        EXPECT_NE(g.h.find(std::string("legendCount_") + name), nullptr) << name;
    g.h.seconds(2);
    EXPECT_TRUE(g.legendShows());
    g.h.seconds(4);
    EXPECT_FALSE(g.legendShows());
    // Asked for again, it comes again; the end of the challenge takes it away at once.
    ASSERT_TRUE(g.h.tap("liveCount"));
    EXPECT_TRUE(g.legendShows());
    ASSERT_TRUE(g.h.tap("doneButton"));
    g.h.frames(2);
    EXPECT_FALSE(g.legendShows());
}
