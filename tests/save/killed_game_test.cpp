// A game killed at any moment of play and saving: the stored game that is left is always a whole
// one of some moment, CONTINUE brings it back, and the settings store is intact.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/world_block.hpp"
#include "engine/physics.hpp"
#include "hub/display.hpp"
#include "save/game_keeper.hpp"
#include "save/stored_game.hpp"
#include "support/game_harness.hpp"
#include "world/world_store.hpp"

using testing_support::GameHarness;
namespace fs = std::filesystem;

namespace {

constexpr int kColumns = 60;  // the sky cells the killed game fills, one a frame, in this order
constexpr int kFirstColumn = -30;
constexpr int kFirstRow = 14;

std::pair<int, int> skyCell(int i) {
    return {kFirstColumn + i % kColumns, kFirstRow + i / kColumns};
}

// Plays on, one more block in the sky each frame, saving each frame, until killed.
[[noreturn]] void playUntilKilled(GameHarness& h, int readyFd) {
    game::display* d = game::display::of(h.scene());
    auto* keeper = h.component<game::gameKeeper>("gameKeeper");
    if (!d || !keeper) _exit(1);
    char ready = 'r';
    if (::write(readyFd, &ready, 1) != 1) _exit(1);
    for (int i = 0;; ++i) {
        auto [column, row] = skyCell(i % (kColumns * 20));
        if (i < kColumns * 20)
            game::placeWorldBlock(h.scene(), *d->blocks[game::kind::stone],
                                  game::cellCentre(column, row), d->blocksFolder);
        h.settings().setInt("stickColor", i % 4 + 1);
        keeper->saveNow();
        h.engine().frame();
    }
}

// The sky cells a stored game holds are the first n of the order they were filled in.
bool wholeSnapshot(const nlohmann::json& world, int& filled) {
    std::set<std::pair<int, int>> sky;
    for (const auto& e : world["cells"]["placed"]) {
        if (e[1].get<int>() < kFirstRow) continue;
        if (e[2].get<int>() != game::kind::stone) return false;
        sky.insert({e[0].get<int>(), e[1].get<int>()});
    }
    filled = static_cast<int>(sky.size());
    for (int i = 0; i < filled; ++i)
        if (!sky.count(skyCell(i))) return false;
    return true;
}

}  // namespace

TEST(KilledGameSlow, TheStoredGameIsAlwaysAWholeOne) {
    GameHarness h(21);
    // Loaded before the children are made: each starts playing at once. No frame runs here, so
    // the writer thread is made in each child, not in this process.
    h.load("Staza1");
    std::mt19937 pick(7);
    constexpr int kTrials = 200;
    int stored = 0, largest = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        int pipeFd[2];
        ASSERT_EQ(::pipe(pipeFd), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFd[0]);
            playUntilKilled(h, pipeFd[1]);
        }
        ::close(pipeFd[1]);
        char ready = 0;
        ASSERT_EQ(::read(pipeFd[0], &ready, 1), 1) << "the child did not start playing";
        ::close(pipeFd[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(pick() % 60000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the child ended on its own";

        SCOPED_TRACE("trial " + std::to_string(trial));
        const fs::path file = h.dataDir() / "world.json";
        if (fs::exists(file)) {
            game::WorldStore store(h.dataDir());
            std::string note;
            auto world = store.load(note);
            ASSERT_TRUE(world.has_value()) << note;
            ASSERT_TRUE(game::storedHead(*world).has_value());
            int filled = 0;
            ASSERT_TRUE(wholeSnapshot(*world, filled));
            largest = std::max(largest, filled);
            ++stored;
        }
        std::ifstream in(h.dataDir() / "settings.json");
        std::stringstream text;
        text << in.rdbuf();
        auto settings = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_FALSE(settings.is_discarded()) << text.str();
        if (settings.contains("stickColor")) {
            EXPECT_GE(settings["stickColor"].get<int>(), 1);
            EXPECT_LE(settings["stickColor"].get<int>(), 4);
        }
    }
    EXPECT_GT(stored, kTrials / 2) << "most children lived long enough to save";
    EXPECT_GT(largest, 0);

    // CONTINUE brings the last one back whole.
    game::WorldStore store(h.dataDir());
    std::string note;
    auto last = store.load(note);
    ASSERT_TRUE(last.has_value()) << note;
    int filled = 0;
    ASSERT_TRUE(wholeSnapshot(*last, filled));
    h.restart(22);
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(h.tap("loadGame"));
    auto* keeper = h.component<game::gameKeeper>("gameKeeper");
    ASSERT_TRUE(keeper && keeper->continued);
    EXPECT_EQ(keeper->skipped, 0);
    for (int i = 0; i < filled; ++i) {
        auto [column, row] = skyCell(i);
        auto hit = h.scene().physics().overlapPointAll(game::cellCentre(column, row));
        bool stone = false;
        for (const auto& x : hit) stone = stone || (x.object && x.object->name == "stone(Clone)");
        EXPECT_TRUE(stone) << "sky cell " << i;
    }
}
