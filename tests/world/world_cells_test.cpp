// The world's blocks kept as changes against its seed's terrain and the scene's own blocks: a
// changed world comes back the same in another game, with what its blocks hold, the record stays
// small, animals are left to their own record, and bad entries are skipped, never a crash.
#include "world/world_cells.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/world_block.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "inventory/chest.hpp"
#include "inventory/sign.hpp"
#include "support/game_harness.hpp"
#include "world/carrot.hpp"
#include "world/psenica.hpp"
#include "world/spawner_block.hpp"
#include "world/tree.hpp"

using testing_support::GameHarness;
namespace kind = game::kind;

namespace {

using Cell = std::pair<int, int>;
using Cells = std::map<Cell, std::string>;

Cell cellOf(const engine::GameObject& o) {
    auto p = o.position();
    return {static_cast<int>(std::lround(p.x / game::kCell)),
            static_cast<int>(std::lround(p.y / game::kCell))};
}

game::display& displayOf(GameHarness& h) {
    return *game::display::of(h.scene());
}

engine::GameObject* sceneBlocks(GameHarness& h) {
    return h.scene().find("sceneBlocks");
}

// The blocks of the world (the terrain's folder and the scene's own) by cell, animals left out:
// they have bodies of their own.
Cells cells(GameHarness& h) {
    Cells out;
    for (auto* folder :
         {static_cast<engine::GameObject*>(displayOf(h).blocksFolder), sceneBlocks(h)})
        for (auto* b : folder->children()) {
            if (!b->live() || b->getComponent<engine::RigidBody>()) continue;
            std::string& names = out[cellOf(*b)];
            if (!names.empty()) names += " + ";
            names += b->name + (b->localScale().x < 0 ? " mirrored" : "");
        }
    return out;
}

game::SpawnerBlock& spawnerOf(GameHarness& h) {
    return *h.find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
}

engine::GameObject& put(GameHarness& h, int k, int column, int row) {
    auto& d = displayOf(h);
    return game::placeWorldBlock(h.scene(), *d.blocks[static_cast<std::size_t>(k)],
                                 game::cellCentre(column, row), d.blocksFolder);
}

// The live block with component T at a cell, in either folder.
template <typename T>
T* blockAt(GameHarness& h, int column, int row) {
    engine::GameObject* terrain = displayOf(h).blocksFolder;
    for (engine::GameObject* folder : {terrain, sceneBlocks(h)})
        for (engine::GameObject* b : folder->children())
            if (b->live() && cellOf(*b) == Cell{column, row})
                if (T* c = b->template getComponent<T>()) return c;
    return nullptr;
}

// The scene's own chests: (cell, chest).
std::vector<std::pair<Cell, game::chest*>> campChests(GameHarness& h) {
    std::vector<std::pair<Cell, game::chest*>> out;
    for (auto* b : sceneBlocks(h)->children())
        if (auto* c = b->live() ? b->getComponent<game::chest>() : nullptr)
            out.emplace_back(cellOf(*b), c);
    return out;
}

using Slots = std::vector<std::pair<std::string, int>>;
Slots slotsOf(const game::chest& c) {
    Slots out;
    for (std::size_t i = 0; i < game::chest::kSlots; ++i)
        out.emplace_back(c.itemName[i], c.itemName[i].empty() ? 0 : c.itemValue[i]);
    return out;
}

void fill(game::chest& c, std::size_t slot, int k, int count) {
    c.itemName[slot] = std::string(game::kMaterials[static_cast<std::size_t>(k)].name);
    c.itemIndex[slot] = k;
    c.itemValue[slot] = count;
}

std::string shownLine(const game::sign& s) {
    return s.shownText() ? s.shownText()->text : std::string("<no text>");
}

bool ripe(GameHarness& h, int column, int row) {
    if (auto* k = blockAt<game::carrot>(h, column, row)) return k->grow;
    if (auto* p = blockAt<game::psenica>(h, column, row)) return p->grow;
    return false;
}

// A game whose terrain is skipped, then built from the seed and brought to the record; the game
// time at which it was brought there goes to appliedAt.
void rebuild(GameHarness& h, std::uint32_t seed, const nlohmann::json& record, int& skipped,
             double* appliedAt = nullptr) {
    h.settings().setInt("loadGame", 1);
    h.load("Staza1");
    spawnerOf(h).buildTerrainFromSeed(seed);
    skipped = game::applyCells(displayOf(h), record);
    if (appliedAt) *appliedAt = h.engine().time.time;
    h.frames(2);  // what was taken away is freed; the blocks start
}

// High above the terrain and the camp, where nothing else stands.
constexpr int kRow = 12;

}  // namespace

