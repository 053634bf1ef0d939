// The stored game through the real scenes: saved while playing, ended by every way a game ends,
// bad files set aside or their bad entries skipped, and a data folder that takes no writes.
#include "save/stored_game.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "base/settings_keys.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "inventory/inventory_ui.hpp"
#include "player/stick.hpp"
#include "save/game_keeper.hpp"
#include "support/fifo_watchdog.hpp"
#include "support/file_bytes.hpp"
#include "support/game_harness.hpp"
#include "world/spawner_block.hpp"

using testing_support::GameHarness;
namespace fs = std::filesystem;

using testing_support::readAll;
using testing_support::writeRaw;

namespace {

// A directory entry counts when rfind, limited to position 0, finds the prefix right there. The
// comparison adds 1 or 0. The folder must exist, since directory_iterator throws when it cannot
// open it.
int filesStartingWith(const fs::path& folder, const std::string& prefix) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
}

// Looked up anew at each call and not kept by the tests, because loading a scene or restarting
// leaves an older pointer behind.
game::gameKeeper* keeperOf(GameHarness& h) {
    return h.component<game::gameKeeper>("gameKeeper");
}

game::display* displayOf(GameHarness& h) {
    return game::display::of(h.scene());
}

// Null when the display has no player, but the display itself is used unchecked, so a scene that
// has one must be loaded.
game::stick* playerOf(GameHarness& h) {
    engine::GameObject* p = displayOf(h)->player;
    return p ? p->getComponent<game::stick>() : nullptr;
}

// The game as it stands reaches the disk.
void saveNow(GameHarness& h) {
    // The three steps depend on their order: the keeper hands the snapshot over, flush waits for
    // the writer thread, and only then can a frame pass on the outcome. Without the flush a test
    // could look for the file before it is written.
    keeperOf(h)->saveNow();
    game::StoredGame::of(h.engine()).flush();
    h.frames(1);  // the keeper hears how the write went
}

// PLAY from the menu, a few seconds of play, saved.
void playAndSave(GameHarness& h) {
    h.load("Menu");
    h.frames(1);
    // A failed ASSERT in a helper leaves only the helper, and the calling test goes on, so callers
    // check for themselves what they need from it.
    ASSERT_TRUE(h.tap("play"));
    ASSERT_EQ(h.scene().name(), "Staza1");
    // Five seconds is short of the 10 s at which play first saves by itself, so the file comes
    // from the explicit save that follows.
    h.seconds(5);
    saveNow(h);
}

// The menu's CONTINUE takes taps.
bool continueLive(GameHarness& h) {
    // Asking the question also loads the menu, which leaves the game scene. Callers rely on that
    // and tap loadGame or play straight afterwards.
    h.load("Menu");
    h.frames(1);
    auto* b = h.find("loadGame")->getComponent<engine::Button>();
    return b && b->interactable;
}

fs::path worldFile(GameHarness& h) {
    return h.dataDir() / "world.json";
}

}  // namespace

TEST(StoredGame, PlayingKeepsAStoredGameAndMarksIt) {
    GameHarness h(3);
    h.load("Menu");
    h.frames(1);
    EXPECT_FALSE(continueLive(h)) << "no game was ever stored";
    ASSERT_TRUE(h.tap("play"));
    // Together with the second that follows this makes 10.5 s, so the two checks stand on either
    // side of the first save at 10 s.
    h.seconds(9.5);
    EXPECT_FALSE(fs::exists(worldFile(h))) << "the first save comes after 10 s of play";
    h.seconds(1);
    game::StoredGame::of(h.engine()).flush();
    h.frames(1);
    EXPECT_TRUE(fs::exists(worldFile(h)));
    EXPECT_EQ(h.settings().getString("save1"), "1");
    // A pause saves at once: what the player saw last is what comes back.
    const int before = keeperOf(h)->saves;
    // No flush is needed here: the keeper's own count of saves is compared, not the file, and it
    // must rise by exactly one.
    h.key(engine::Key::Escape);
    EXPECT_EQ(keeperOf(h)->saves, before + 1);
    // Paused, no time passes and nothing more is saved.
    h.frames(700);
    EXPECT_EQ(keeperOf(h)->saves, before + 1);
    // Leaving the app or the window saves too.
    h.key(engine::Key::Escape);  // playing again
    const int playing = keeperOf(h)->saves;
    // The hook stays in place and reports lost focus on each later frame too, so only a single
    // frame is run after it.
    h.engine().inputHook = [](engine::InputFrame& f) { f.focusLost = true; };
    h.engine().frame();
    EXPECT_GT(keeperOf(h)->saves, playing);
}

