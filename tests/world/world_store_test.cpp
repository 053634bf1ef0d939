// The stored game's file: a round trip, every kind of bad file set aside (never overwritten), and
// a save that cannot be written leaving what was stored before.
#include "world/world_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "support/file_bytes.hpp"
#include "support/game_harness.hpp"

using game::WorldStore;
using testing_support::TempDir;

using testing_support::readAll;
using testing_support::writeRaw;

namespace {

// Counts the files set aside. rfind with position 0 tests only the start of the name, so whatever
// follows the prefix doesn't matter, and each match adds one.
int asides(const std::filesystem::path& folder) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        n += e.path().filename().string().rfind("world.json.corrupt-", 0) == 0;
    return n;
}

}  // namespace

TEST(WorldStore, ARoundTripKeepsTheWorldAndStampsTheVersion) {
    TempDir dir;
    WorldStore store(dir.path());
    std::string error, note;
    EXPECT_FALSE(store.exists());
    // Both a missing and an unusable file give nullopt; only the note tells them apart, and it
    // stays empty when there was simply no file.
    EXPECT_EQ(store.load(note), std::nullopt);
    EXPECT_EQ(note, "") << "no file is nothing to report";
    nlohmann::json world = {{"house", 7}, {"cells", {{1, 2, 3}, {4, 5, 6}}}, {"sign", "Home"}};
    ASSERT_TRUE(store.save(world, error)) << error;
    EXPECT_TRUE(store.exists());
    auto back = store.load(note);
    ASSERT_TRUE(back.has_value()) << note;
    // The caller never puts a version in; save adds it. It has to be taken out again before the
    // worlds can be compared as equal.
    EXPECT_EQ((*back)["version"], 1);
    back->erase("version");
    EXPECT_EQ(*back, world);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_TRUE(store.erase());
    EXPECT_FALSE(store.exists());
}

TEST(WorldStore, AnUnusableFileIsSetAsideAndReadsAsNoGame) {
    struct Case {
        const char* name;
        std::string content;
        const char* why;
    };
    const std::string good = R"({"version":1,"house":3})";
    // The garbage starts with a zero byte, so its length of 10 is given explicitly; otherwise the
    // string would end up empty. The oversized case is valid JSON behind 9 MiB of blanks, which
    // JSON allows, so only its size can be the reason to refuse it.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "not a stored game"},
        {"garbage", std::string("\x00\xff\x13garbage", 10), "not a stored game"},
        {"empty", "", "not a stored game"},
        {"not_an_object", "[1,2,3]", "not a stored game"},
        {"no_version", R"({"house":3})", "another version"},
        {"unknown_version", R"({"version":99,"house":3})", "another version"},
        {"version_as_text", R"({"version":"1"})", "another version"},
        {"too_large", std::string(9u << 20, ' ') + good, "larger than"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeRaw(dir.path() / "world.json", c.content);
        WorldStore store(dir.path());
        std::string note;
        EXPECT_EQ(store.load(note), std::nullopt) << c.name;
        EXPECT_NE(note.find(c.why), std::string::npos) << c.name << ": " << note;
        EXPECT_FALSE(store.exists()) << c.name << ": moved away";
        // The loop below compares every file in the folder with the bad content, so it needs
        // exactly one file there to prove anything.
        ASSERT_EQ(asides(dir.path()), 1) << c.name;
        // The bad file is kept as it was, under its new name.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_EQ(readAll(e.path()), c.content) << c.name;
        // And a new game can be stored afterwards.
        std::string error;
        // Moving the bad file away frees the name, so saving isn't blocked by it for good.
        EXPECT_TRUE(store.save({{"house", 1}}, error)) << c.name << ": " << error;
    }
}

