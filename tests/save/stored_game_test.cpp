// The stored game through the real scenes: saved while playing, ended by every way a game ends,
// bad files set aside or their bad entries skipped, and a data folder that takes no writes.
#include "save/stored_game.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "base/settings_keys.hpp"
#include "control/display.hpp"
#include "engine/ui.hpp"
#include "player/stick.hpp"
#include "save/game_keeper.hpp"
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

TEST(StoredGame, AFileThatCannotBeUsedIsSetAsideByteForByte) {
    struct Case {
        const char* name;
        std::function<std::string()> content;
    };
    const std::string good = realWorld().dump();
    // Returns a function that copies the real world and changes the copy only when called. The
    // change is captured by value, since the lambda passed in is a temporary that is gone by then.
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
        {"a_million_blocks", with([](nlohmann::json& w) {
             nlohmann::json placed = nlohmann::json::array();
             // The columns run from -40 (i = 0) to 39 (i = 79) and then start over, so each of the
             // 80 cells is listed 12,500 times. No single entry is odd; it is their number that
             // makes the file unusable.
             for (int i = 0; i < 1000000; ++i) placed.push_back({i % 80 - 40, 5, 1, 0});
             w["cells"]["placed"] = placed;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h(12);
        const std::string bytes = c.content();
        writeRaw(worldFile(h), bytes);
        // Both marks are set by hand so that the settings claim a stored game to continue. The
        // checks below then show that they were cleared, not that they were never there.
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
        // The game starts at once, without the question about replacing, because the file set
        // aside no longer counts as a stored game.
        EXPECT_EQ(h.scene().name(), "Staza1");
        EXPECT_FALSE(keeperOf(h)->continued);
        EXPECT_FALSE(h.component<game::SpawnerBlock>("SpawnerBlock")->generatedCells().empty());
    }
}

// Unlike the files above, these still have a usable version, seed, house and builder. The damage
// lies in the cells, the play or the creatures, so CONTINUE stays live and the keeper counts what
// it left out.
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
             // The braces make a two-element array of name and count, put in place of whatever
             // slot 2 held.
             w["play"]["inventory"][2] = {"unobtainium", 3};
         }},
        {"cells_that_are_no_lists", [](nlohmann::json& w) { w["cells"] = "everything"; }},
        {"play_that_is_no_object", [](nlohmann::json& w) { w["play"] = 12; }},
        {"creatures_that_are_no_list",
         [](nlohmann::json& w) {
             // A list holding one pair that starts with a string becomes a JSON object, here x
             // with the value 1, and so not the array that creatures should be.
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
        // At least one, not exactly one, as the cases range from a single bad entry to a whole
        // section.
        EXPECT_GE(keeperOf(h)->skipped, 1);
        h.seconds(2);
        const engine::Vec3 p = displayOf(h)->player->position();
        // Checked after two seconds of physics, since a position that was not a number would stay
        // so through each step and leave the player nowhere.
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

TEST(StoredGame, ASecondRunningCopyNeitherContinuesNorTouchesIt) {
    testing_support::TempDir dir;
    // The owner has to stay alive for the whole test: it holds the folder, and that is what makes
    // the second settings store read-only.
    engine::Settings owner(dir.path());
    owner.setString("save1", "1");
    const std::string stored = realWorld().dump();
    writeRaw(dir.path() / "world.json", stored);
    engine::Settings second(dir.path());
    ASSERT_TRUE(second.readOnly()) << "the first copy holds the folder";
    game::StoredGame game(second);
    EXPECT_FALSE(game.enabled());
    EXPECT_FALSE(game.check());
    EXPECT_EQ(second.getString("save1", ""), "") << "its CONTINUE is dimmed";
    EXPECT_EQ(readAll(dir.path() / "world.json"), stored);
    // The mark is cleared only in the second copy's own view. On disk it is still set, so the
    // first copy can go on to continue its game.
    EXPECT_EQ(nlohmann::json::parse(readAll(dir.path() / "settings.json"))["save1"], "1");
}