TEST(WorldCells, AChangedWorldComesBackTheSameInAnotherGame) {
    GameHarness a(5);
    a.load("Staza1");
    a.frames(2);
    auto& d = displayOf(a);
    auto& spawner = spawnerOf(a);
    // Dig a shaft, build a wall in the air, swap a terrain block, mirror a placed one.
    int dug = 0;
    for (auto* b : d.blocksFolder->children()) {
        auto p = b->position();
        if (std::lround(p.x / game::kCell) == 20 && p.y < 0 && dug < 6) {
            a.scene().destroy(*b);
            ++dug;
        }
    }
    for (int row = 6; row <= 9; ++row) put(a, kind::wool, -30, row);
    auto& stair = put(a, kind::sand, -31, 6);
    stair.setLocalScale({-stair.localScale().x, stair.localScale().y});
    a.frames(2);
    const nlohmann::json record = game::captureCells(d, spawner);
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
    a.seconds(5);  // the animals have wandered off their first cells
    auto record = game::captureCells(displayOf(a), spawnerOf(a));
    EXPECT_TRUE(record["removed"].empty()) << record["removed"].dump();
    // Only what the world makes by itself where nothing stood (stone between lava and water) is
    // recorded; the camp's chests hold what they were built with.
    for (const auto& e : record["placed"]) EXPECT_GT(e[1].get<int>(), 2) << e.dump();
    for (const char* key : {"signs", "chests", "crops", "saplings"})
        EXPECT_TRUE(record[key].empty()) << key << ": " << record[key].dump();
}