TEST(WorldStore, ASaveThatCannotBeWrittenLeavesTheStoredGame) {
    TempDir dir;
    const nlohmann::json first = {{"house", 1}};
    {
        WorldStore store(dir.path());
        std::string error;
        ASSERT_TRUE(store.save(first, error)) << error;
    }
    // The raw bytes are kept, not the parsed world, so even a rewrite with equal content but
    // another layout would be noticed.
    const std::string before = readAll(dir.path() / "world.json");
    struct Case {
        const char* name;
        engine::safe_file::FileOps ops;
    };
    // Each FileOps below replaces a single call and leaves the others as they are by default. The
    // replacements fail as the system calls do, with -1 and errno set, so each case breaks the
    // save at a different step.
    engine::safe_file::FileOps full;
    full.write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    engine::safe_file::FileOps noFlush;
    noFlush.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    engine::safe_file::FileOps noRename;
    noRename.rename = [](const char*, const char*) {
        errno = EROFS;
        return -1;
    };
    for (const Case& c :
         {Case{"disk_full", full}, Case{"flush_fails", noFlush}, Case{"read_only", noRename}}) {
        // All cases share one folder, so the stored game has to survive each failure in turn, and
        // a temporary file left by one would also spoil the count in the next.
        WorldStore store(dir.path(), c.ops);
        std::string error;
        EXPECT_FALSE(store.save({{"house", 2}}, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(readAll(dir.path() / "world.json"), before) << c.name;
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            (void)e;
            ++files;
        }
        EXPECT_EQ(files, 1) << c.name << ": no temporary file left";
    }
}

TEST(WorldStore, AFileThatCannotBeSetAsideIsNeverWrittenOver) {
    TempDir dir;
    writeRaw(dir.path() / "world.json", "garbage");
    engine::safe_file::FileOps stuck;
    // Setting a bad file aside is a rename, so making rename fail leaves the garbage under its own
    // name.
    stuck.rename = [](const char*, const char*) {
        errno = EACCES;
        return -1;
    };
    WorldStore store(dir.path(), stuck);
    std::string note, error;
    EXPECT_EQ(store.load(note), std::nullopt);
    EXPECT_NE(note.find("could not be moved aside"), std::string::npos) << note;
    EXPECT_FALSE(store.save({{"house", 1}}, error));
    // Erasing is refused as well, since the file that couldn't be moved is the only copy of
    // whatever it holds.
    EXPECT_FALSE(store.erase());
    EXPECT_EQ(readAll(dir.path() / "world.json"), "garbage");
}

TEST(WorldStore, WithoutAFolderNothingIsStored) {
    WorldStore store({});
    std::string error, note;
    EXPECT_FALSE(store.save({{"house", 1}}, error));
    EXPECT_EQ(store.load(note), std::nullopt);
    EXPECT_FALSE(store.exists());
    // Erasing succeeds because nothing is left stored afterwards, whereas a save that keeps
    // nothing has to report failure.
    EXPECT_TRUE(store.erase());
}

// A process killed at any moment while it saves leaves the last complete save, never a broken
// one: a child saves over and over and is killed at a random moment, a hundred times.
TEST(WorldStoreSlow, AKillMidSaveLeavesTheLastCompleteSave) {
    TempDir dir;
    // The fixed seed repeats the same waits on every run; where in a save the kill lands still
    // depends on the machine.
    std::mt19937 rnd(12345);
    int lastSeen = -1;
    for (int trial = 0; trial < 100; ++trial) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WorldStore store(dir.path());
            std::string error;
            // The child never leaves this loop, so it can't return into the test runner and run
            // the remaining tests a second time. Only the kill ends it.
            for (int n = 0;; ++n) {
                // Large enough that a write takes a while: a kill lands inside one.
                nlohmann::json world = {{"n", n}, {"cells", std::vector<int>(20000, n)}};
                store.save(world, error);
            }
        }
        // Waits from 0 to 19999 microseconds, so some kills may come before the first save is done
        // and others after several.
        std::this_thread::sleep_for(std::chrono::microseconds(rnd() % 20000));
        ::kill(child, SIGKILL);
        // The child must be gone before the folder is read, or it could still be writing. Waiting
        // also clears the dead process from the process table.
        int status = 0;
        ::waitpid(child, &status, 0);
        WorldStore store(dir.path());
        std::string note;
        auto world = store.load(note);
        // A broken file would be set aside and leave a note, so an empty note means either a whole
        // game or no file yet.
        EXPECT_EQ(note, "") << "trial " << trial << ": " << note;
        if (!world) continue;  // killed before its first save
        const int n = (*world)["n"];
        const auto& cells = (*world)["cells"];
        // All 20000 cells hold the same number as n. A file cut short or mixed from two saves
        // would differ in size, at the front or at the back.
        ASSERT_EQ(cells.size(), 20000u) << "trial " << trial;
        EXPECT_EQ(cells.front(), n);
        EXPECT_EQ(cells.back(), n);
        lastSeen = n;
    }
    // If every trial had been killed before its first save, the loop would have checked nothing;
    // lastSeen would still be -1 and fail here.
    EXPECT_GE(lastSeen, 0) << "some save completed";
    // What the killed saves left behind goes; the stored game stays.
    WorldStore store(dir.path());
    // SIGKILL gives the child no chance to tidy up, so temporary files from interrupted saves may
    // still lie in the folder.
    store.removeLeftovers();
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename(), "world.json");
        ++files;
    }
    // The loop above would also pass on an empty folder; the count proves that the stored game is
    // still there.
    EXPECT_EQ(files, 1);
}
