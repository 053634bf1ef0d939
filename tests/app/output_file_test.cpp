// Output files (dumps, screenshots, the atlas): replaced whole or not at all, devices and pipes
// written in place.
#include "app/output_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>

#include "support/file_bytes.hpp"
#include "support/game_harness.hpp"

namespace {

namespace fs = std::filesystem;
namespace sf = engine::safe_file;
using testing_support::TempDir;

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

const std::string kOld = "what was there before\n";
const std::string kNew(200000, 'n');

TEST(OutputFile, AFailedStepLeavesTheOldFileAndNoTemporary) {
    sf::FileOps full, fullHalfWay, noFlush, noRename;
    full.write = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    // Some of the bytes go, then the disk is full.
    fullHalfWay.write = [](int fd, const void* p, std::size_t n) -> ssize_t {
        if (n < kNew.size()) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, p, n / 2);
    };
    noFlush.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    noRename.rename = [](const char*, const char*) {
        errno = EXDEV;
        return -1;
    };
    struct Case {
        const char* step;
        const sf::FileOps& ops;
        int err;
    };
    const Case cases[] = {
        {"write", full, ENOSPC},
        {"write half way", fullHalfWay, ENOSPC},
        {"flush", noFlush, EIO},
        {"rename", noRename, EXDEV},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        TempDir dir;
        const auto file = dir.path() / "out.json";
        testing_support::writeRaw(file, kOld);
        const std::string why = app::writeOutputFile(file.string(), kNew, c.ops);
        EXPECT_EQ(why, sf::errnoText(c.err));
        EXPECT_EQ(testing_support::readAll(file), kOld);
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"out.json"});
    }
}

TEST(OutputFile, ReplacesAFileWholeOrMakesANewOne) {
    TempDir dir;
    const auto fresh = dir.path() / "fresh.png", old = dir.path() / "old.png";
    testing_support::writeRaw(old, std::string(kNew.size() * 2, 'o'));  // longer than the new
    for (const auto& file : {fresh, old}) {
        EXPECT_EQ(app::writeOutputFile(file.string(), kNew), "") << file;
        EXPECT_EQ(testing_support::readAll(file), kNew) << file;
    }
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"fresh.png", "old.png"}));
}

TEST(OutputFile, WhatCannotBeAFileIsRefusedAndLeftAsItWas) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    testing_support::writeRaw(dir.path() / "plain", kOld);
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "dangling");
    struct Case {
        fs::path path;
        int err;
    };
    const Case cases[] = {
        {dir.path() / "folder", EISDIR},
        {dir.path() / "plain" / "below", ENOTDIR},
        {dir.path() / "missing" / "out", ENOENT},
        // Written through, it would make a file where the link points, or in place of the link.
        {dir.path() / "dangling", ENOENT},
        {"", ENOENT},
    };
    const auto before = namesIn(dir.path());
    for (const auto& c : cases) {
        EXPECT_EQ(app::writeOutputFile(c.path.string(), kNew), sf::errnoText(c.err)) << c.path;
    }
    EXPECT_EQ(namesIn(dir.path()), before);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "folder"));
    EXPECT_EQ(testing_support::readAll(dir.path() / "plain"), kOld);
}

TEST(OutputFile, AFullDeviceIsReportedAndNothingIsPutBesideIt) {
    const auto before = namesIn("/dev");
    EXPECT_EQ(app::writeOutputFile("/dev/full", kNew), sf::errnoText(ENOSPC));
    EXPECT_EQ(app::writeOutputFile("/dev/null", kNew), "");
    EXPECT_EQ(namesIn("/dev"), before);
}

TEST(OutputFile, APipeGetsEveryByteOnceSomeoneReadsIt) {
    TempDir dir;
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With nobody reading, the write fails at once rather than waiting. A writer that waits
    // after all is let go by a reader opened here, so that the test fails instead of hanging.
    auto lonely =
        std::async(std::launch::async, [&] { return app::writeOutputFile(fifo.string(), kNew); });
    if (lonely.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the write waited for a reader";
        sf::UniqueFd release(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
        lonely.wait();
    } else {
        EXPECT_EQ(lonely.get(), "no program reads from the pipe");
    }

    // Larger than a pipe holds, so the writer must wait for the reader as it goes.
    sf::UniqueFd reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_GE(reader.get(), 0);
    // Held open so that the reader sees no end before the writer comes.
    sf::UniqueFd keep(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    ASSERT_GE(keep.get(), 0);
    ASSERT_EQ(::fcntl(reader.get(), F_SETFL, 0), 0);
    auto got = std::async(std::launch::async, [&] {
        std::string bytes;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(reader.get(), buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return bytes;
            bytes.append(buf, static_cast<std::size_t>(n));
        }
    });
    EXPECT_EQ(app::writeOutputFile(fifo.string(), kNew), "");
    keep.close();
    const std::string bytes = got.get();
    EXPECT_EQ(bytes.size(), kNew.size());
    EXPECT_TRUE(bytes == kNew);
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"fifo"});
}

}  // namespace