// A sign written, chests filled (one of them the camp's), a ripe crop and a young one, a sapling,
// broken and replaced camp blocks: all of it in another game, the young crop ripening and the
// sapling growing when their stored waits end, not after fresh ones.
TEST(WorldCells, WhatTheBlocksHoldComesBackInAnotherGame) {
    GameHarness a(9);
    a.load("Staza1");
    a.frames(2);
    auto& spawner = spawnerOf(a);
    auto& keyboard = a.engine().keyboard;

    auto& note = *put(a, kind::sign, -30, kRow).getComponent<game::sign>();
    put(a, kind::carrot, -26, kRow);  // ripe by the time the world is kept
    put(a, kind::chest, -28, kRow);
    a.frames(1);
    note.openKeyboard(keyboard);
    keyboard.type("Gone fishing");
    keyboard.submit();
    a.frames(1);
    ASSERT_EQ(shownLine(note), "Gone fishing");

    auto& box = *blockAt<game::chest>(a, -28, kRow);
    fill(box, 0, kind::stone, 12);
    fill(box, 5, kind::apple, 3);
    fill(box, 13, kind::stoneSword, 1);
    // The camp's chests: the stocked one loses its first slot, the plain one gets wood.
    auto camp = campChests(a);
    ASSERT_EQ(camp.size(), 2u);
    for (auto& [cell, c] : camp) {
        if (c->itemName[0].empty())
            fill(*c, 2, kind::wood, 7);
        else
            c->itemName[0].clear();
    }
    // The scene's own blocks: a dirt block of the mound broken, the camp's crafting table
    // replaced by wool.
    std::vector<Cell> broken;
    for (const char* name : {"dirt(Clone)", "craftingTable(Clone)"})
        for (auto* b : sceneBlocks(a)->children())
            if (b->live() && b->name == name) {
                broken.push_back(cellOf(*b));
                a.scene().destroy(*b);
                break;
            }
    ASSERT_EQ(broken.size(), 2u);
    put(a, kind::wool, broken[1].first, broken[1].second);

    a.seconds(60);
    put(a, kind::psenica, -24, kRow);
    put(a, kind::grana, -20, kRow);
    a.seconds(41);  // the carrot has had over 100 s: ripe; the others are young
    ASSERT_TRUE(ripe(a, -26, kRow));
    ASSERT_FALSE(ripe(a, -24, kRow));
    ASSERT_NE(blockAt<game::tree>(a, -20, kRow), nullptr);

    const nlohmann::json record = game::captureCells(displayOf(a), spawner);
    const Cells expected = cells(a);
    const Slots boxSlots = slotsOf(box);
    std::map<Cell, Slots> campSlots;
    for (auto& [cell, c] : campChests(a)) campSlots[cell] = slotsOf(*c);
    // Waits left: the young wheat has 55..100 s less the 41 it had, the sapling 80..150 less 41.
    ASSERT_EQ(record["crops"].size(), 2u) << record["crops"].dump();
    ASSERT_EQ(record["saplings"].size(), 1u) << record["saplings"].dump();
    double wheatLeft = -1, saplingLeft = -1;
    for (const auto& e : record["crops"]) {
        if (e[0] == -26) {
            EXPECT_EQ(e[2], "ripe");
        }
        if (e[0] == -24) wheatLeft = e[2].get<double>();
    }
    saplingLeft = record["saplings"][0][2].get<double>();
    EXPECT_GE(wheatLeft, 55.0 - 41.0 - 0.1);
    EXPECT_LE(wheatLeft, 100.0 - 41.0 + 0.1);
    EXPECT_GE(saplingLeft, 80.0 - 41.0 - 0.1);
    EXPECT_LE(saplingLeft, 150.0 - 41.0 + 0.1);
    EXPECT_EQ(record["saplings"][0][3], 0);
    EXPECT_EQ(record["signs"], nlohmann::json::parse(R"([[-30, 12, "Gone fishing"]])"));
    EXPECT_EQ(record["chests"].size(), 3u) << record["chests"].dump();
    for (const Cell& c : broken) {
        const nlohmann::json cell = {c.first, c.second};
        EXPECT_NE(std::find(record["removed"].begin(), record["removed"].end(), cell),
                  record["removed"].end())
            << cell.dump();
    }

    GameHarness b(78);
    int skipped = -1;
    double appliedAt = 0;
    rebuild(b, spawner.worldSeed, record, skipped, &appliedAt);
    EXPECT_EQ(skipped, 0);
    EXPECT_EQ(cells(b), expected);

    auto* sign = blockAt<game::sign>(b, -30, kRow);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(shownLine(*sign), "Gone fishing");
    EXPECT_EQ(sign->text, "Gone fishing");  // the keyboard opens on it again
    auto* restoredBox = blockAt<game::chest>(b, -28, kRow);
    ASSERT_NE(restoredBox, nullptr);
    EXPECT_EQ(slotsOf(*restoredBox), boxSlots);
    EXPECT_EQ(restoredBox->itemIndex[5], kind::apple);
    for (auto& [cell, c] : campChests(b)) EXPECT_EQ(slotsOf(*c), campSlots[cell]);

    // Ripe at once, with its ripe picture.
    EXPECT_TRUE(ripe(b, -26, kRow));
    EXPECT_EQ(b.component<engine::SpriteRenderer>("carrot(Clone)")->sprite,
              displayOf(b).carrotSprite[1]);
    // The young wheat ripens when its stored wait ends.
    auto until = [&](double t) { b.seconds(t - b.engine().time.time); };
    until(appliedAt + wheatLeft - 1);
    EXPECT_FALSE(ripe(b, -24, kRow));
    until(appliedAt + wheatLeft + 1);
    EXPECT_TRUE(ripe(b, -24, kRow));
    // The sapling grows when its stored wait ends: a trunk where it stood.
    until(appliedAt + saplingLeft - 1);
    ASSERT_NE(blockAt<game::tree>(b, -20, kRow), nullptr);
    EXPECT_EQ(blockAt<game::tree>(b, -20, kRow)->attempts, 0);
    until(appliedAt + saplingLeft + 1);
    EXPECT_EQ(blockAt<game::tree>(b, -20, kRow), nullptr);
    EXPECT_EQ(cells(b)[Cell(-20, kRow)], "wood(Clone)");
}