TEST(StoredGame, AContinuedBagShowsEverySlotWhereItWasLeft) {
    // Slot by slot: what it holds and where the open bag shows it.
    struct Slot {
        std::string name;
        float x, y;
    };
    auto bagOf = [](GameHarness& h) {
        std::vector<Slot> slots;
        for (engine::GameObject* b : displayOf(h)->inventoryShortButtons) {
            auto* ui = b->getComponent<game::inventoryUI>();
            engine::Rect r = h.engine().uiScreenRect(*b);
            slots.push_back(
                {playerOf(h)->inventory.itemName[static_cast<std::size_t>(ui->invNumber)], r.x,
                 r.y});
        }
        return slots;
    };
    GameHarness h(5);
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(h.tap("play"));
    h.seconds(5);
    ASSERT_TRUE(h.tap("inventoryButton"));
    h.frames(1);
    // Across families, and between the bar and the bag.
    ASSERT_TRUE(h.drag("invSlot14", "invSlot20"));
    ASSERT_TRUE(h.drag("invSlot1", "invSlot33"));
    ASSERT_TRUE(h.drag("invSlot38", "invSlot11"));
    ASSERT_EQ(playerOf(h)->inventory.itemName[20], "bedrock");
    const std::vector<Slot> before = bagOf(h);
    saveNow(h);

    h.restart(9);
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(h.tap("loadGame"));
    ASSERT_EQ(h.scene().name(), "Staza1");
    h.seconds(5);
    ASSERT_TRUE(h.tap("inventoryButton"));
    h.frames(1);
    const std::vector<Slot> after = bagOf(h);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name) << "slot " << i;
        EXPECT_FLOAT_EQ(after[i].x, before[i].x) << "slot " << i;
        EXPECT_FLOAT_EQ(after[i].y, before[i].y) << "slot " << i;
    }
}

