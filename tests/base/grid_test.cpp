// World positions to cell indices: the game's rounding, and an int for any float at all.
#include "base/grid.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr float kCellSide = 1.6f;  // the grid's cells are 1.6 units square

TEST(CellIndex, RoundsToTheNearestCellAndHalvesToEven) {
    struct Case {
        float cells;  // the coordinate in cells
        int index;
    };
    for (Case c :
         {Case{0, 0}, Case{1, 1}, Case{-1, -1}, Case{0.49f, 0}, Case{0.51f, 1}, Case{-0.51f, -1},
          Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.5f, 0},
          Case{-1.5f, -2}, Case{-2.5f, -2}, Case{-3.5f, -4}, Case{49, 49}, Case{-30, -30}}) {
        const float coordinate = c.cells * kCellSide;
        EXPECT_EQ(game::cellIndex(coordinate), c.index) << c.cells << " cells";
    }
}

TEST(CellIndex, ACoordinateNoWorldHoldsStillGivesAnIntWithRoomAround) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float big = std::numeric_limits<float>::max();
    // The edges of int, as floats, and past them: every one a plain cast could not convert.
    const float intMax = static_cast<float>(INT_MAX), intMin = static_cast<float>(INT_MIN);
    const int top = game::cellIndex(1e38f), bottom = game::cellIndex(-1e38f);
    // Far beyond any place a script may send the character (a million units either way).
    EXPECT_GT(top, 1'000'000 / kCellSide);
    EXPECT_LT(bottom, -1'000'000 / kCellSide);
    // Room for a neighbour's arithmetic (a row below, a sum of two) without overflow.
    EXPECT_LE(top, INT_MAX / 2);
    EXPECT_GE(bottom, INT_MIN / 2);
    struct Case {
        float coordinate;
        int index;
    };
    for (Case c :
         {Case{inf, top}, Case{big, top}, Case{intMax, top}, Case{intMax * kCellSide, top},
          Case{-inf, bottom}, Case{-big, bottom}, Case{intMin, bottom},
          Case{intMin * kCellSide, bottom}, Case{std::nanf(""), 0}, Case{-std::nanf(""), 0}})
        EXPECT_EQ(game::cellIndex(c.coordinate), c.index) << c.coordinate;
}

TEST(CellIndex, IsExactAsFarAsAScriptMayReach) {
    // A million units is 625000 cells; every cell out to there has its own index.
    for (int index : {625000, -625000, 624999, -624999, 100000})
        EXPECT_EQ(game::cellIndex(game::cellCentre(index)), index) << index;
    EXPECT_EQ(game::cellIndex(1'000'000.0f), 625000);
    EXPECT_EQ(game::cellIndex(-1'000'000.0f), -625000);
}

}  // namespace