TEST(WorldCells, ABlockedSaplingKeepsItsAttempts) {
    GameHarness a(10);
    a.load("Staza1");
    a.frames(2);
    const std::uint32_t seed = spawnerOf(a).worldSeed;
    const nlohmann::json record = {
        {"placed", {{-20, kRow, kind::grana, 0}, {-20, kRow + 1, kind::stone, 0}}},
        {"saplings", {{-20, kRow, 30.5, 3}}},
    };
    GameHarness b(79);
    int skipped = -1;
    double appliedAt = 0;
    rebuild(b, seed, record, skipped, &appliedAt);
    EXPECT_EQ(skipped, 0);
    auto until = [&](double t) { b.seconds(t - b.engine().time.time); };
    until(appliedAt + 29.5);
    ASSERT_NE(blockAt<game::tree>(b, -20, kRow), nullptr);
    EXPECT_EQ(blockAt<game::tree>(b, -20, kRow)->attempts, 3);
    until(appliedAt + 31.5);
    // Blocked by the stone: a fourth attempt, and a fresh wait of 80..150 s.
    auto* t = blockAt<game::tree>(b, -20, kRow);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->attempts, 4);
    EXPECT_GE(t->secondsLeft(), 80.0 - 1.5);
    EXPECT_LE(t->secondsLeft(), 150.0);
    // Captured again, the record says the same.
    const auto again = game::captureCells(displayOf(b), spawnerOf(b));
    ASSERT_EQ(again["saplings"].size(), 1u);
    EXPECT_EQ(again["saplings"][0][3], 4);
}

TEST(WorldCells, AnimalsAreNoBlocks) {
    GameHarness a(11);
    a.load("Staza1");
    a.frames(2);
    put(a, kind::hatchling, -30, kRow);
    put(a, kind::pig, -28, kRow);
    put(a, kind::sheep, -26, kRow);
    a.frames(2);
    const auto record = game::captureCells(displayOf(a), spawnerOf(a));
    for (const auto& e : record["placed"]) {
        const int k = e[2].get<int>();
        EXPECT_TRUE(k != kind::hatchling && k != kind::pig && k != kind::sheep) << e.dump();
    }
    // Nor does a record place them, or take away the scene's animals where they stand.
    const std::uint32_t seed = spawnerOf(a).worldSeed;
    GameHarness b(80);
    int skipped = -1;
    rebuild(b, seed,
            {{"placed",
              {{-30, kRow, kind::hatchling, 0},
               {-28, kRow, kind::pig, 0},
               {-26, kRow, kind::sheep, 0}}}},
            skipped);
    EXPECT_EQ(skipped, 3);
    for (int column : {-30, -28, -26}) EXPECT_EQ(cells(b).count({column, kRow}), 0u) << column;
    std::vector<Cell> animalCells;
    for (auto* o : sceneBlocks(b)->children())
        if (o->live() && o->getComponent<engine::RigidBody>()) animalCells.push_back(cellOf(*o));
    ASSERT_FALSE(animalCells.empty());
    nlohmann::json removed = nlohmann::json::array();
    for (const Cell& c : animalCells) removed.push_back({c.first, c.second});
    GameHarness c(81);
    rebuild(c, seed, {{"removed", removed}}, skipped);
    std::size_t animals = 0;
    for (auto* o : sceneBlocks(c)->children())
        if (o->live() && o->getComponent<engine::RigidBody>()) ++animals;
    EXPECT_EQ(animals, animalCells.size());
}