// Each case starts from its own freshly stored game and ends it in one way. The same checks then
// follow for all: no file, no save1 mark, no loadGame mark, and a dimmed CONTINUE even after a
// restart.
TEST(StoredGame, EveryWayAGameEndsEndsTheStoredOne) {
    struct Case {
        const char* name;
        std::function<void(GameHarness&)> end;
    };
    const Case cases[] = {
        {"done_scores_it",
         [](GameHarness& h) {
             ASSERT_TRUE(h.tap("doneButton"));
             h.frames(2);
         }},
        {"the_clock_runs_out",
         [](GameHarness& h) {
             // With one left on the clock, the three seconds are enough for it to run out without
             // playing a whole challenge.
             displayOf(h)->timerCount = 1;
             h.seconds(3);
         }},
        {"death",
         [](GameHarness& h) {
             playerOf(h)->health = 0;
             playerOf(h)->playerDied();
             h.frames(2);
         }},
        {"new_game_yes",
         [](GameHarness& h) {
             h.load("Menu");
             h.frames(1);
             ASSERT_TRUE(h.tap("newGameButton"));
             // No frame or flush follows this tap, so the file has to be gone by the time the tap
             // returns. The same holds for replaceYesButton.
             ASSERT_TRUE(h.tap("yesButton"));
         }},
        {"play_replaces_it",
         [](GameHarness& h) {
             h.load("Menu");
             h.frames(1);
             ASSERT_TRUE(h.tap("play"));
             EXPECT_EQ(h.scene().name(), "Menu") << "PLAY asks first";
             ASSERT_TRUE(h.find("replaceSavedSure"));
             ASSERT_TRUE(h.tap("replaceYesButton"));
             EXPECT_EQ(h.scene().name(), "Staza1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(5);
        playAndSave(h);
        ASSERT_TRUE(fs::exists(worldFile(h)));
        c.end(h);
        // In the case that replaces the game a new challenge is already loaded, but it has had no
        // time to reach its first save, so a file found here could only be the old one.
        EXPECT_FALSE(fs::exists(worldFile(h)));
        EXPECT_EQ(h.settings().getString("save1", ""), "");
        EXPECT_EQ(h.settings().getInt("loadGame", 0), 0);
        // A new challenge begun after the end is never the old one, and is saved afresh.
        if (h.scene().name() == "Staza1") {
            // Some ends leave the finished game's scene showing. Its keeper is marked as ended and
            // is passed over, so only a keeper of a running game is checked.
            if (keeperOf(h) && !keeperOf(h)->ended) {
                EXPECT_FALSE(keeperOf(h)->continued);
            }
        }
        h.restart(6);
        EXPECT_FALSE(continueLive(h));
    }
}

TEST(StoredGame, NextAfterTheEndStartsAFreshGame) {
    GameHarness h(5);
    playAndSave(h);
    // Copied as a number, because the component it is read from does not outlive the restart.
    const std::uint32_t seed = h.component<game::SpawnerBlock>("SpawnerBlock")->worldSeed;
    // Continued, then scored.
    h.restart(6);
    ASSERT_TRUE(continueLive(h));
    ASSERT_TRUE(h.tap("loadGame"));
    ASSERT_TRUE(keeperOf(h)->continued);
    h.seconds(5);  // the countdown before the clock goes on
    ASSERT_TRUE(h.tap("doneButton"));
    h.frames(2);
    ASSERT_TRUE(h.tap("nextButton"));
    h.frames(2);
    ASSERT_EQ(h.scene().name(), "Staza1");
    EXPECT_FALSE(keeperOf(h)->continued);
    auto* spawner = h.component<game::SpawnerBlock>("SpawnerBlock");
    EXPECT_NE(spawner->worldSeed, 0u) << "a fresh game has its terrain";
    // A different seed shows that the terrain was made anew and not taken from the stored game
    // that had just been continued.
    EXPECT_NE(spawner->worldSeed, seed);
    EXPECT_FALSE(spawner->generatedCells().empty());
}

TEST(StoredGame, PlayWithNothingStoredAsksNothing) {
    GameHarness h;
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(h.tap("play"));
    EXPECT_EQ(h.scene().name(), "Staza1");
}

TEST(StoredGame, CancelKeepsTheStoredGame) {
    GameHarness h(5);
    playAndSave(h);
    // The whole content is kept, so the later comparison also notices a file that was rewritten
    // and not just one that was removed.
    const std::string stored = readAll(worldFile(h));
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(h.tap("play"));
    ASSERT_TRUE(h.tap("replaceNoButton"));
    EXPECT_EQ(h.scene().name(), "Menu");
    EXPECT_EQ(h.find("replaceSavedSure"), nullptr);
    EXPECT_EQ(readAll(worldFile(h)), stored);
    // The dialog is modal: CONTINUE under it did not take the taps.
    ASSERT_TRUE(h.tap("play"));
    // The result of the tap is left unchecked on purpose: what matters is that the scene is still
    // the menu afterwards.
    h.tap("loadGame");
    EXPECT_EQ(h.scene().name(), "Menu");
}

namespace {

// A stored game as a real one wrote it.
// A stored game whose first item lying about is a list nested depth deep (the document around
// it adds two more levels: the top object and the list of items).
std::string nestedItem(const std::string& good, std::size_t depth) {
    const std::string at = "\"items\":[";
    std::string text = good;
    const std::size_t i = text.find(at);
    if (i == std::string::npos) return text;
    const std::size_t after = i + at.size();
    const bool empty = text[after] == ']';
    text.insert(after, std::string(depth, '[') + std::string(depth, ']') + (empty ? "" : ","));
    return text;
}

// A stored game as a real one wrote it.
const nlohmann::json& realWorld() {
    // Built once, on first use, because it takes a whole played game. The harness is gone when the
    // lambda returns and only the parsed JSON stays. It is shared as const, so tests copy it
    // before changing it.
    static const nlohmann::json world = [] {
        GameHarness h(11);
        playAndSave(h);
        return nlohmann::json::parse(readAll(worldFile(h)));
    }();
    return world;
}

}  // namespace

TEST(StoredGameSlow, AFileThatCannotBeUsedIsSetAsideByteForByte) {
    struct Case {
        const char* name;
        std::function<std::string()> content;
    };
    const std::string good = realWorld().dump();
    auto with = [](const std::function<void(nlohmann::json&)>& change) {
        return [change] {
            nlohmann::json w = realWorld();
            change(w);
            return w.dump();
        };
    };
    const Case cases[] = {
        {"truncated", [good] { return good.substr(0, good.size() / 2); }},
        {"garbage", [] { return std::string("\x00\xff\x13garbage\x7f", 12); }},
        {"empty", [] { return std::string(); }},
        {"not_an_object", [] { return std::string("[1,2,3]"); }},
        {"unknown_version", with([](nlohmann::json& w) { w["version"] = 99; })},
        {"version_as_text", with([](nlohmann::json& w) { w["version"] = "1"; })},
        {"no_seed", with([](nlohmann::json& w) { w.erase("seed"); })},
        {"no_such_house", with([](nlohmann::json& w) { w["house"] = 14; })},
        {"no_such_builder", with([](nlohmann::json& w) { w["character"] = 0; })},
        {"seed_out_of_range", with([](nlohmann::json& w) { w["seed"] = -5; })},
        // Reading it is fine, but every copy of such a value recurses a million deep.
        {"an_item_nested_a_million_deep", [good] { return nestedItem(good, 1000000); }},
        {"nested_just_past_the_limit", [good] { return nestedItem(good, 64); }},
        {"garbage_after_a_nul_byte", [good] { return good + std::string("\0garbage", 8); }},
        {"a_million_blocks", with([](nlohmann::json& w) {
             nlohmann::json placed = nlohmann::json::array();
             for (int i = 0; i < 1000000; ++i) placed.push_back({i % 80 - 40, 5, 1, 0});
             w["cells"]["placed"] = placed;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(12);
        const std::string bytes = c.content();
        writeRaw(worldFile(h), bytes);
        h.settings().setString("save1", "1");
        h.settings().setInt("loadGame", 1);
        EXPECT_FALSE(continueLive(h));
        EXPECT_FALSE(fs::exists(worldFile(h)));
        EXPECT_EQ(h.settings().getString("save1", ""), "");
        EXPECT_EQ(h.settings().getInt("loadGame", 0), 0) << "the next game gets its terrain";
        ASSERT_EQ(filesStartingWith(h.dataDir(), "world.json.corrupt-"), 1);
        for (const auto& e : fs::directory_iterator(h.dataDir()))
            if (e.path().filename().string().rfind("world.json.corrupt-", 0) == 0) {
                EXPECT_EQ(readAll(e.path()), bytes);
            }
        // A new game never reads it, and the set-aside file stays as it is.
        ASSERT_TRUE(h.tap("play"));
        EXPECT_EQ(h.scene().name(), "Staza1");
        EXPECT_FALSE(keeperOf(h)->continued);
        EXPECT_FALSE(h.component<game::SpawnerBlock>("SpawnerBlock")->generatedCells().empty());
    }
}

TEST(StoredGame, BadEntriesAreSkippedAndTheRestContinues) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
    };
    const Case cases[] = {
        {"a_block_outside_the_world",
         [](nlohmann::json& w) {
             w["cells"]["placed"].push_back({500, 3, 1, 0});
         }},
        {"a_block_far_below",
         [](nlohmann::json& w) {
             w["cells"]["placed"].push_back({0, -4000, 1, 0});
         }},
        {"a_kind_of_no_catalogue",
         [](nlohmann::json& w) {
             w["cells"]["placed"].push_back({3, 9, 9999, 0});
         }},
        {"a_position_that_is_no_number",
         [](nlohmann::json& w) { w["play"]["player"]["x"] = nullptr; }},
        {"a_position_as_text", [](nlohmann::json& w) { w["play"]["player"]["y"] = "NaN"; }},
        {"an_item_of_no_catalogue",
         [](nlohmann::json& w) {
             w["play"]["inventory"][2] = {"unobtainium", 3};
         }},
        {"cells_that_are_no_lists", [](nlohmann::json& w) { w["cells"] = "everything"; }},
        {"an_item_nested_deep_within_the_limit",
         [](nlohmann::json& w) {
             nlohmann::json v = nlohmann::json::array();
             for (int i = 1; i < 62; ++i) v = nlohmann::json::array({v});
             w["items"].push_back(v);  // 62 levels, in the list of items, in the document: 64
         }},
        {"play_that_is_no_object", [](nlohmann::json& w) { w["play"] = 12; }},
        {"creatures_that_are_no_list",
         [](nlohmann::json& w) {
             w["creatures"] = {{"x", 1}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(13);
        nlohmann::json w = realWorld();
        c.change(w);
        writeRaw(worldFile(h), w.dump());
        ASSERT_TRUE(continueLive(h));
        ASSERT_TRUE(h.tap("loadGame"));
        ASSERT_EQ(h.scene().name(), "Staza1");
        h.frames(1);  // the play goes back at the first step
        EXPECT_TRUE(keeperOf(h)->continued);
        EXPECT_GE(keeperOf(h)->skipped, 1);
        h.seconds(2);
        const engine::Vec3 p = displayOf(h)->player->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_EQ(filesStartingWith(h.dataDir(), "world.json.corrupt-"), 0);
    }
}

TEST(StoredGame, AFolderThatTakesNoWritesIsSaidOnceAndLosesNothing) {
    struct Case {
        const char* name;
        int err;
    };
    const Case cases[] = {{"disk_full", ENOSPC}, {"read_only", EROFS}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(14);
        playAndSave(h);
        const std::string stored = readAll(worldFile(h));
        h.restart(15);
        engine::safe_file::FileOps ops;
        // Fails the way the system call does, with -1 and errno set. The error is captured by
        // value, so the function does not depend on the loop's case.
        ops.write = [err = c.err](int, const void*, std::size_t) -> ssize_t {
            errno = err;
            return -1;
        };
        // Provided after the restart and before the menu is loaded, so that both the check of the
        // stored game and the later saves go through the failing write.
        h.engine().provide<game::StoredGame>(std::make_shared<game::StoredGame>(h.settings(), ops));
        ASSERT_TRUE(continueLive(h));
        ASSERT_TRUE(h.tap("loadGame"));
        ASSERT_TRUE(keeperOf(h)->continued);
        auto* notice = h.scene().find("saveNotice");
        EXPECT_EQ(notice, nullptr) << "nothing to say before a save fails";
        // Long enough to pass the 10 s of play before the first save, which is the first one to
        // fail.
        h.seconds(11);
        game::StoredGame::of(h.engine()).flush();
        h.frames(1);
        notice = h.find("saveNotice");
        ASSERT_NE(notice, nullptr) << "a failed save is said";
        const std::string said = notice->getComponent<engine::Text>()->text;
        EXPECT_NE(said.find("Cannot save the game"), std::string::npos);
        EXPECT_EQ(said.find(h.dataDir().string()), std::string::npos) << "no path on screen";
        // It goes after a while, and later failures do not bring it back.
        h.seconds(25);
        EXPECT_EQ(h.find("saveNotice"), nullptr);
        // Three saves in about 36 seconds of play mean that others failed after the first, so the
        // missing notice shows it was not repeated.
        EXPECT_GE(keeperOf(h)->saves, 3);
        // The game went on, and what was stored is as it was.
        EXPECT_EQ(readAll(worldFile(h)), stored);
        EXPECT_EQ(h.settings().getString("save1"), "1");
    }
}

// A second running copy may read the stored game (writes replace it whole, by a rename) and play
// it, but never writes, erases or sets aside anything in the folder the first one owns.
TEST(StoredGame, ASecondRunningCopyContinuesWithoutTouchingIt) {
    testing_support::TempDir dir;
    engine::Settings owner(dir.path());
    owner.setString("save1", "1");
    const std::string stored = realWorld().dump();
    writeRaw(dir.path() / "world.json", stored);
    engine::Settings second(dir.path());
    ASSERT_TRUE(second.readOnly()) << "the first copy holds the folder";
    game::StoredGame game(second);
    EXPECT_TRUE(game.check()) << "its CONTINUE is live";
    EXPECT_FALSE(game.canSave());
    game.save(realWorld());
    game.flush();
    game.end();
    EXPECT_EQ(readAll(dir.path() / "world.json"), stored);
    EXPECT_EQ(nlohmann::json::parse(readAll(dir.path() / "settings.json"))["save1"], "1");
    EXPECT_EQ(game.poll(), "Playing without saving: another copy of the game has it");
    EXPECT_EQ(game.poll(), "") << "said once";
}

namespace {

// What stands under a name: its type and, for a file, its bytes.
std::string standing(const fs::path& p) {
    const fs::file_status st = fs::symlink_status(p);
    if (fs::is_symlink(st)) return "link to " + fs::read_symlink(p).string();
    if (fs::is_directory(st)) return "folder";
    if (fs::is_fifo(st)) return "fifo";
    if (fs::is_regular_file(st)) return "file " + readAll(p);
    return "nothing";
}

}  // namespace

// A stored game that cannot be read (no permission, an I/O error, a folder, FIFO or link to a
// FIFO under its name) may still be a good save: it stays exactly where it is, the marker stays,
// CONTINUE is dimmed for this run with a line saying why, and a game played meanwhile saves
// nothing over it. The next run that can read it continues it.
TEST(StoredGame, AStoredGameThatCannotBeReadIsLeftWhereItIs) {
    struct Case {
        const char* name;
        // Puts what stands at world.json; returns the file operations the run reads it with.
        std::function<engine::safe_file::FileOps(const fs::path& world)> make;
        bool readableLater;  // a later run, without the fault, continues it
    };
    auto goodSave = [](const fs::path& world) { writeRaw(world, realWorld().dump()); };
    const Case cases[] = {
        {"no_permission",
         [&](const fs::path& world) {
             goodSave(world);
             engine::safe_file::FileOps ops;
             ops.open = [world](const char* path, int flags) {
                 if (world == path) {
                     errno = EACCES;
                     return -1;
                 }
                 return ::open(path, flags);
             };
             return ops;
         },
         true},
        {"an_io_error",
         [&](const fs::path& world) {
             goodSave(world);
             engine::safe_file::FileOps ops;
             ops.read = [](int, void*, std::size_t) -> ssize_t {
                 errno = EIO;
                 return -1;
             };
             return ops;
         },
         true},
        {"a_folder",
         [](const fs::path& world) {
             fs::create_directory(world);
             return engine::safe_file::FileOps{};
         },
         false},
        {"a_fifo",
         [](const fs::path& world) {
             EXPECT_EQ(::mkfifo(world.c_str(), 0600), 0);
             return engine::safe_file::FileOps{};
         },
         false},
        {"a_link_to_a_fifo",
         [](const fs::path& world) {
             EXPECT_EQ(::mkfifo((world.parent_path() / "pipe").c_str(), 0600), 0);
             fs::create_symlink(world.parent_path() / "pipe", world);
             return engine::safe_file::FileOps{};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(16);
        const fs::path world = worldFile(h);
        const engine::safe_file::FileOps ops = c.make(world);
        const std::string before = standing(world);
        testing_support::FifoWatchdog watchdog(h.dataDir() /
                                               (fs::is_symlink(world) ? "pipe" : "world.json"));
        h.settings().setString("save1", "1");
        h.settings().setInt("loadGame", 1);
        h.engine().provide<game::StoredGame>(std::make_shared<game::StoredGame>(h.settings(), ops));
        EXPECT_FALSE(continueLive(h));
        EXPECT_EQ(h.settings().getString("save1", ""), "1") << "the marker stays";
        EXPECT_EQ(h.settings().getInt("loadGame", 0), 0) << "a game started now gets its terrain";
        auto* said = h.find("saveNotice");
        ASSERT_NE(said, nullptr) << "the menu says why CONTINUE is dimmed";
        const std::string text = said->getComponent<engine::Text>()->text;
        EXPECT_EQ(text.rfind("The saved game cannot be read: ", 0), 0u) << text;
        EXPECT_EQ(text.find(h.dataDir().string()), std::string::npos) << "no path on screen";
        // PLAY asks nothing (nothing can be replaced) and plays without saving, saying so.
        ASSERT_TRUE(h.tap("play"));
        ASSERT_EQ(h.scene().name(), "Staza1");
        EXPECT_FALSE(h.component<game::SpawnerBlock>("SpawnerBlock")->generatedCells().empty());
        h.frames(1);
        auto* notice = h.find("saveNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getComponent<engine::Text>()->text.rfind("Playing without saving: ", 0),
                  0u);
        h.seconds(12);
        h.key(engine::Key::Escape);
        game::StoredGame::of(h.engine()).flush();
        EXPECT_EQ(keeperOf(h)->saves, 0);
        EXPECT_EQ(standing(world), before) << "left exactly as it was";
        EXPECT_EQ(filesStartingWith(h.dataDir(), "world.json.corrupt-"), 0);
        if (c.readableLater) {
            h.restart(17);
            EXPECT_TRUE(continueLive(h)) << "the save was never lost";
            ASSERT_TRUE(h.tap("loadGame"));
            EXPECT_TRUE(keeperOf(h)->continued);
        }
    }
}

// A folder this run may not write (another copy has it, or it takes no writes) still continues a
// readable stored game, and says once that what is played is not saved.
TEST(StoredGame, AFolderThisRunCannotWriteContinuesAndSaysItIsNotSaving) {
    GameHarness h(18);
    playAndSave(h);
    const std::string stored = readAll(worldFile(h));
    h.restart(19);
    // A second settings store on the folder, as a second running copy would have.
    engine::Settings second(h.dataDir());
    ASSERT_TRUE(second.readOnly());
    h.engine().provide<game::StoredGame>(std::make_shared<game::StoredGame>(second));
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(game::StoredGame::of(h.engine()).continuable());
    ASSERT_TRUE(h.find("loadGame")->getComponent<engine::Button>()->interactable);
    ASSERT_TRUE(h.tap("loadGame"));
    ASSERT_TRUE(keeperOf(h)->continued);
    h.frames(1);
    auto* notice = h.find("saveNotice");
    ASSERT_NE(notice, nullptr) << "said at once, not after a first save fails";
    EXPECT_EQ(notice->getComponent<engine::Text>()->text,
              "Playing without saving: another copy of the game has it");
    h.seconds(12);
    game::StoredGame::of(h.engine()).flush();
    EXPECT_EQ(readAll(worldFile(h)), stored);
}
