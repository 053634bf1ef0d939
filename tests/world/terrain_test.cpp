/*
 * Checks the generated ground of the Staza1 scene by loading it with chosen seeds and reading back
 * the names and positions of the blocks under blocksFolder. Positions are turned into whole
 * columns and rows, so the tests can compare layers, ore shares and tufts cell by cell. Setting
 * loadGame to 1 before the load leaves the terrain out but still picks a blueprint, which the
 * later tests use for quick loads and for rebuilding terrain from a given world seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "base/catalogue.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"
#include "world/blueprints.hpp"
#include "world/spawner_block.hpp"

using testing_support::GameHarness;

namespace {

// A cell is 1.6 units wide. Rounding matters because float division may land just beside the whole
// number: a quotient of -16.9999 must give row -17, while a plain cast would cut it to -16.
int rowOf(const engine::GameObject& o) {
    return static_cast<int>(std::lround(o.position().y / 1.6f));
}
int columnOf(const engine::GameObject& o) {
    return static_cast<int>(std::lround(o.position().x / 1.6f));
}

std::string nameOf(int kind) {
    return std::string(game::kMaterials[kind].name) + "(Clone)";
}

}  // namespace

TEST(Terrain, EveryColumnHasItsLayers) {
    GameHarness h(7);
    h.load("Staza1");
    auto* d = game::display::of(h.scene());
    ASSERT_NE(d, nullptr);
    // column -> row -> names found there
    std::map<int, std::map<int, std::vector<std::string>>> cells;
    int terrain = 0;
    for (auto* b : d->blocksFolder->children()) {
        EXPECT_TRUE(b->activeSelf());
        EXPECT_EQ(b->parent(), d->blocksFolder);
        cells[columnOf(*b)][rowOf(*b)].push_back(b->name);
        if (b->name != nameOf(game::kind::trava)) ++terrain;
    }
    // 80 columns of 23 rows: one surface row, three of grass, sixteen of the ore band and three of
    // bedrock. As the loop below finds exactly one block in each of those cells, this total leaves
    // no room for a stray block elsewhere, tufts aside.
    EXPECT_EQ(terrain, 1840);
    // Has to come before the loop, since cells[a] would quietly add an empty entry for a missing
    // column.
    ASSERT_EQ(cells.size(), 80u);
    const std::set<std::string> ores{nameOf(game::kind::lava), nameOf(game::kind::iron),
                                     nameOf(game::kind::gold), nameOf(game::kind::diamond),
                                     nameOf(game::kind::coal), nameOf(game::kind::stone)};
    for (int a = -40; a <= 39; ++a) {
        SCOPED_TRACE(a);
        auto& col = cells[a];
        ASSERT_EQ(col[2].size(), 1u);
        EXPECT_EQ(col[2][0], "grassNotCollect(Clone)");
        for (int r : {1, 0, -1}) {
            ASSERT_EQ(col[r].size(), 1u);
            EXPECT_EQ(col[r][0], nameOf(game::kind::grass));
        }
        for (int r = -17; r <= -2; ++r) {
            ASSERT_EQ(col[r].size(), 1u) << r;
            EXPECT_TRUE(ores.count(col[r][0])) << col[r][0];
        }
        for (int r : {-18, -19, -20}) {
            ASSERT_EQ(col[r].size(), 1u);
            EXPECT_EQ(col[r][0], nameOf(game::kind::bedrock));
        }
        // Indexing adds empty rows to the map, which is harmless: the tuft loop below finds no
        // names in them.
        for (int r = -30; r <= -21; ++r) EXPECT_TRUE(col[r].empty()) << r;
        // A tuft, if any, sits on the surface and nowhere else.
        for (auto& [r, names] : col) {
            for (auto& n : names) {
                if (n == nameOf(game::kind::trava)) {
                    EXPECT_EQ(r, 3);
                }
            }
        }
    }
    EXPECT_EQ(d->middleVisinaSpawning, 2);
}

TEST(Terrain, AboutAThirdOfColumnsHaveATuft) {
    int tufts = 0, columns = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        GameHarness h(seed);
        h.load("Staza1");
        auto* d = game::display::of(h.scene());
        for (auto* b : d->blocksFolder->children())
            if (b->name == nameOf(game::kind::trava)) ++tufts;
        columns += 80;
    }
    // The cast keeps this from being an integer division, which would give 0.
    double share = static_cast<double>(tufts) / columns;
    // 480 columns: one third +- 5 standard deviations (0.0215).
    EXPECT_NEAR(share, 1.0 / 3.0, 0.11);
}

TEST(Terrain, OreLotteryShares) {
    GameHarness h(11);
    h.load("Staza1");
    auto* spawner = h.find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
    std::map<int, int> counts;
    constexpr int kDraws = 200000;
    for (int i = 0; i < kDraws; ++i) ++counts[spawner->oreLottery()];
    struct Share {
        int kind;
        double expected;
    };
    // Shares follow from the rule order: lava first, then iron, gold, diamond, coal.
    const double e = 1.0 / 150, f = 1.0 / 40, g = 1.0 / 80, hh = 1.0 / 120, l = 1.0 / 150;
    // Each rule is reached only when those before it missed, so its odds are multiplied by their
    // misses. Iron gets 149/150 * 1/40, about 0.0248, and coal ends up rarer than lava, about
    // 0.0063 against 0.0067, although both have odds of 1 in 150.
    const Share shares[] = {
        {game::kind::lava, e},
        {game::kind::iron, (1 - e) * f},
        {game::kind::gold, (1 - e) * (1 - f) * g},
        {game::kind::diamond, (1 - e) * (1 - f) * (1 - g) * hh},
        {game::kind::coal, (1 - e) * (1 - f) * (1 - g) * (1 - hh) * l},
        {game::kind::stone, (1 - e) * (1 - f) * (1 - g) * (1 - hh) * (1 - l)},
    };
    // Sums only the six listed kinds, so a draw of some other kind would leave the total short of
    // kDraws.
    int total = 0;
    for (auto& s : shares) {
        double got = static_cast<double>(counts[s.kind]) / kDraws;
        // Standard deviation of a share over kDraws independent draws. For lava it is about
        // 0.00018, so the allowed error of five deviations is about 0.0009.
        double sd = std::sqrt(s.expected * (1 - s.expected) / kDraws);
        EXPECT_NEAR(got, s.expected, 5 * sd) << game::kMaterials[s.kind].name;
        total += counts[s.kind];
    }
    EXPECT_EQ(total, kDraws);  // nothing else ever comes out
    // These two check the formulas above against worked-out numbers, not the lottery itself.
    EXPECT_NEAR(shares[0].expected, 0.00667, 0.00001);
    EXPECT_NEAR(shares[5].expected, 0.94210, 0.00001);
}

TEST(Terrain, OreBandInWholeWorldsMatchesTheLottery) {
    int lava = 0, stone = 0, cells = 0;
    for (unsigned seed = 20; seed < 30; ++seed) {
        GameHarness h(seed);
        h.load("Staza1");
        for (auto* b : game::display::of(h.scene())->blocksFolder->children()) {
            int r = rowOf(*b);
            // Keeps the sixteen rows of the ore band, both ends included.
            if (r < -17 || r > -2) continue;
            ++cells;
            if (b->name == nameOf(game::kind::lava)) ++lava;
            if (b->name == nameOf(game::kind::stone)) ++stone;
        }
    }
    // An exact count, so that a missing or extra block in the band cannot shift the shares below.
    ASSERT_EQ(cells, 10 * 80 * 16);
    // With 12800 cells one standard deviation is about 0.0021 for stone and 0.0007 for lava; both
    // margins are close to six of them.
    EXPECT_NEAR(static_cast<double>(stone) / cells, 0.9421, 0.012);
    EXPECT_NEAR(static_cast<double>(lava) / cells, 0.00667, 0.0046);
}

TEST(Terrain, LoadGameSkipsTheTerrainButNotTheBlueprint) {
    GameHarness h(3);
    h.settings().setInt("loadGame", 1);
    h.load("Staza1");
    auto* d = game::display::of(h.scene());
    EXPECT_EQ(d->blocksFolder->childCount(), 0);
    EXPECT_EQ(d->middleVisinaSpawning, 0);
    auto* spawner = h.find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
    // Guards the index below, where a house number of 0 would reach before the first blueprint.
    ASSERT_GE(spawner->houseNumber, 1);
    EXPECT_EQ(d->blockSenkaFolder->childCount(),
              static_cast<int>(game::blueprints()[spawner->houseNumber - 1].cells.size()));
    h.seconds(3.05);
    EXPECT_FALSE(d->blockSenkaFolder->activeSelf());  // still blinking
}

TEST(Terrain, SeedsPickEveryBlueprintSometimes) {
    std::set<int> seen;
    // Stops as soon as 13 different houses have turned up; if 60 worlds are not enough, the set
    // stays smaller and the check fails.
    for (unsigned seed = 1; seed <= 60 && seen.size() < 13; ++seed) {
        GameHarness h(seed);
        h.settings().setInt("loadGame", 1);  // blueprint only: quick
        h.load("Staza1");
        seen.insert(h.find("SpawnerBlock")->getComponent<game::SpawnerBlock>()->houseNumber);
    }
    EXPECT_EQ(seen.size(), 13u);
}

TEST(Terrain, NoTuftGrowsWhereTheSceneHasABlock) {
    // The scene's own dirt and snow stand on the surface row's top, where tufts grow: one cell
    // holds one of them, never both, or a touch there could hit either.
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        GameHarness h(seed);
        h.load("Staza1");
        auto* d = game::display::of(h.scene());
        std::set<std::pair<int, int>> tufts;
        for (auto* b : d->blocksFolder->children())
            if (b->name == nameOf(game::kind::trava)) tufts.insert({columnOf(*b), rowOf(*b)});
        auto* placed = h.find("sceneBlocks");
        ASSERT_NE(placed, nullptr);
        int blocks = 0;
        for (auto* b : placed->children()) {
            if (b->name != "dirt(Clone)" && b->name != "grassSnow(Clone)") continue;
            ++blocks;
            EXPECT_FALSE(tufts.count({columnOf(*b), rowOf(*b)}))
                << b->name << " at " << columnOf(*b) << ", " << rowOf(*b);
        }
        // Without this the test would pass even if no dirt or snow had been found to compare.
        EXPECT_GT(blocks, 0);
    }
}

// A world's terrain is made again from its seed alone, whatever the game drew before it: a
// stored game is rebuilt so.
TEST(Terrain, TheSameWorldSeedMakesTheSameTerrain) {
    // Maps each occupied cell to its block's name, so two worlds compare equal whatever the order
    // of their children. If blocks share a cell, the later child's name stays.
    auto cells = [](GameHarness& h) {
        std::map<std::pair<int, int>, std::string> out;
        auto* d = game::display::of(h.scene());
        for (auto* b : d->blocksFolder->children()) {
            auto p = b->position();
            out[{static_cast<int>(std::lround(p.x / game::kCell)),
                 static_cast<int>(std::lround(p.y / game::kCell))}] = b->name;
        }
        return out;
    };
    GameHarness first(3);
    first.load("Staza1");
    auto* spawner = first.find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
    const std::uint32_t seed = spawner->worldSeed;
    EXPECT_NE(seed, 0u);
    const auto original = cells(first);

    // Another game, another shared seed, its own terrain skipped: built from the first's seed.
    GameHarness second(99);
    second.settings().setInt("loadGame", 1);
    second.load("Staza1");
    const auto before = cells(second);
    second.find("SpawnerBlock")->getComponent<game::SpawnerBlock>()->buildTerrainFromSeed(seed);
    auto rebuilt = cells(second);
    for (const auto& [cell, name] : before) rebuilt.erase(cell);  // the camp, there either way
    // The same cells leave both sides, so the comparison covers only what buildTerrainFromSeed had
    // to make.
    auto expected = original;
    for (const auto& [cell, name] : before) expected.erase(cell);
    EXPECT_EQ(rebuilt, expected);
    // Rules out a match between two empty or nearly empty maps; a full terrain has 1840 blocks
    // even without tufts.
    EXPECT_GT(expected.size(), 1000u);

    // And a different seed makes a different ore band.
    GameHarness third(3);
    third.settings().setInt("loadGame", 1);
    third.load("Staza1");
    // The harness seed is 3 again, as in the first world, so the changed world seed is what has to
    // make the difference. One differing cell is enough.
    third.find("SpawnerBlock")->getComponent<game::SpawnerBlock>()->buildTerrainFromSeed(seed + 1);
    auto other = cells(third);
    for (const auto& [cell, name] : before) other.erase(cell);
    EXPECT_NE(other, expected);
}
