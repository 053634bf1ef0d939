// The houses cell by cell, and the latest a crop may ripen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control/touch_world.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"
#include "world/carrot.hpp"
#include "world/psenica.hpp"
#include "world/spawner_block.hpp"

namespace {

// The kind of each letter of the drawings below, by number and by instance name.
struct Letter {
    char letter;
    // Index into the display's block templates; HouseLettersNameTheirKinds checks it against the
    // instance name.
    int kind;
    const char* instance;
};
constexpr Letter kLetters[] = {
    {'L', 2, "leaves(Clone)"},      {'T', 3, "wood(Clone)"},     {'P', 16, "wood2(Clone)"},
    {'D', 17, "door(Clone)"},       {'B', 32, "bedrock(Clone)"}, {'I', 35, "ironBlock(Clone)"},
    {'S', 56, "stoneBlock(Clone)"}, {'U', 63, "wool(Clone)"},    {'g', 65, "glassBlue(Clone)"},
    {'G', 67, "woolGray(Clone)"},   {'d', 70, "door2(Clone)"},   {'O', 71, "woolOrange(Clone)"},
};

const Letter* letterFor(char c) {
    // Case matters: 'G' is gray wool and 'g' is blue glass. An unknown letter gives nullptr, which
    // the caller has to check.
    for (const Letter& l : kLetters)
        if (l.letter == c) return &l;
    return nullptr;
}

// Every house as it is meant to look, top row first, columns -7 to 7 left to right.
//                -7      0      7
constexpr const char* kHouses[13] = {
    R"(row 11 .......GGG.....
       row 10 UUUUUUUUUUU....
       row  9 UOPggPOGGG.....
       row  8 UOPggPOGUUUUU..
       row  7 UOPggPOGGGPPU..
       row  6 UUUUUUUUUGPPU..
       row  5 .OIIIIOGGGPPU..
       row  4 LOIIIIOG.GUUU..
       row  3 LOIIIIOGdGPPL..)",
    R"(row 12 ...UUUUUUU.....
       row 11 ...UPPPPP......
       row 10 ...UPgPUUUUU...
       row  9 ...UPgPUOgO....
       row  8 ...UPgPUOgO....
       row  7 ...UPgPUOgO....
       row  6 ...UPgPUUUUU...
       row  5 ...UPPPUGGGU...
       row  4 ..LUUUUUG.GUL..
       row  3 ..LLLLLUGdGUL..)",
    R"(row 10 ..GGGGGG.......
       row  9 .UGgGGgGUUUUUU.
       row  8 .UGgGGgGggPPgU.
       row  7 .UGgGGgGggPPgU.
       row  6 .UGgGGgGggPPgU.
       row  5 .UGGGGGGUUUUUU.
       row  4 .UG.GGGGPPPPP..
       row  3 .UGdGGGGPPPPP..)",
    R"(row 11 .......GGGGGGGG
       row 10 .UUUUUUUBBBBBB.
       row  9 ..gggggUBBBBBB.
       row  8 ..gggggUBBBBBB.
       row  7 ..gggggUB.BBBB.
       row  6 .UUUUUUUBdBUUUU
       row  5 ..PPPPPPSSSUgg.
       row  4 ..PPPPPSSSSUgg.
       row  3 ..PPPPSSSSSUUUU)",
    R"(row 10 ......UUUUUUUU.
       row  9 ......UPggggg..
       row  8 ......UPggggg..
       row  7 .gggggUPggggg..
       row  6 .UUUUUUUUUUUUU.
       row  5 .UPgggPPPgggPU.
       row  4 .UPgggP.PgggPU.
       row  3 .UPgggPdPgggPU.)",
    R"(row 10 .........BBB...
       row  9 ..UUUUUUUBgBUU.
       row  8 .........BgBgU.
       row  7 ...LLLLLLBgBgU.
       row  6 ..UUUUUUUBgBgU.
       row  5 ..UPPPPPPBgBgU.
       row  4 ..UPPPP.PBgBgU.
       row  3 ..UPPPPdPBgBUU.)",
    R"(row  8 .......BBB.....
       row  7 ..UUUUUBGBUUU..
       row  6 ..UggggBGB.....
       row  5 ..UggggBGBgg...
       row  4 ..UUUUUB.BUUU..
       row  3 .LLLLLLBDBLLLL.)",
    R"(row  9 .UUUUUUUUUUUU..
       row  8 .U.UUPPggggP...
       row  7 .UdUUPPggggP...
       row  6 .UUUUUUUUUUUU..
       row  5 .PPPPPPPPPPP...
       row  4 .PgggPPP.PPP...
       row  3 .PgggPLPdPPPL..)",
    R"(row 10 ..PPPUUUUUUUU..
       row  9 ..PgPGgGgPPPU..
       row  8 ..PPPGgGgP.PU..
       row  7 ..PgPGgGgPdPU..
       row  6 ..PPPUUUUUUUU..
       row  5 ..PgPUUUgGgGG..
       row  4 ..PPP.UUgGgGG..
       row  3 .LLLPdUUUUUUU..)",
    R"(row 10 .PPPPPPPPPPPPP.
       row  9 .PTTggTgTgTgT..
       row  8 .PTTggTgTgTgT..
       row  7 .PTTggTgTgTgT..
       row  6 .PPPPPPPPPPPPP.
       row  5 .......P.....P.
       row  4 .......P.....P.
       row  3 .LLLLLLP.....P.)",
    R"(row  9 .......BBB.....
       row  8 ..UUUUUBgBUUU..
       row  7 ..UggggBgBggU..
       row  6 ..UggggBgBggU..
       row  5 ..UUUUUBgBUUU..
       row  4 ...TggTBgBTTU..
       row  3 ..LLLLLBgBTTU..)",
    R"(row  9 .UUUUSSSUUUUUU.
       row  8 ...PPSSSggUggU.
       row  7 ...PPSSSggUggU.
       row  6 ..UUUSSSUUUggU.
       row  5 ...PPSSSggUggU.
       row  4 ...PPS.SggUggU.
       row  3 ..LLLSdSPPUggU.)",
    R"(row  9 ...SSSSSSSSS...
       row  8 ..SSSSSSSSSSS..
       row  7 .SSSSSSSSSSSSS.
       row  6 ..TPPPPPPPPPT..
       row  5 ..TPggPPPPgPT..
       row  4 ..TPPPPP.PPPT..
       row  3 .LTPPPPPDPPPTL.)",
};

