// Water and lava near each other make stone in the free point between them, every 3 seconds of
// game time for as long as both stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/numbers.hpp"
#include "world/block_behaviour_setup.hpp"

using behaviour_support::Offset;
using touch_support::at;
using touch_support::cloneOf;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kStoneSound = 7;  // entry of the controller's sound list
constexpr int kRow = 16;        // high above the world, where nothing else stands
constexpr int kSpacing = 8;     // columns between the pairs of a test
int columnFor(int n) {
    return -36 + n * kSpacing;
}

struct LiquidWorld {
    explicit LiquidWorld(unsigned seed, bool sound = true) : w(seed, false) {
        // The camp's own lava, water and stone ledge stay out of the counts: only a case's
        // blocks are in this world.
        if (engine::GameObject* camp = w.h.find("sceneBlocks")) {
            std::vector<engine::GameObject*> own = camp->children();
            for (auto* o : own)
                if (o->name == cloneOf(kind::stone) || o->name == cloneOf(kind::lava) ||
                    o->name == cloneOf(kind::water))
                    w.h.scene().destroy(*o);
        }
        behaviour_support::equipLiquids(w);
        w.d->globalSound = sound;
        w.settle();
    }
    engine::GameObject& put(int k, int column, int row) { return w.put(k, at(column), at(row)); }
    engine::GameObject* stoneAt(int column, int row) {
        return w.inCell(cloneOf(kind::stone), at(column), at(row));
    }
    int stoneSounds(std::size_t mark) {
        auto s = w.soundsSince(mark);
        return static_cast<int>(std::count(s.begin(), s.end(), kStoneSound));
    }
    double now() { return w.h.engine().time.time; }
    // Frames until a stone stands in the cell or game time reaches until; the time it appeared,
    // or -1.
    double stoneAppears(int column, int row, double until) {
        while (now() < until) {
            w.h.frames(1);
            if (stoneAt(column, row)) return now();
        }
        return -1;
    }
    TouchWorld w;
};

int pairingsOf(engine::GameObject& waterBlock) {
    return waterBlock.getComponent<game::water>()->pairings;
}

}  // namespace

