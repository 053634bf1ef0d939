/*
 * Compares the house blueprints with a table of totals, extents, counts per kind and door cells.
 * The table supplies both the test parameters and the expected values: the parameterised tests run
 * once for each row and fetch the blueprint by the row's house number. A plain test at the end
 * ties the table's length and numbering to the blueprint list. The order of the cells, by column
 * and then by row, is checked by itself and is also what lets the door test compare its lists
 * directly.
 */
#include "world/blueprints.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <ostream>
#include <ranges>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/catalogue.hpp"

namespace {

using game::BlueprintCell;
namespace kind = game::kind;

struct DoorCell {
    int column;
    int row;
    int kind;
};

// What each house is meant to be, written down independently of the drawings in blueprints.cpp:
// totals, extents and per-kind counts as the house list states them, and the door cells.
struct HouseCase {
    // Counts from 1; the blueprint sits at index number - 1.
    int number;
    // Must equal the sum of the counts below, as for house 7: 18 + 13 + 10 + 10 + 3 + 1 = 55.
    int total;
    int minColumn;
    int maxColumn;
    // The lowest row has no field because it is 3 for every house.
    int maxRow;
    // Compared as a whole map, so a kind that is not listed must not occur in the house, and an
    // entry with a count of 0 would fail.
    std::map<int, int> counts;  // kind -> cells
    // May be listed in any order, as the door test sorts them; empty for a house without doors.
    std::vector<DoorCell> doors;
};

// The table is built on the first call and kept, so the suite's instantiation and the list test
// read the same rows regardless of the order in which static objects are initialised.
const std::vector<HouseCase>& houseCases() {
    // clang-format off
    // number, total, columns min..max, top row, cells per kind, door cells
    static const std::vector<HouseCase> cases{
        {1, 100, -7, 5, 11,
         {{kind::wool, 34}, {kind::woolGray, 18}, {kind::wood2, 14}, {kind::woolOrange, 12},
          {kind::ironBlock, 12}, {kind::glassBlue, 6}, {kind::leaves, 3}, {kind::door2, 1}},
         {{1, 3, kind::door2}}},
        {2, 85, -5, 5, 12,
         {{kind::wool, 37}, {kind::wood2, 18}, {kind::leaves, 8}, {kind::glassBlue, 8},
          {kind::woolGray, 7}, {kind::woolOrange, 6}, {kind::door2, 1}},
         {{2, 3, kind::door2}}},
        {3, 94, -6, 6, 10,
         {{kind::woolGray, 38}, {kind::wool, 22}, {kind::glassBlue, 17}, {kind::wood2, 16},
          {kind::door2, 1}},
         {{-4, 3, kind::door2}}},
        // The only door of house 4 is in its upper storey.
        {4, 107, -6, 7, 11,
         {{kind::wool, 27}, {kind::bedrock, 25}, {kind::glassBlue, 19}, {kind::wood2, 15},
          {kind::stoneBlock, 12}, {kind::woolGray, 8}, {kind::door2, 1}},
         {{2, 6, kind::door2}}},
        {5, 85, -6, 6, 10,
         {{kind::glassBlue, 38}, {kind::wool, 30}, {kind::wood2, 16}, {kind::door2, 1}},
         {{0, 3, kind::door2}}},
        {6, 78, -5, 6, 10,
         {{kind::wool, 26}, {kind::bedrock, 17}, {kind::wood2, 16}, {kind::glassBlue, 12},
          {kind::leaves, 6}, {kind::door2, 1}},
         {{0, 3, kind::door2}}},
        {7, 55, -6, 6, 8,
         {{kind::wool, 18}, {kind::bedrock, 13}, {kind::leaves, 10}, {kind::glassBlue, 10},
          {kind::woolGray, 3}, {kind::door, 1}},
         {{1, 3, kind::door}}},
        // Houses 8 and 9 have a second, upper door at row 7.
        {8, 78, -6, 5, 9,
         {{kind::wood2, 30}, {kind::wool, 30}, {kind::glassBlue, 14}, {kind::door2, 2},
          {kind::leaves, 2}},
         {{-5, 7, kind::door2}, {1, 3, kind::door2}}},
        {9, 87, -6, 5, 10,
         {{kind::wool, 31}, {kind::wood2, 26}, {kind::glassBlue, 13}, {kind::woolGray, 12},
          {kind::leaves, 3}, {kind::door2, 2}},
         {{-2, 3, kind::door2}, {3, 7, kind::door2}}},
        // Houses 10 and 11 have no door.
        {10, 74, -6, 6, 10,
         {{kind::wood2, 35}, {kind::wood, 18}, {kind::glassBlue, 15}, {kind::leaves, 6}},
         {}},
        {11, 68, -5, 5, 9,
         {{kind::wool, 22}, {kind::glassBlue, 20}, {kind::bedrock, 15}, {kind::wood, 6},
          {kind::leaves, 5}},
         {}},
        {12, 80, -6, 6, 9,
         {{kind::wool, 27}, {kind::glassBlue, 20}, {kind::stoneBlock, 19}, {kind::wood2, 10},
          {kind::leaves, 3}, {kind::door2, 1}},
         {{-1, 3, kind::door2}}},
        {13, 78, -6, 6, 9,
         {{kind::stoneBlock, 33}, {kind::wood2, 31}, {kind::wood, 8}, {kind::glassBlue, 3},
          {kind::leaves, 2}, {kind::door, 1}},
         {{1, 3, kind::door}}},
    };
    // clang-format on
    return cases;
}

// Keeps failure messages short: gtest would otherwise dump the case's bytes.
void PrintTo(const HouseCase& house, std::ostream* out) {
    *out << "house" << house.number;
}

bool isDoor(int k) {
    return k == kind::door || k == kind::door2;
}

class BlueprintsTest : public ::testing::TestWithParam<HouseCase> {
  protected:
    const game::Blueprint& house() const {
        // at() throws for a number beyond the list, which fails the test instead of reading
        // outside it.
        return game::blueprints().at(static_cast<std::size_t>(GetParam().number - 1));
    }
};

TEST_P(BlueprintsTest, NameMatchesIndex) {
    EXPECT_EQ(house().name, "house" + std::to_string(GetParam().number));
}

TEST_P(BlueprintsTest, TotalAndCountPerKind) {
    const auto& cells = house().cells;
    EXPECT_EQ(static_cast<int>(cells.size()), GetParam().total);

    std::map<int, int> counts;
    for (const auto& cell : cells) ++counts[cell.kind];
    EXPECT_EQ(counts, GetParam().counts);
}

TEST_P(BlueprintsTest, FitsTheBuildingArea) {
    const auto& cells = house().cells;
    // Must stop the test, since minmax below needs at least one element.
    ASSERT_FALSE(cells.empty());
    for (const auto& cell : cells) {
        // The limits shared by all houses: columns -7 to 7 and rows 3 to 12. House 1 reaches the
        // left edge, house 4 the right one and house 2 the top. The exact extents of each house
        // follow below.
        EXPECT_GE(cell.column, -7);
        EXPECT_LE(cell.column, 7);
        EXPECT_GE(cell.row, 3);
        EXPECT_LE(cell.row, 12);
    }
    const auto [minColumn, maxColumn] = std::ranges::minmax(
        cells | std::views::transform([](const BlueprintCell& c) { return c.column; }));
    const auto [minRow, maxRow] = std::ranges::minmax(
        cells | std::views::transform([](const BlueprintCell& c) { return c.row; }));
    EXPECT_EQ(minColumn, GetParam().minColumn);
    EXPECT_EQ(maxColumn, GetParam().maxColumn);
    EXPECT_EQ(minRow, 3) << "every house stands directly on the surface row";
    EXPECT_EQ(maxRow, GetParam().maxRow);
}

TEST_P(BlueprintsTest, CellsGoColumnByColumnBottomUp) {
    const auto& cells = house().cells;
    for (std::size_t i = 1; i < cells.size(); ++i) {
        const auto& a = cells[i - 1];
        const auto& b = cells[i];
        // tie compares the column first and the row only within one column, so (1, 11) may be
        // followed by (2, 3). The comparison is strict, so a repeated cell fails too.
        EXPECT_LT(std::tie(a.column, a.row), std::tie(b.column, b.row))
            << "cell " << i << " at (" << b.column << ", " << b.row << ") after (" << a.column
            << ", " << a.row << ")";
    }
}

// Finds repeats anywhere in the list, not just between neighbours, so a duplicate is reported as
// one even when the order is broken as well.
TEST_P(BlueprintsTest, NoTwoCellsShareAPosition) {
    std::set<std::pair<int, int>> seen;
    for (const auto& cell : house().cells)
        EXPECT_TRUE(seen.insert({cell.column, cell.row}).second)
            << "(" << cell.column << ", " << cell.row << ") twice";
}

TEST_P(BlueprintsTest, DoorsWhereExpectedWithRoomAbove) {
    const auto& cells = house().cells;
    std::vector<std::tuple<int, int, int>> doors;
    for (const auto& cell : cells)
        if (isDoor(cell.kind)) doors.emplace_back(cell.column, cell.row, cell.kind);
    // The kind is part of the tuple, so a door of the other kind in the right cell still fails.
    std::vector<std::tuple<int, int, int>> expected;
    for (const auto& door : GetParam().doors)
        expected.emplace_back(door.column, door.row, door.kind);
    std::ranges::sort(expected);
    EXPECT_EQ(doors, expected);  // cells are sorted by column then row, as is `expected`

    // The cell above every door is left empty.
    for (const auto& [column, row, k] : doors) {
        // Any kind of block counts as blocking. The door of house 1 at (1, 3) needs (1, 4) to be
        // absent from the cells; for houses 10 and 11 the loop has nothing to check.
        const bool blocked = std::ranges::any_of(
            cells, [&](const BlueprintCell& c) { return c.column == column && c.row == row + 1; });
        EXPECT_FALSE(blocked) << "cell above the door at (" << column << ", " << row << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(AllHouses, BlueprintsTest, ::testing::ValuesIn(houseCases()),
                         [](const ::testing::TestParamInfo<HouseCase>& info) {
                             // Names the test instances after the house, as in
                             // "NameMatchesIndex/house4", instead of by position. gtest requires
                             // these names to be unique and made of letters, digits and
                             // underscores.
                             return "house" + std::to_string(info.param.number);
                         });

// Guards the table above: a house missing from it would go unchecked.
TEST(BlueprintsListTest, EveryHouseIsChecked) {
    // Equal sizes alone would accept one house listed twice and another left out, so the loop also
    // requires the numbers to run 1, 2, 3 and on without a gap.
    ASSERT_EQ(houseCases().size(), game::blueprints().size());
    for (std::size_t i = 0; i < houseCases().size(); ++i)
        EXPECT_EQ(houseCases()[i].number, static_cast<int>(i) + 1);
}

}  // namespace