using Cell = std::pair<int, int>;  // column, row

// The instance name wanted in each cell of a drawing.
std::map<Cell, std::string> cellsOf(std::string_view drawing) {
    // Each line holds a row number at offset 4 and fifteen letters from offset 7. In "row 11
    // .......GGG....." the three G stand at indexes 7 to 9, so they land in columns 0 to 2 of row
    // 11.
    std::map<Cell, std::string> out;
    std::size_t at = 0;
    // Looking for the word "row" skips the indentation inside the raw strings. It works as long as
    // no run of legend letters spells that word.
    while ((at = drawing.find("row", at)) != std::string_view::npos) {
        std::size_t end = drawing.find('\n', at);
        // The last line of a drawing has no newline after it; npos then takes everything up to the
        // end.
        std::string_view line = drawing.substr(at, end == std::string_view::npos ? end : end - at);
        // Moves past the word just found, otherwise the next search would find the same line for
        // ever. The line itself is already cut out, so the offsets below still count from its
        // start.
        at += 3;
        // The field is two characters wide; stoi skips the leading blank of a one-digit row such
        // as " 9".
        int row = std::stoi(std::string(line.substr(4, 2)));
        std::string_view letters = line.substr(7);
        // A missing or extra character would shift the cells after it by a column. EXPECT is used
        // because ASSERT can't be used in a function that returns a value.
        EXPECT_EQ(letters.size(), 15u) << line;
        for (std::size_t i = 0; i < letters.size(); ++i) {
            if (letters[i] == '.') continue;
            const Letter* l = letterFor(letters[i]);
            EXPECT_NE(l, nullptr) << line;
            // Index 0 is column -7 and index 14 is column 7. An unknown letter has been reported
            // above and is left out here instead of being dereferenced.
            if (l) out[{static_cast<int>(i) - 7, row}] = l->instance;
        }
    }
    return out;
}