TEST(WaterLava, StoneFormsInTheMiddleCellThreeSecondsLater) {
    enum class Order { WaterFirst, LavaFirst, SameFrame };
    struct Case {
        const char* what;
        Order order;
        bool sound;
        int pairings;  // both searches find each other when both blocks start together
    };
    const Case cases[] = {
        {"lava placed by water, sound on", Order::WaterFirst, true, 1},
        {"lava placed by water, sound off", Order::WaterFirst, false, 1},
        {"water placed by lava, sound on", Order::LavaFirst, true, 1},
        {"water placed by lava, sound off", Order::LavaFirst, false, 1},
        {"both placed together", Order::SameFrame, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiquidWorld l(3, c.sound);
        const int col = columnFor(0);
        std::size_t mark = l.w.soundMark();
        engine::GameObject* waterBlock = nullptr;
        switch (c.order) {
            case Order::WaterFirst:
                waterBlock = &l.put(kind::water, col, kRow);
                l.w.settle();
                l.put(kind::lava, col + 2, kRow);
                break;
            case Order::LavaFirst:
                l.put(kind::lava, col + 2, kRow);
                l.w.settle();
                waterBlock = &l.put(kind::water, col, kRow);
                break;
            case Order::SameFrame:
                waterBlock = &l.put(kind::water, col, kRow);
                l.put(kind::lava, col + 2, kRow);
                break;
        }
        l.w.h.frames(1);  // the start step of the block placed last
        double paired = l.now();
        EXPECT_EQ(pairingsOf(*waterBlock), c.pairings);
        double when = l.stoneAppears(col + 1, kRow, paired + 4);
        ASSERT_GT(when, 0);
        EXPECT_GE(when - paired, 3.0 - kFrame);
        EXPECT_LE(when - paired, 3.0 + kFrame);
        engine::GameObject* stone = l.stoneAt(col + 1, kRow);
        EXPECT_EQ(stone->parent(), l.w.d->blocksFolder);
        EXPECT_EQ(stone->rotation(), 0.0f);
        EXPECT_EQ(l.stoneSounds(mark), c.sound ? 1 : 0);
        // With the stone standing there, nothing more happens.
        l.w.h.seconds(10);
        EXPECT_EQ(l.w.count(cloneOf(kind::stone)), 1);
        EXPECT_EQ(l.stoneSounds(mark), c.sound ? 1 : 0);
    }
}

TEST(WaterLava, TakenMiddleCellMakesNothingButPollingGoesOn) {
    LiquidWorld l(4);
    const int col = columnFor(0);
    engine::ObjectRef blocker = &l.put(kind::wood, col + 1, kRow);
    l.put(kind::water, col, kRow);
    l.w.settle();
    std::size_t mark = l.w.soundMark();
    l.put(kind::lava, col + 2, kRow);
    l.w.h.frames(1);
    double paired = l.now();
    // Three polls pass: the wood stays alone in its cell, no stone, no sound.
    l.w.h.seconds(9.5);
    EXPECT_TRUE(blocker);
    EXPECT_EQ(l.w.count(cloneOf(kind::stone)), 0);
    EXPECT_EQ(l.stoneSounds(mark), 0);
    // Cleared half a second after the third poll: the fourth, at 12 s, makes the stone.
    l.w.h.scene().destroy(*blocker);
    double when = l.stoneAppears(col + 1, kRow, paired + 13);
    ASSERT_GT(when, 0);
    EXPECT_NEAR(when - paired, 12.0, 2 * kFrame);
    EXPECT_EQ(l.stoneSounds(mark), 1);
}

TEST(WaterLava, BrokenStoneIsMadeAgainAtTheNextPoll) {
    LiquidWorld l(5);
    const int col = columnFor(0);
    l.put(kind::water, col, kRow);
    l.w.settle();
    std::size_t mark = l.w.soundMark();
    l.put(kind::lava, col + 2, kRow);
    l.w.h.frames(1);
    double paired = l.now();
    ASSERT_GT(l.stoneAppears(col + 1, kRow, paired + 4), 0);
    // Broken a second after it was made: the poll at 6 s makes a new one, no sooner.
    l.w.h.seconds(1);
    l.w.h.scene().destroy(*l.stoneAt(col + 1, kRow));
    double when = l.stoneAppears(col + 1, kRow, paired + 7);
    ASSERT_GT(when, 0);
    EXPECT_NEAR(when - paired, 6.0, 2 * kFrame);
    EXPECT_EQ(l.w.count(cloneOf(kind::stone)), 1);
    EXPECT_EQ(l.stoneSounds(mark), 2);
}

TEST(WaterLava, LavaBrokenEndsThePairing) {
    LiquidWorld l(6);
    // Left: lava broken before the first poll. Right: lava broken after the stone was made,
    // and then the stone broken too.
    const int early = columnFor(0), late = columnFor(1);
    auto& earlyWater = l.put(kind::water, early, kRow);
    auto& lateWater = l.put(kind::water, late, kRow);
    l.w.settle();
    std::size_t mark = l.w.soundMark();
    auto& earlyLava = l.put(kind::lava, early + 2, kRow);
    auto& lateLava = l.put(kind::lava, late + 2, kRow);
    l.w.h.frames(1);
    double paired = l.now();
    EXPECT_EQ(pairingsOf(earlyWater), 1);
    l.w.h.seconds(1.5);
    l.w.h.scene().destroy(earlyLava);
    ASSERT_GT(l.stoneAppears(late + 1, kRow, paired + 4), 0);
    l.w.h.scene().destroy(lateLava);
    l.w.h.frames(1);
    l.w.h.scene().destroy(*l.stoneAt(late + 1, kRow));
    l.w.h.seconds(10);
    EXPECT_EQ(l.stoneAt(early + 1, kRow), nullptr);
    EXPECT_EQ(l.stoneAt(late + 1, kRow), nullptr);
    EXPECT_EQ(l.w.count(cloneOf(kind::stone)), 0);
    EXPECT_EQ(l.stoneSounds(mark), 1);  // the one stone made before the lava went
    EXPECT_EQ(pairingsOf(earlyWater), 0);
    EXPECT_EQ(pairingsOf(lateWater), 0);
    EXPECT_TRUE(earlyWater.live());
    EXPECT_TRUE(lateWater.live());
}

TEST(WaterLava, WaterBrokenDuringTheWaitMakesNothing) {
    LiquidWorld l(7);
    const int col = columnFor(0);
    auto& first = l.put(kind::water, col, kRow);
    l.w.settle();
    std::size_t mark = l.w.soundMark();
    engine::ObjectRef lava = &l.put(kind::lava, col + 2, kRow);
    l.w.h.frames(1);
    l.w.h.seconds(1.5);
    l.w.h.scene().destroy(first);
    l.w.h.seconds(10);
    EXPECT_EQ(l.w.count(cloneOf(kind::stone)), 0);
    EXPECT_EQ(l.stoneSounds(mark), 0);
    EXPECT_TRUE(lava);
    // New water in the same cell finds the lava by itself.
    auto& second = l.put(kind::water, col, kRow);
    l.w.h.frames(1);
    double paired = l.now();
    EXPECT_EQ(pairingsOf(second), 1);
    double when = l.stoneAppears(col + 1, kRow, paired + 4);
    ASSERT_GT(when, 0);
    EXPECT_NEAR(when - paired, 3.0, kFrame);
    EXPECT_EQ(l.stoneSounds(mark), 1);
}

// Water stands first; lava placed later looks along its own row only, two cells each way.
TEST(Lava, SearchReachesTwoCellsAlongItsOwnRow) {
    struct Case {
        Offset water;  // from the lava
        bool found;
        bool stone;  // in the cell between them
    };
    const Case cases[] = {
        {{2, 0}, true, true},
        {{-2, 0}, true, true},
        // Right next to it: the point between them lies inside both blocks.
        {{1, 0}, true, false},
        {{-1, 0}, true, false},
        {{3, 0}, false, false},
        {{-3, 0}, false, false},
        // One row up or down is out of the strip, however close.
        {{0, 1}, false, false},
        {{0, -1}, false, false},
        {{1, 1}, false, false},
        {{-1, -1}, false, false},
        {{2, 1}, false, false},
        {{-2, -1}, false, false},
    };
    LiquidWorld l(8, false);
    std::vector<engine::GameObject*> waters;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        int col = columnFor(static_cast<int>(i));
        waters.push_back(
            &l.put(kind::water, col + cases[i].water.column, kRow + cases[i].water.row));
    }
    l.w.settle();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        l.put(kind::lava, columnFor(static_cast<int>(i)), kRow);
    l.w.h.frames(1);
    l.w.h.seconds(3.5);
    int stones = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.water.column) + "," + std::to_string(c.water.row));
        EXPECT_EQ(pairingsOf(*waters[i]), c.found ? 1 : 0);
        int between = c.water.column / 2;  // the middle cell of a pair two cells apart
        bool made = c.water.row == 0 && between != 0 &&
                    l.stoneAt(columnFor(static_cast<int>(i)) + between, kRow) != nullptr;
        EXPECT_EQ(made, c.stone);
        if (c.stone) ++stones;
    }
    l.w.h.seconds(6);
    EXPECT_EQ(l.w.count(cloneOf(kind::stone)), stones);
}