TEST(WorldCellsSlow, BadEntriesAreSkipped) {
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
        {"numbers_too_wide_for_a_cell",
         {{"removed",
           {{std::numeric_limits<std::uint64_t>::max() - 4, 0}, {std::int64_t{1} << 32, 0}}}},
         2},
        {"no_such_kind", {{"placed", {{1, 9, 9999, 0}, {1, 9, -1, 0}}}}, 2},
        {"a_weapon", {{"placed", {{1, 9, kind::stoneSword, 0}}}}, 1},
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

// What blocks hold, stored wrong: the entry is skipped and the block stays as placed (an empty
// sign and chest, a crop and a sapling on fresh waits).
TEST(WorldCellsSlow, BadContentEntriesAreSkipped) {
    GameHarness a(12);
    a.load("Staza1");
    a.frames(2);
    const std::uint32_t seed = spawnerOf(a).worldSeed;
    // Sign, chest, carrot and sapling side by side.
    const nlohmann::json blocks = {{-30, kRow, kind::sign, 0},
                                   {-28, kRow, kind::chest, 0},
                                   {-26, kRow, kind::carrot, 0},
                                   {-24, kRow, kind::grana, 0}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    nlohmann::json manySigns = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i) manySigns.push_back({-30, 900, "x"});
    // A chest entry at a column of kRow, its slots written out as stored.
    auto chestAt = [](int column, const char* slots) {
        return nlohmann::json::array(
            {nlohmann::json::array({column, kRow, nlohmann::json::parse(slots)})});
    };
    nlohmann::json fifteen = nlohmann::json::array();
    for (int i = 0; i < 15; ++i) fifteen.push_back(nullptr);
    struct Case {
        const char* name;
        const char* key;
        nlohmann::json entries;
        int skipped;
    };
    const Case cases[] = {
        {"list_not_an_array", "signs", "hello", 1},
        {"sign_where_no_block_is", "signs", {{-20, kRow, "x"}}, 1},
        {"sign_on_a_chest", "signs", {{-28, kRow, "x"}}, 1},
        {"sign_text_not_text", "signs", {{-30, kRow, 5}, {-30, kRow, nullptr}}, 2},
        {"sign_wrong_shape", "signs", {{-30, kRow}, {-30, kRow, "a", "b"}, "x"}, 3},
        {"sign_outside_the_world", "signs", {{-30, 900, "x"}}, 1},
        {"signs_past_the_limit", "signs", manySigns, static_cast<int>(game::kMaxCellEntries) + 1},
        {"chest_slots_not_a_list", "chests", {{-28, kRow, "stone"}}, 1},
        {"chest_on_a_sign", "chests", chestAt(-30, R"([["stone", 1]])"), 1},
        {"chest_item_of_no_catalogue", "chests", chestAt(-28, R"([["unobtainium", 3]])"), 1},
        {"chest_counts_out_of_range", "chests",
         chestAt(-28, R"([["stone", 0], ["stone", -5], ["stone", 10000], ["stone", 2.5]])"), 4},
        {"chest_count_as_text", "chests", chestAt(-28, R"([["stone", "3"]])"), 1},
        {"chest_slot_wrong_shape", "chests",
         chestAt(-28, R"([7, ["stone"], ["stone", 1, 2], {"stone": 1}])"), 4},
        {"chest_with_fifteen_slots", "chests", {{-28, kRow, fifteen}}, 1},
        {"crop_wait_out_of_range", "crops", {{-26, kRow, -1}, {-26, kRow, 100.5}}, 2},
        {"crop_wait_not_finite", "crops", {{-26, kRow, nan}, {-26, kRow, inf}}, 2},
        {"crop_wait_as_other_text", "crops", {{-26, kRow, "soon"}, {-26, kRow, nullptr}}, 2},
        {"crop_on_a_sapling", "crops", {{-24, kRow, "ripe"}}, 1},
        {"sapling_wait_out_of_range", "saplings", {{-24, kRow, 150.5, 0}, {-24, kRow, -2, 0}}, 2},
        {"sapling_wait_not_finite", "saplings", {{-24, kRow, nan, 0}}, 1},
        {"sapling_attempts_wrong",
         "saplings",
         {{-24, kRow, 10, -1}, {-24, kRow, 10, 1.5}, {-24, kRow, 10, "1"}},
         3},
        {"sapling_on_a_crop", "saplings", {{-26, kRow, 10, 0}}, 1},
        {"sapling_wrong_shape", "saplings", {{-24, kRow, 10}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness b(12);
        int skipped = -1;
        rebuild(b, seed, {{"placed", blocks}, {c.key, c.entries}}, skipped);
        EXPECT_EQ(skipped, c.skipped);
        auto* s = blockAt<game::sign>(b, -30, kRow);
        auto* box = blockAt<game::chest>(b, -28, kRow);
        auto* crop = blockAt<game::carrot>(b, -26, kRow);
        auto* sapling = blockAt<game::tree>(b, -24, kRow);
        ASSERT_TRUE(s && box && crop && sapling);
        EXPECT_EQ(shownLine(*s), "");
        EXPECT_EQ(slotsOf(*box), Slots(14, {"", 0}));
        EXPECT_FALSE(crop->grow);
        EXPECT_GE(crop->secondsLeft(), 55.0 - 0.1);
        EXPECT_LE(crop->secondsLeft(), 100.0);
        EXPECT_GE(sapling->secondsLeft(), 80.0 - 0.1);
        EXPECT_LE(sapling->secondsLeft(), 150.0);
        EXPECT_EQ(sapling->attempts, 0);
    }
}

// A stored line is shown as a player could have typed it: at most 20 characters, valid UTF-8,
// no control characters.
TEST(WorldCells, AStoredSignLineIsShownAsItCouldBeTyped) {
    GameHarness a(13);
    a.load("Staza1");
    a.frames(2);
    const std::uint32_t seed = spawnerOf(a).worldSeed;
    struct Case {
        const char* name;
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"twenty_characters", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {"longer_is_cut", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"characters_not_bytes",
         "\xC5\xA1"
         "\xC4\x8D"
         "abcdefghijklmnopqrstuv",
         "\xC5\xA1"
         "\xC4\x8D"
         "abcdefghijklmnopqr"},
        {"a_cut_sequence_becomes_marks", "ab\xE2\x82", "ab\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"control_characters_dropped", "a\nb\tc\x7F", "abc"},
        {"a_very_long_line", std::string(1 << 20, 'z'), std::string(20, 'z')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness b(13);
        int skipped = -1;
        const nlohmann::json record = {{"placed", {{-30, kRow, kind::sign, 0}}},
                                       {"signs", {{-30, kRow, c.stored}}}};
        rebuild(b, seed, record, skipped);
        EXPECT_EQ(skipped, 0);
        auto* s = blockAt<game::sign>(b, -30, kRow);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(shownLine(*s), c.shown);
        EXPECT_EQ(s->text, c.shown);
        // Kept again as shown, and the record can be written out.
        const auto again = game::captureCells(displayOf(b), spawnerOf(b));
        ASSERT_EQ(again["signs"].size(), 1u);
        EXPECT_EQ(again["signs"][0][2], c.shown);
        EXPECT_NO_THROW((void)again.dump());
    }
}
