// The stored game's writer thread: the newest snapshot is the one written, a failed write leaves
// what was stored before, an erase drops what waits, and nothing handed over is lost at the end.
#include "save/save_writer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "support/file_bytes.hpp"
#include "support/game_harness.hpp"

using game::SaveWriter;
using testing_support::readAll;
using testing_support::TempDir;

namespace {

nlohmann::json world(int n) {
    return {{"n", n}, {"cells", nlohmann::json::array({n, n + 1})}};
}

}  // namespace

TEST(SaveWriter, TheNewestSnapshotIsTheOneOnDisk) {
    TempDir dir;
    SaveWriter w(dir.path());
    for (int i = 1; i <= 50; ++i) w.write(world(i));
    w.flush();
    std::string note;
    auto back = w.load(note);
    ASSERT_TRUE(back.has_value()) << note;
    EXPECT_EQ((*back)["n"], 50);
    const SaveWriter::Outcome o = w.takeOutcome();
    EXPECT_GE(o.written, 1);
    EXPECT_LE(o.written, 50) << "snapshots waiting behind a newer one are never written";
    EXPECT_TRUE(o.lastSucceeded);
    EXPECT_EQ(o.failure, "");
    EXPECT_EQ(w.takeOutcome().written, 0) << "an outcome is reported once";
}

// A build without threads (the browser's) does the work over two frames: the frame that hands a
// snapshot over only queues it, and the next one (its pump) writes it, so that neither frame pays
// for both the snapshot and the write. A flush or the writer's end writes it at once, and a newer
// snapshot replaces one still waiting.
TEST(SaveWriter, WithoutAThreadTheNextPumpWritesTheSnapshot) {
    TempDir dir;
    const auto file = dir.path() / "world.json";
    const auto stored = [&] { return nlohmann::json::parse(readAll(file))["n"].get<int>(); };
    {
        SaveWriter w(dir.path(), {}, false, false);
        w.write(world(1));
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing is written in the handing over";
        EXPECT_EQ(w.takeOutcome().written, 0);
        w.pump();
        EXPECT_EQ(stored(), 1);
        SaveWriter::Outcome o = w.takeOutcome();
        EXPECT_EQ(o.written, 1);
        EXPECT_TRUE(o.lastSucceeded);
        EXPECT_GE(w.lastWriteMs(), 0.0);

        w.write(world(2));
        w.write(world(3));
        w.pump();
        EXPECT_EQ(stored(), 3);
        EXPECT_EQ(w.takeOutcome().written, 1) << "the snapshot a newer one replaced is not written";
        w.pump();
        EXPECT_EQ(w.takeOutcome().written, 0) << "a pump with nothing queued writes nothing";

        w.write(world(4));
        w.flush();
        EXPECT_EQ(stored(), 4) << "a flush writes what waits";
        w.write(world(5));
        std::string note;
        auto back = w.load(note);
        ASSERT_TRUE(back.has_value()) << note;
        EXPECT_EQ((*back)["n"], 5) << "a load reads what was handed over last";
        w.write(world(6));
    }
    EXPECT_EQ(stored(), 6) << "nothing handed over is lost at the end";

    engine::safe_file::FileOps full;
    full.write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    SaveWriter failing(dir.path(), full, false, false);
    failing.write(world(9));
    failing.pump();
    const SaveWriter::Outcome f = failing.takeOutcome();
    EXPECT_FALSE(f.lastSucceeded);
    EXPECT_NE(f.failure.find("No space left on device"), std::string::npos);
    EXPECT_EQ(stored(), 6);
}

TEST(SaveWriter, AFailedWriteIsReportedAndLeavesTheStoredGame) {
    struct Case {
        const char* name;
        int err;
        bool failWrite;  // else the flush to disk fails
    };
    const Case cases[] = {
        {"disk_full", ENOSPC, true}, {"read_only", EROFS, true}, {"flush_fails", EIO, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            SaveWriter first(dir.path());
            first.write(world(1));
        }
        const std::string before = readAll(dir.path() / "world.json");
        ASSERT_FALSE(before.empty());
        engine::safe_file::FileOps ops;
        if (c.failWrite)
            ops.write = [&c](int, const void*, std::size_t) -> ssize_t {
                errno = c.err;
                return -1;
            };
        else
            ops.fsync = [&c](int) {
                errno = c.err;
                return -1;
            };
        SaveWriter w(dir.path(), ops);
        w.write(world(2));
        w.flush();
        const SaveWriter::Outcome o = w.takeOutcome();
        EXPECT_EQ(o.written, 0);
        EXPECT_FALSE(o.lastSucceeded);
        EXPECT_NE(o.failure, "");
        EXPECT_EQ(readAll(dir.path() / "world.json"), before);
        // Only the stored file is there: no temporary left behind.
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            (void)e;
            ++files;
        }
        EXPECT_EQ(files, 1);
    }
}

TEST(SaveWriter, EraseDropsWhatWaitsAndTheEndFinishesWhatWasHandedOver) {
    TempDir dir;
    std::atomic<int> writes{0};
    engine::safe_file::FileOps slow;
    slow.fsync = [&writes](int fd) {
        ++writes;
        return ::fsync(fd);
    };
    {
        SaveWriter w(dir.path(), slow);
        w.write(world(1));
        w.write(world(2));
        EXPECT_TRUE(w.erase());
        w.flush();
        EXPECT_FALSE(w.exists()) << "a write that waited must not bring the erased game back";
        w.write(world(3));
    }  // the writer goes with a write handed over and maybe not begun
    SaveWriter again(dir.path());
    std::string note;
    auto back = again.load(note);
    ASSERT_TRUE(back.has_value()) << note;
    EXPECT_EQ((*back)["n"], 3);
}