// Lava stands first; water placed later looks all round it, within 2.5 units of its centre.
TEST(Lava, WaterPlacedLaterFindsLavaAllRoundIt) {
    struct Case {
        Offset lava;  // from the water
        bool found;
        bool stone;
    };
    const Case cases[] = {
        {{2, 0}, true, true},
        {{-2, 0}, true, true},
        // Found, but the meeting point lies inside the water block: never free.
        {{1, 0}, true, false},
        {{0, 1}, true, false},
        {{0, -1}, true, false},
        {{1, 1}, true, false},
        {{-1, -1}, true, false},
        {{0, 2}, true, false},
        // Beyond the radius.
        {{2, 1}, false, false},
        {{-2, -1}, false, false},
        {{3, 0}, false, false},
        {{0, 3}, false, false},
    };
    LiquidWorld l(9, false);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        int col = columnFor(static_cast<int>(i));
        l.put(kind::lava, col + cases[i].lava.column, kRow + cases[i].lava.row);
    }
    l.w.settle();
    std::vector<engine::GameObject*> waters;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        waters.push_back(&l.put(kind::water, columnFor(static_cast<int>(i)), kRow));
    l.w.h.frames(1);
    l.w.h.seconds(3.5);
    int stones = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.lava.column) + "," + std::to_string(c.lava.row));
        EXPECT_EQ(pairingsOf(*waters[i]), c.found ? 1 : 0);
        int between = c.lava.column / 2;
        bool made = c.lava.row == 0 && between != 0 &&
                    l.stoneAt(columnFor(static_cast<int>(i)) + between, kRow) != nullptr;
        EXPECT_EQ(made, c.stone);
        if (c.stone) ++stones;
    }
    l.w.h.seconds(6);
    EXPECT_EQ(l.w.count(cloneOf(kind::stone)), stones);
}

// Lava placed one row above water is missed by its own search, but water placed beside it later
// finds it.
TEST(Lava, OneRowApartIsFoundOnlyByWaterPlacedLater) {
    LiquidWorld l(10, false);
    const int col = columnFor(0);
    auto& below = l.put(kind::water, col, kRow);
    l.w.settle();
    l.put(kind::lava, col + 1, kRow + 1);
    l.w.h.frames(1);
    EXPECT_EQ(pairingsOf(below), 0);
    auto& beside = l.put(kind::water, col + 2, kRow);
    l.w.h.frames(1);
    EXPECT_EQ(pairingsOf(beside), 1);
    EXPECT_EQ(pairingsOf(below), 0);
    // The point between them lies inside the later water block: no stone.
    l.w.h.seconds(10);
    EXPECT_EQ(l.w.count(cloneOf(kind::stone)), 0);
    EXPECT_EQ(pairingsOf(beside), 1);
}