// How many cells of a house are filled, written down apart from the drawing so that a slip in
// either one shows.
struct HouseTotal {
    int house;
    int cells;
};

}  // namespace

// Each house builder lays its shadow blocks out exactly as drawn: the right kind in every cell.
TEST(WorldRules, EveryHouseHasTheRightKindInEveryCell) {
    testing_support::GameHarness h(3);
    h.settings().setInt("loadGame", 1);  // no terrain: only the blueprints matter here
    h.load("Staza1");
    auto* d = game::display::of(h.scene());
    auto* spawner = h.find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
    // The builders below dereference the spawner, so the test has to stop here if there is none.
    ASSERT_NE(spawner, nullptr);
    // Plain functions, not member pointers: g++ 12's UBSan misreads an array of those.
    using Builder = void (*)(game::SpawnerBlock&);
    const Builder builders[13] = {[](game::SpawnerBlock& b) { b.CreateSenkaHouse1(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse2(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse3(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse4(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse5(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse6(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse7(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse8(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse9(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse10(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse11(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse12(); },
                                  [](game::SpawnerBlock& b) { b.CreateSenkaHouse13(); }};
    // The drawings themselves, checked against the totals each house is known by.
    const HouseTotal totals[13] = {{1, 100}, {2, 85},  {3, 94}, {4, 107}, {5, 85},
                                   {6, 78},  {7, 55},  {8, 78}, {9, 87},  {10, 74},
                                   {11, 68}, {12, 80}, {13, 78}};
    for (int n = 1; n <= 13; ++n) {
        SCOPED_TRACE("house " + std::to_string(n));
        const auto wanted = cellsOf(kHouses[n - 1]);
        // Checked before anything is built, so a mistyped drawing isn't blamed on the builder.
        // House 7, for example, has 3 + 11 + 8 + 10 + 10 + 13 filled cells from the top row down,
        // which makes 55.
        ASSERT_EQ(static_cast<int>(wanted.size()), totals[n - 1].cells);

        // All builders fill the same folder, so it is emptied first or the previous house would be
        // counted too. The loop takes the first child each time and ends only because destroying a
        // child lowers the count at once.
        engine::GameObject* folder = d->blockSenkaFolder;
        while (folder->childCount() > 0) h.scene().destroy(*folder->child(0));
        // No frame is run between this call and the reading below, so a builder has to place its
        // shadows before it returns.
        builders[n - 1](*spawner);

        std::map<Cell, std::string> built;
        for (engine::GameObject* shadow : folder->children()) {
            // Cells are 1.6 units apart, so a shadow at x = -11.2 belongs to column -7.
            engine::Vec3 p = shadow->position();
            Cell cell{static_cast<int>(std::lround(p.x / 1.6f)),
                      static_cast<int>(std::lround(p.y / 1.6f))};
            // Rounding alone would hide a shadow that is off the grid: x = 3.5 rounds to column 2,
            // but that column lies at 3.2, so this check fails.
            EXPECT_FLOAT_EQ(p.x, static_cast<float>(cell.first) * 1.6f);
            EXPECT_FLOAT_EQ(p.y, static_cast<float>(cell.second) * 1.6f);
            // emplace keeps the first entry and returns false when the cell is taken. Without this
            // check a second shadow in the same cell would vanish from the map unnoticed.
            EXPECT_TRUE(built.emplace(cell, shadow->name).second)
                << "two shadow blocks in (" << cell.first << ", " << cell.second << ")";
        }
        EXPECT_EQ(built.size(), wanted.size());
        // First every drawn cell is looked up among the built ones, then every built cell among
        // the drawn ones. The first pass finds missing and wrong blocks, the second finds blocks
        // where the drawing is empty.
        for (const auto& [cell, name] : wanted) {
            auto it = built.find(cell);
            if (it == built.end()) {
                ADD_FAILURE() << "no shadow block in (" << cell.first << ", " << cell.second
                              << "), wanted " << name;
                // There is no entry to compare a name with, so the remaining check is skipped and
                // the other cells are still examined.
                continue;
            }
            EXPECT_EQ(it->second, name) << "in (" << cell.first << ", " << cell.second << ")";
        }
        for (const auto& [cell, name] : built)
            EXPECT_TRUE(wanted.count(cell))
                << name << " in (" << cell.first << ", " << cell.second << "), drawn empty";
    }
}

// The block templates behind the letters carry the kind numbers of the drawings' legend.
TEST(WorldRules, HouseLettersNameTheirKinds) {
    testing_support::GameHarness h(3);
    h.settings().setInt("loadGame", 1);
    h.load("Staza1");
    auto* d = game::display::of(h.scene());
    for (const Letter& l : kLetters) {
        // The index has to be in range before the next line uses it, so this one stops the test.
        ASSERT_LT(static_cast<std::size_t>(l.kind), d->blocks.size()) << l.letter;
        // Instances carry the template's name with "(Clone)" added, so template "wood" has to
        // match "wood(Clone)" in the legend.
        EXPECT_EQ(d->blocks[static_cast<std::size_t>(l.kind)]->name + "(Clone)", l.instance)
            << l.letter;
    }
}

// Many crops drawn from 55 to 100 seconds: the last of them ripens close to 100 s, and none
// after it.
TEST(WorldRules, CropsRipenAsLateAsOneHundredSecondsButNoLater) {
    for (int crop : {18, 19}) {  // carrot, wheat
        SCOPED_TRACE(crop == 18 ? "carrot" : "wheat");
        // A new world for each crop, so the carrots are gone before the wheat is timed.
        touch_support::TouchWorld w(21, false);
        std::vector<engine::GameObject*> crops;
        // The crops fill five rows of thirty: i % 30 gives columns -30 to -1 and i / 30 gives rows
        // 14 to 18. No two share a cell.
        for (int i = 0; i < 150; ++i)
            crops.push_back(
                &w.put(crop, touch_support::at(-30 + i % 30), touch_support::at(14 + i / 30)));
        w.h.frames(1);  // their start: the ripening waits begin
        // Game time, not wall time, so the ages don't depend on how fast the test runs.
        const double planted = w.h.engine().time.time;
        // A crop carries one of two components, each with its own grow flag. An object with
        // neither never counts as ripe and shows up as a missing age below.
        auto ripe = [](const engine::GameObject& c) {
            if (auto* k = c.getComponent<game::carrot>()) return k->grow;
            if (auto* p = c.getComponent<game::psenica>()) return p->grow;
            return false;
        };
        // Holds the age at which each crop was first seen ripe; the count check in the loop keeps
        // later frames from replacing it.
        std::map<engine::GameObject*, double> age;
        // Runs two seconds past the limit, so a crop ripening at 101 s is recorded and fails the
        // upper bound instead of merely being absent.
        while (w.h.engine().time.time < planted + 102) {
            w.h.frames(1);
            for (auto* c : crops)
                if (!age.count(c) && ripe(*c)) age[c] = w.h.engine().time.time - planted;
        }
        // A crop that never ripened has no age and would be left out of the extremes, so all of
        // them must be present first.
        ASSERT_EQ(age.size(), crops.size());
        double latest = 0, earliest = 1e9;
        for (const auto& [c, a] : age) {
            latest = std::max(latest, a);
            earliest = std::min(earliest, a);
        }
        // Ripeness is looked at once a frame, so an age can be off by about a frame; the bounds at
        // 100 and 55 seconds allow 1/60 s for that.
        EXPECT_LE(latest, 100.0 + 1.0 / 60);
        // With 150 uniform draws the latest falls short of 98 s about once in a thousand seeds.
        EXPECT_GE(latest, 98.0);
        EXPECT_GE(earliest, 55.0 - 1.0 / 60);
        // The mirror of the check on the latest: the chance that none of 150 draws falls in the
        // first 2 of the 45 seconds is (43/45)^150, about 0.001.
        EXPECT_LE(earliest, 57.0);
    }
}
