// The world's blocks kept as changes against its seed's terrain: a changed world comes back the
// same in another game, the record stays small, and bad entries are skipped, never a crash.
#include "world/world_cells.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/world_block.hpp"
#include "control/display.hpp"
#include "support/game_harness.hpp"
#include "world/spawner_block.hpp"

using testing_support::GameHarness;

namespace {

using Cells = std::map<std::pair<int, int>, std::string>;

Cells cells(GameHarness& h) {
    Cells out;
    auto* d = game::display::of(h.scene());
    for (auto* b : d->blocksFolder->children()) {
        if (!b->live()) continue;
        auto p = b->position();
        out[{static_cast<int>(std::lround(p.x / game::kCell)),
             static_cast<int>(std::lround(p.y / game::kCell))}] =
            b->name + (b->localScale().x < 0 ? " mirrored" : "");
    }
    return out;
}

game::SpawnerBlock& spawnerOf(GameHarness& h) {
    return *h.find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
}

// A game whose terrain is skipped, then built from the seed and brought to the record.
void rebuild(GameHarness& h, std::uint32_t seed, const nlohmann::json& record, int& skipped) {
    h.settings().setInt("loadGame", 1);
    h.load("Staza1");
    spawnerOf(h).buildTerrainFromSeed(seed);
    skipped = game::applyCells(*game::display::of(h.scene()), spawnerOf(h), record);
    h.frames(2);  // what was taken away is freed
}

}  // namespace

TEST(WorldCells, AChangedWorldComesBackTheSameInAnotherGame) {
    GameHarness a(5);
    a.load("Staza1");
    a.frames(2);
    auto* d = game::display::of(a.scene());
    auto& spawner = spawnerOf(a);
    // Dig a shaft, build a wall in the air, swap a terrain block, mirror a placed one.
    int dug = 0;
    for (auto* b : d->blocksFolder->children()) {
        auto p = b->position();
        if (std::lround(p.x / game::kCell) == 20 && p.y < 0 && dug < 6) {
            a.scene().destroy(*b);
            ++dug;
        }
    }
    for (int row = 6; row <= 9; ++row)
        game::placeWorldBlock(a.scene(), *d->blocks[game::kind::wool], game::cellCentre(-30, row),
                              d->blocksFolder);
    auto& stair = game::placeWorldBlock(a.scene(), *d->blocks[game::kind::sand],
                                        game::cellCentre(-31, 6), d->blocksFolder);
    stair.setLocalScale({-stair.localScale().x, stair.localScale().y});
    a.frames(2);
    const nlohmann::json record = game::captureCells(*d, spawner);
    EXPECT_EQ(record["removed"].size(), 6u);
    EXPECT_EQ(record["placed"].size(), 5u);
    // Small: a few changes, not the thousands of terrain cells.
    EXPECT_LT(record.dump().size(), 400u);
    const Cells expected = cells(a);

    GameHarness b(77);
    int skipped = -1;
    rebuild(b, spawner.worldSeed, record, skipped);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(cells(b), expected);
}

TEST(WorldCells, AnUntouchedWorldRecordsNothing) {
    GameHarness a(6);
    a.load("Staza1");
    a.frames(2);
    auto record = game::captureCells(*game::display::of(a.scene()), spawnerOf(a));
    EXPECT_TRUE(record["removed"].empty());
    // Only what the scene puts where the terrain put nothing (the camp) is recorded.
    for (const auto& e : record["placed"]) EXPECT_GT(e[1].get<int>(), 2) << e.dump();
}

TEST(WorldCells, BadEntriesAreSkipped) {
    GameHarness a(8);
    a.load("Staza1");
    a.frames(2);
    const std::uint32_t seed = spawnerOf(a).worldSeed;
    const Cells untouched = cells(a);
    struct Case {
        const char* name;
        nlohmann::json record;
        int skipped;
    };
    nlohmann::json huge = nlohmann::json::array();
    for (int i = 0; i < 1000000; ++i) huge.push_back({-90, 500});
    const Case cases[] = {
        {"not_an_object", nlohmann::json::array(), 1},
        {"lists_not_arrays", {{"removed", 3}, {"placed", "x"}}, 2},
        {"outside_the_world",
         {{"removed", {{500, 0}, {0, -900}}}, {"placed", {{-41, 5, 7, 0}}}},
         3},
        {"not_numbers", {{"removed", {{"a", 0}, {0.5, 1}}}, {"placed", {{1, 5, "stone", 0}}}}, 3},
        {"wrong_shapes", {{"removed", {{1}, {1, 2, 3}}}, {"placed", {{1, 5}, 7}}}, 4},
        {"no_such_kind", {{"placed", {{1, 9, 9999, 0}, {1, 9, -1, 0}}}}, 2},
        {"a_weapon", {{"placed", {{1, 9, game::kind::stoneSword, 0}}}}, 1},
        {"a_million_entries", {{"removed", huge}}, static_cast<int>(game::kMaxCellEntries) + 1},
    };
    for (const auto& c : cases) {
        GameHarness b(8);
        int skipped = -1;
        rebuild(b, seed, c.record, skipped);
        EXPECT_EQ(skipped, c.skipped) << c.name;
        EXPECT_EQ(cells(b), untouched) << c.name;
    }
}
