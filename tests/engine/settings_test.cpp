// The settings store: persistence across restarts, corrupt and unreadable files, invalid values,
// crash safety, temporary files, and two copies of the game on one data folder.
#include "engine/settings.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/fifo_watchdog.hpp"
#include "support/json_nesting.hpp"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::Settings;
using Values = std::map<std::string, Settings::Value>;

// Reads in binary so that contents can be compared byte for byte. A file that cannot be opened
// gives an empty string, the same as an empty file, so a test for which that matters checks for
// the file itself too.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content, in a folder that must already exist. The stream closes on return, so
// a store opened afterwards sees all of it.
void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

bool isLockFile(const fs::path& p) {
    return p.filename() == "settings.lock";
}

// What the folder holds besides the lock file, which has nothing in it.
std::vector<fs::path> filesIn(const fs::path& dir) {
    // The folder must exist, since the iterator throws otherwise. The order of the entries is not
    // defined, so callers may not rely on it.
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (!isLockFile(e.path())) out.push_back(e.path());
    return out;
}

// Matches by the start of the name, so "settings.json.tmp" and "settings.json.tmp-4242-7" both
// count, while "settings.json" does not.
std::vector<fs::path> temporariesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& p : filesIn(dir))
        if (p.filename().string().rfind("settings.json.tmp", 0) == 0) out.push_back(p);
    return out;
}

// Listing the folder opens a descriptor of its own, which is counted as well. It adds the same to
// each call, so two results can be compared, but a single one is not exact.
int openDescriptors() {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// The values a JSON text stands for, written as JSON in the tests for readability.
Values valuesOf(const std::string& json) {
    // Takes valid JSON with strings and 32-bit integers only: parse throws on anything broken, and
    // get<int> does not check the range.
    Values out;
    auto parsed = nlohmann::json::parse(json);
    for (auto& [k, v] : parsed.items()) {
        if (v.is_string())
            out[k] = v.get<std::string>();
        else
            out[k] = v.get<int>();
    }
    return out;
}

// Runs body in a child process that file permissions hold for (as root: as the user nobody),
// and gives its exit status; 77 when no such process can be had.
int runUnprivileged(const std::function<int()>& body) {
    // The child has a copy of the test's memory, so assertions failing in it do not reach the
    // parent. The body therefore sums up its findings in the exit status, and must not use 77 for
    // them.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The group has to go first, because a process that has given up root may no longer change
        // its group. _exit leaves without running the destructors and exit handlers copied from
        // the parent, which could delete the parent's files.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which a test takes for neither success nor a reason to
    // skip.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives each test a folder path of its own. The folder is not created here: tests that start from
// nothing leave that to the store, the others call withFile or create it themselves.
class SettingsStore : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the counter the tests
        // within one program.
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("bh-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
    }
    void TearDown() override {
        // With an error code these calls report failure instead of throwing, so a test that made
        // no folder is cleaned up without trouble.
        std::error_code ec;
        // One test takes away the write permission of the folder; without it back, the files
        // inside could not be removed.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
        fs::remove(outside(), ec);
    }
    fs::path file() const { return dir / "settings.json"; }
    // A file outside the data folder that nothing the store does may touch.
    fs::path outside() const {
        // += adds to the name without a separator, so the result is a neighbour of the folder and
        // not a file in it. Removing the folder does not remove it, hence the separate step in
        // TearDown.
        fs::path p = dir;
        p += "-outside";
        return p;
    }
    void withFile(const std::string& content) {
        fs::create_directories(dir);
        writeAll(file(), content);
    }
};

TEST_F(SettingsStore, ValuesSurviveARestart) {
    {
        // The block ends the first store before the next one opens. While it lives it holds the
        // folder, and the second would start read-only, which is not the restart meant here.
        Settings s(dir);
        EXPECT_FALSE(s.hasKey("highScore"));
        s.setInt("highScore", 1234);
        s.setInt("negative", -7);
        s.setString("name", "Mila \"the builder\" \u010c");
        s.setInt("highScore", 1500);
        EXPECT_EQ(s.getInt("highScore"), 1500);
    }
    EXPECT_TRUE(fs::exists(file()));
    Settings again(dir);
    EXPECT_FALSE(again.movedAside().has_value());
    EXPECT_EQ(again.getInt("highScore"), 1500);
    EXPECT_EQ(again.getInt("negative"), -7);
    EXPECT_EQ(again.getString("name"), "Mila \"the builder\" \u010c");
    EXPECT_TRUE(again.hasKey("name"));
    // Four values were set, but highScore twice, and the second replaces the first.
    EXPECT_EQ(again.values().size(), 3u);
    auto json = nlohmann::json::parse(readAll(file()));
    EXPECT_EQ(json["highScore"], 1500) << "stored as plain JSON";
}

TEST_F(SettingsStore, WrongTypeOrMissingKeyGivesTheFallback) {
    Settings s(dir);
    s.setString("word", "twelve");
    s.setInt("number", 12);
    // Neither direction converts: "twelve" is not tried as a number, and 12 does not come back as
    // the text "12".
    EXPECT_EQ(s.getInt("word", -1), -1);
    EXPECT_EQ(s.getInt("missing", 42), 42);
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_EQ(s.getString("number", "none"), "none");
    EXPECT_EQ(s.getString("missing"), "");
    s.setInt("word", 5);  // a key changes type when set again
    EXPECT_EQ(s.getInt("word"), 5);
    // The first store is still open, so this one just reads. It finds 5, which shows that a change
    // reaches the disk with the call that makes it and not when the store ends.
    EXPECT_EQ(Settings(dir).getInt("word"), 5);
}

TEST_F(SettingsStore, DeleteAllEmptiesTheFileToo) {
    {
        Settings s(dir);
        s.setInt("a", 1);
        s.setString("b", "x");
        s.deleteAll();
        EXPECT_FALSE(s.hasKey("a"));
        EXPECT_TRUE(s.values().empty());
    }
    Settings again(dir);
    EXPECT_TRUE(again.values().empty());
    // What is left on disk after deleting everything must not look corrupt at the next start.
    EXPECT_FALSE(again.movedAside().has_value());
}

TEST_F(SettingsStore, DeleteKeyRemovesOneKey) {
    {
        Settings s(dir);
        s.setInt("a", 1);
        s.setInt("b", 2);
        s.deleteKey("a");
    }
    Settings again(dir);
    EXPECT_FALSE(again.hasKey("a"));
    EXPECT_EQ(again.getInt("b"), 2);
}

TEST_F(SettingsStore, TheWholeIntegerRangeIsKept) {
    // Both ends of a 32-bit int are valid and one step further is not, as the invalid cases
    // further down show. "-0" is an integer in JSON text and has to come out as plain 0.
    withFile(R"({"low": -2147483648, "high": 2147483647, "zero": -0})");
    Settings s(dir);
    EXPECT_FALSE(s.movedAside().has_value());
    EXPECT_EQ(s.values(), valuesOf(R"({"low": -2147483648, "high": 2147483647, "zero": 0})"));
}

TEST_F(SettingsStore, TextThatIsNotUtf8IsSavedWithoutStoppingTheGame) {
    {
        Settings s(dir);
        s.setInt("kept", 4);
        // The JSON library throws by default when it writes text that is not UTF-8, which would
        // otherwise end the game in the middle of a save.
        s.setString("name", "ab\xff\xfe");
        EXPECT_EQ(s.getString("name"), "ab\xff\xfe") << "unchanged in memory";
    }
    Settings again(dir);
    EXPECT_FALSE(again.movedAside().has_value());
    EXPECT_EQ(again.getInt("kept"), 4);
    // Only the valid start is fixed; what stands for the two bad bytes in the file is left open.
    // The other key must come through as well.
    EXPECT_EQ(again.getString("name").substr(0, 2), "ab");
}

// The content is a C string, so a case with a NUL byte inside would be cut short there. Such files
// come from the fuzz test below.
struct CorruptCase {
    const char* name;
    const char* content;
};

void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter comes through WithParamInterface because the fixture is already a GoogleTest test.
// TestWithParam would bring in that base class a second time.
class CorruptFile : public SettingsStore, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFile, IsMovedAsideAndDefaultsAreUsed) {
    withFile(GetParam().content);
    Settings s(dir);
    EXPECT_TRUE(s.values().empty());
    ASSERT_TRUE(s.movedAside().has_value());
    EXPECT_TRUE(fs::exists(*s.movedAside()));
    EXPECT_EQ(s.movedAside()->parent_path(), dir);
    EXPECT_EQ(readAll(*s.movedAside()), GetParam().content) << "kept as it was";
    // The corrupt file is renamed and not copied, so its usual name is free for the next save.
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(s.lastError().empty());

    // The game goes on with defaults and writes a fresh file beside the old one.
    s.setInt("coins", 3);
    EXPECT_EQ(Settings(dir).getInt("coins"), 3);
    EXPECT_EQ(readAll(*s.movedAside()), GetParam().content);
}

// "not_an_object" and "bare_number" are valid JSON but hold no keys, and "trailing_text" starts
// with a valid object. In "bad_utf8" the byte c3 needs a continuation byte after it, and 28 is not
// one.
INSTANTIATE_TEST_SUITE_P(Settings, CorruptFile,
                         ::testing::Values(CorruptCase{"truncated", "{\"highScore\": 12"},
                                           CorruptCase{"garbage", "\x01\x02not json at all"},
                                           CorruptCase{"empty", ""},
                                           CorruptCase{"not_an_object", "[1, 2, 3]"},
                                           CorruptCase{"bare_number", "12"},
                                           CorruptCase{"trailing_text", "{\"a\": 1} and more"},
                                           CorruptCase{"bad_utf8", "{\"a\": \"\xc3\x28\"}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, TwoCorruptFilesInARowAreBothKept) {
    fs::create_directories(dir);
    std::optional<fs::path> first, second;
    writeAll(file(), "first broken");
    // The store is a temporary that ends with this statement. That frees the folder, so the second
    // one may move its file aside too.
    first = Settings(dir).movedAside();
    writeAll(file(), "second broken");
    second = Settings(dir).movedAside();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    // The two moves follow each other closely, so a name that repeats would let the second file
    // replace the first.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(readAll(*first), "first broken");
    EXPECT_EQ(readAll(*second), "second broken");
}

struct InvalidCase {
    const char* name;
    const char* content;
    const char* kept;  // the values that must survive, as JSON
};

void PrintTo(const InvalidCase& c, std::ostream* os) {
    *os << c.name;
}

// Unlike a corrupt file, these are JSON objects, so they can be taken apart key by key.
class InvalidValues : public SettingsStore, public ::testing::WithParamInterface<InvalidCase> {};

// One bad value costs its own key only; the rest of the player's settings stay.
TEST_P(InvalidValues, KeepEveryValidKeyAndACopyOfTheOriginal) {
    withFile(GetParam().content);
    Values kept = valuesOf(GetParam().kept);
    {
        Settings s(dir);
        EXPECT_EQ(s.values(), kept);
        // For 4294967303, which is 2^32 + 7, cutting to 32 bits would give 7, and limiting it
        // would give 2147483647. Getting -99 shows that the key is gone.
        EXPECT_EQ(s.getInt("bad", -99), -99) << "the default, not a converted value";
        // The copy is what allows the store to go on writing. Without one it turns read-only, as a
        // later test shows.
        EXPECT_FALSE(s.readOnly());
        EXPECT_FALSE(s.lastError().empty());
        ASSERT_TRUE(s.movedAside().has_value());
        EXPECT_EQ(s.movedAside()->parent_path(), dir);
        EXPECT_EQ(readAll(*s.movedAside()), GetParam().content) << "byte for byte";
    }
    // The next start finds the valid values and nothing more to set aside.
    Settings again(dir);
    // The block has ended the first store, so this one reads what that one left in the file: the
    // valid values alone, with no cause for a second copy.
    EXPECT_EQ(again.values(), kept);
    EXPECT_FALSE(again.movedAside().has_value());
}

// 1.0 is refused although it is whole, since it is written as a fraction. 2147483648 is one above
// the largest int. 18446744073709551615 fits an unsigned 64-bit number but reads as -1 when taken
// as signed, and one more fits no 64-bit type. In the last case the valid 1 does not come back
// when the later 2.5 is dropped.
INSTANTIATE_TEST_SUITE_P(
    Settings, InvalidValues,
    ::testing::Values(
        InvalidCase{"whole_fraction", R"({"bad": 1.0, "houseCompletedMax": 5})",
                    R"({"houseCompletedMax": 5})"},
        InvalidCase{"fraction", R"({"a": 1, "bad": 1.5, "b": "x"})", R"({"a": 1, "b": "x"})"},
        InvalidCase{"null", R"({"bad": null, "a": 2})", R"({"a": 2})"},
        InvalidCase{"true", R"({"a": 2, "bad": true})", R"({"a": 2})"},
        InvalidCase{"false", R"({"a": 2, "bad": false})", R"({"a": 2})"},
        InvalidCase{"empty_array", R"({"bad": [], "a": 2})", R"({"a": 2})"},
        InvalidCase{"nested_object", R"({"bad": {"b": 1}, "a": 2})", R"({"a": 2})"},
        InvalidCase{"deeply_nested", R"({"bad": [[[[{"a": [1]}]]]], "c": 3})", R"({"c": 3})"},
        InvalidCase{"huge_exponent", R"({"bad": 1e300, "a": -4})", R"({"a": -4})"},
        InvalidCase{"just_over_the_top", R"({"bad": 2147483648, "a": 1})", R"({"a": 1})"},
        InvalidCase{"just_under_the_bottom", R"({"bad": -2147483649, "a": 1})", R"({"a": 1})"},
        InvalidCase{"wraps_to_seven", R"({"bad": 4294967303, "a": 1})", R"({"a": 1})"},
        InvalidCase{"beyond_64_bits", R"({"bad": 18446744073709551616, "a": 1})", R"({"a": 1})"},
        InvalidCase{"largest_64_bit", R"({"bad": 18446744073709551615, "a": 1})", R"({"a": 1})"},
        InvalidCase{"all_invalid", R"({"bad": 1.5})", "{}"},
        InvalidCase{"repeated_key_last_is_bad", R"({"bad": 1, "a": 1, "bad": 2.5})",
                    R"({"a": 1})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, WithoutACopyOfTheOriginalTheFileIsNotRewritten) {
    const std::string original = R"({"bad": null, "a": 2})";
    withFile(original);
    Settings::FileOps ops;
    // No flush succeeds, so no copy can be known to be on disk. The original is then the sole
    // record of the bad value and must not be overwritten.
    ops.fsync = [](int) {
        errno = EIO;
        return -1;
    };
    Settings s(dir, ops);
    EXPECT_EQ(s.values(), valuesOf(R"({"a": 2})"));
    EXPECT_FALSE(s.movedAside().has_value());
    EXPECT_TRUE(s.readOnly());
    // The change stays in memory, so the file must still read as it did before.
    s.setInt("a", 3);
    EXPECT_EQ(readAll(file()), original);
    // The failed attempt at a copy may not leave a partial file behind either.
    for (const auto& p : filesIn(dir)) EXPECT_EQ(p, file());
}

TEST_F(SettingsStore, RepeatedKeyTakesTheLastValue) {
    // The 1.5 is replaced by the later 3 before values are judged, so nothing is invalid and no
    // copy is made.
    withFile(R"({"a": 1.5, "a": 3, "b": "x", "b": "y"})");
    Settings s(dir);
    EXPECT_EQ(s.values(), valuesOf(R"({"a": 3, "b": "y"})"));
    EXPECT_FALSE(s.movedAside().has_value());
}

// A file that is there but cannot be read may hold every counter the player has: it is never
// replaced, and the run goes on with defaults in memory.
struct UnreadableCase {
    const char* name;
    // The first two kinds are faked through the FileOps hooks, which works for root as well. The
    // other three are really built on disk.
    enum Kind { readError, noPermission, folder, fifo, linkToFifo } kind;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableFile : public SettingsStore,
                       public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, IsKeptAndNeverReplaced) {
    using Kind = UnreadableCase::Kind;
    const Kind kind = GetParam().kind;
    const std::string original = R"({"houseCompleted": 12, "houseCompletedMax": 30})";
    fs::create_directories(dir);
    Settings::FileOps ops;
    // Where the FIFO itself lies: behind the link in one case, under the settings name otherwise.
    // For the kinds without a FIFO it is just the path of the settings file.
    const fs::path pipe = kind == Kind::linkToFifo ? dir / "pipe" : file();
    switch (kind) {
        case Kind::folder:
            fs::create_directories(file());
            writeAll(file() / "inside", original);
            break;
        case Kind::fifo:
        case Kind::linkToFifo:
            // Opening a FIFO for reading normally waits for a writer, and here none comes. A store
            // that opens it like a plain file would hang at the start of the game.
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
            if (kind == Kind::linkToFifo) fs::create_symlink(pipe, file());
            break;
        case Kind::readError:
            writeAll(file(), original);
            // Opening succeeds and reading fails, as on a damaged disk. Taking that for an empty
            // file would let the next save wipe the counters.
            ops.read = [](int, void*, std::size_t) -> ssize_t {
                errno = EIO;
                return -1;
            };
            break;
        case Kind::noPermission:
            writeAll(file(), original);
            // Refuses the settings file and passes other paths on, so the lock and any temporary
            // file still open. The store is then read-only because of this file and not because of
            // its folder. The path is copied into the hook, since file() returns a temporary.
            ops.open = [f = file()](const char* path, int flags) {
                if (f == path) {
                    errno = EACCES;
                    return -1;
                }
                return ::open(path, flags);
            };
            break;
    }
    {
        // Set up before the store, because the constructor is where the store could get stuck on
        // the FIFO.
        testing_support::FifoWatchdog watchdog(pipe);
        Settings s(dir, ops);
        EXPECT_TRUE(s.values().empty());
        EXPECT_TRUE(s.readOnly());
        EXPECT_FALSE(s.lastError().empty());
        EXPECT_FALSE(s.movedAside().has_value());
        s.setInt("houseCompleted", 1);  // works for this run
        EXPECT_EQ(s.getInt("houseCompleted"), 1);
        // The harshest change there is: it may clear the values in memory but not touch what is on
        // disk.
        s.deleteAll();
    }
    switch (kind) {
        case Kind::folder:
            EXPECT_TRUE(fs::is_directory(file()));
            EXPECT_EQ(readAll(file() / "inside"), original);
            break;
        case Kind::fifo:
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file())));
            break;
        case Kind::linkToFifo:
            // symlink_status looks at the link itself. Following it would not show that a save had
            // replaced the link with a plain file.
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file())));
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
            break;
        case Kind::readError:
        case Kind::noPermission: {
            EXPECT_EQ(readAll(file()), original);
            // Once it reads again, nothing was lost.
            Settings later(dir);
            // Opened with the real system calls and after the first store has ended, so both
            // counters have to come back.
            EXPECT_EQ(later.values(), valuesOf(original));
            break;
        }
    }
    EXPECT_TRUE(temporariesIn(dir).empty());
    // Setting a file aside would mean renaming it, and a file that could not be read has not been
    // shown to be corrupt.
    EXPECT_EQ(std::count_if(fs::directory_iterator(dir), fs::directory_iterator(),
                            [](const auto& e) {
                                return e.path().filename().string().find(".corrupt-") !=
                                       std::string::npos;
                            }),
              0)
        << "nothing is set aside";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, UnreadableFile,
    ::testing::Values(UnreadableCase{"read_error", UnreadableCase::readError},
                      UnreadableCase{"no_permission", UnreadableCase::noPermission},
                      UnreadableCase{"a_folder", UnreadableCase::folder},
                      UnreadableCase{"a_fifo", UnreadableCase::fifo},
                      UnreadableCase{"a_link_to_a_fifo", UnreadableCase::linkToFifo}),
    [](const auto& info) { return std::string(info.param.name); });

// The same rule as the no_permission case, with real permissions in place of the hook. Root may
// read any file, hence the child process without privileges.
TEST_F(SettingsStore, AFileWithoutReadPermissionIsKept) {
    const std::string original = R"({"houseCompleted": 12})";
    withFile(original);
    fs::permissions(file(), fs::perms::none);
    fs::permissions(dir, fs::perms::all);  // the run could replace it if it wanted to
    int status = runUnprivileged([&] {
        Settings s(dir);
        s.setInt("stickColor", 2);
        // One value means that stickColor was taken into memory and houseCompleted was not read.
        // Two would mean the permission had no effect.
        return s.readOnly() && s.values().size() == 1 ? 0 : 1;
    });
    if (status == 77) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0) << "read-only, and the change kept in memory";
    // The parent may not be root, and then needs the permission back to read the file itself.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readAll(file()), original);
}

TEST_F(SettingsStore, AFileOverOneMegabyteIsTakenForCorrupt) {
    const std::size_t oneMegabyte = 1024 * 1024;
    auto fileOfSize = [](std::size_t size) {
        // The head has 9 bytes and the tail 2, so the padding is the size less 11. At the cap that
        // is 1048576 - 11 = 1048565 characters, the length checked below.
        const std::string head = "{\"pad\": \"", tail = "\"}";
        return head + std::string(size - head.size() - tail.size(), 'x') + tail;
    };
    {
        std::string atTheCap = fileOfSize(oneMegabyte);
        withFile(atTheCap);
        Settings s(dir);
        EXPECT_FALSE(s.movedAside().has_value());
        EXPECT_EQ(s.getString("pad").size(), oneMegabyte - 11);
    }
    // Starts the second half with an empty folder. The first store has ended with its block and no
    // longer holds it.
    fs::remove_all(dir);
    // One byte more than the file just accepted. It is still valid JSON, so its size alone
    // decides.
    std::string over = fileOfSize(oneMegabyte + 1);
    withFile(over);
    Settings s(dir);
    EXPECT_TRUE(s.values().empty());
    ASSERT_TRUE(s.movedAside().has_value());
    EXPECT_EQ(readAll(*s.movedAside()), over) << "kept as it was";
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SettingsStore, SettingsTooLargeToReadBackAreNotSaved) {
    {
        Settings s(dir);
        s.setInt("coins", 3);
        // Two megabytes are over the cap for reading. Once saved, the file would be taken for
        // corrupt at the next start, and coins would go with it.
        s.setString("pad", std::string(2 * 1024 * 1024, 'x'));
        EXPECT_EQ(s.getString("pad").size(), 2u * 1024 * 1024) << "kept in memory";
        EXPECT_FALSE(s.lastError().empty());
    }
    Settings again(dir);
    EXPECT_FALSE(again.movedAside().has_value());
    // The earlier save with coins alone is still there, so refusing the large one did not harm the
    // file.
    EXPECT_EQ(again.values(), valuesOf(R"({"coins": 3})"));
}

TEST_F(SettingsStore, ACrashBeforeTheRenameLeavesThePreviousCompleteFile) {
    {
        Settings s(dir);
        s.setInt("level", 1);
        s.setString("name", "before");
    }
    std::string before = readAll(file());
    {
        Settings s(dir);
        int calls = 0;
        // The hook runs after the temporary file is written and before it takes the place of the
        // old one. Returning false stops the save there, which stands in for a crash.
        s.beforeRename = [&] {
            ++calls;
            // The new content is complete on disk under another name at this moment.
            return false;  // the process dies here
        };
        s.setInt("level", 2);
        s.setString("name", "after");
        // Each of the two changes tries a save of its own, so the first failure does not stop the
        // second attempt.
        EXPECT_EQ(calls, 2);
    }
    EXPECT_EQ(readAll(file()), before);
    // Runs before the next store opens, because that start clears away the temporary files looked
    // at here.
    for (const auto& p : filesIn(dir)) {
        // Whatever else lies in the folder is complete JSON too.
        EXPECT_TRUE(nlohmann::json::accept(readAll(p))) << p;
    }
    Settings after(dir);
    EXPECT_FALSE(after.movedAside().has_value());
    EXPECT_EQ(after.getInt("level"), 1);
    EXPECT_EQ(after.getString("name"), "before");
    EXPECT_TRUE(temporariesIn(dir).empty()) << "what the crash left is cleared at the next start";
}

TEST_F(SettingsStore, TheTemporaryFileIsCompleteWhenTheRenameHappens) {
    Settings s(dir);
    s.setInt("a", 1);
    std::vector<std::string> seen;
    // Collects every file but the settings file itself. The single entry expected below means one
    // save with one temporary file, and it holds the key from the earlier save as well as the new
    // one.
    s.beforeRename = [&] {
        for (const auto& p : filesIn(dir))
            if (p != file()) seen.push_back(readAll(p));
        return true;
    };
    s.setString("b", std::string(10000, 'x'));
    ASSERT_EQ(seen.size(), 1u);
    auto json = nlohmann::json::parse(seen.front());
    EXPECT_EQ(json["a"], 1);
    EXPECT_EQ(json["b"].get<std::string>().size(), 10000u);
    EXPECT_EQ(Settings(dir).getString("b").size(), 10000u);
}

// A kill -9 can land anywhere in a save: the file is then the old one or the new one, never a
// mix. A child saves in a loop and is killed at random moments.
TEST_F(SettingsStore, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
    // Each save writes a counter and a payload that must agree with it.
    auto payload = [](int n) {
        // Length and letter both follow from n, so parts of two saves do not pass for one. For n =
        // 100 the payload is 4003 times "w": 4000 + 100 % 97, and letter 22 counted from "a".
        return std::string(4000 + n % 97, static_cast<char>('a' + n % 26));
    };
    std::mt19937 rng(7);
    int last = 0;
    const int rounds = 30;
    for (int round = 0; round < rounds; ++round) {
        // The pipe lets the child report its first finished save. Killed before that, in the first
        // round there might be no file to look at.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child does not leave this branch: it saves until it is killed, so no test code below
        // runs twice.
        if (pid == 0) {
            ::close(ready[0]);
            Settings s(dir);
            // Goes on from the number the parent stored after the last round, so the counter grows
            // over all the rounds.
            int n = s.getInt("n", 0);
            for (bool told = false;; told = true) {
                ++n;
                s.setString("state", std::to_string(n) + ":" + payload(n));
                // The byte goes out after the first save has returned, and just once. The parent
                // reads one byte, and more of them could fill the pipe and block the child.
                if (!told) (void)!::write(ready[1], "x", 1);
            }
        }
        ::close(ready[1]);
        char c;
        // The parent has closed its own writing end first. If it had not, a child that died early
        // would leave this read waiting, because the pipe would still have a writer.
        bool saved = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        // Waits up to 7999 microseconds, so that the kill lands at a different point of a save
        // from round to round.
        if (saved) ::usleep(static_cast<useconds_t>(rng() % 8000));
        ::kill(pid, SIGKILL);
        // Waiting makes sure the child is gone, and with it its hold on the folder, before the
        // parent reads the file and opens a store.
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(saved) << "the child saved once";

        // With exceptions turned off, broken text gives a discarded value, so a torn file fails
        // with its round number instead of a thrown error.
        auto json = nlohmann::json::parse(readAll(file()), nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << "round " << round;
        std::string state = json.value("state", "");
        auto colon = state.find(':');
        ASSERT_NE(colon, std::string::npos) << "round " << round;
        int n = std::stoi(state.substr(0, colon));
        EXPECT_EQ(state.substr(colon + 1), payload(n)) << "round " << round;
        // The child starts one above the number it was given and reports after a save, so an older
        // number would mean that a finished save had been lost.
        EXPECT_GE(n, last) << "never older than what was on disk";
        last = n;
        // The next child counts on from the file.
        {
            // This start also clears the temporary file a kill may have left. The block ends the
            // store before the next fork, since the child could not write while the parent held
            // the folder.
            Settings s(dir);
            s.setInt("n", n);
        }
    }
    // One save in each round would bring the counter to exactly 30. Anything above means that at
    // least one child got past its first save.
    EXPECT_GT(last, rounds) << "the kills landed during saving, not before it";
    Settings after(dir);
    EXPECT_FALSE(after.movedAside().has_value());
    EXPECT_TRUE(temporariesIn(dir).empty());
}

// breakIt gets the default operations and replaces one of them, so each case fails at a single
// point of the save.
struct SaveFailureCase {
    const char* name;
    std::function<void(Settings::FileOps&)> breakIt;
};

void PrintTo(const SaveFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FailingSave : public SettingsStore, public ::testing::WithParamInterface<SaveFailureCase> {};

// Every failed save says so, leaves the last good file and no temporary file, and closes what
// it opened.
TEST_P(FailingSave, KeepsTheOldFileAndLeaksNothing) {
    { Settings(dir).setInt("coins", 1); }
    std::string before = readAll(file());
    Settings::FileOps ops;
    GetParam().breakIt(ops);
    Settings s(dir, ops);
    // Counted with the store open, so whatever it keeps open for itself is part of both counts.
    int open = openDescriptors();
    // Repeating makes a leak plain: one descriptor lost in each save would add 20.
    for (int i = 0; i < 20; ++i) s.setInt("coins", 2 + i);
    EXPECT_EQ(openDescriptors(), open);
    EXPECT_FALSE(s.lastError().empty());
    EXPECT_EQ(readAll(file()), before);
    EXPECT_TRUE(temporariesIn(dir).empty());
}

// The stubs set errno and return -1, as the system calls do. With "write" no content gets out,
// with "flush" it is written but not known to be on disk, and with "rename" a finished temporary
// file is left over that the store has to remove.
INSTANTIATE_TEST_SUITE_P(
    Settings, FailingSave,
    ::testing::Values(SaveFailureCase{"flush",
                                      [](Settings::FileOps& o) {
                                          o.fsync = [](int) {
                                              errno = EIO;
                                              return -1;
                                          };
                                      }},
                      SaveFailureCase{"write",
                                      [](Settings::FileOps& o) {
                                          o.write = [](int, const void*, std::size_t) -> ssize_t {
                                              errno = ENOSPC;
                                              return -1;
                                          };
                                      }},
                      SaveFailureCase{"rename",
                                      [](Settings::FileOps& o) {
                                          o.rename = [](const char*, const char*) {
                                              errno = EACCES;
                                              return -1;
                                          };
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// A link planted under a temporary file's name must not turn a save into a write elsewhere.
TEST_F(SettingsStore, ALinkNamedLikeTheTemporaryFileIsNotFollowed) {
    const std::string victim = "not the game's";
    writeAll(outside(), victim);
    fs::create_directories(dir);
    // Opened in the ordinary way for writing, this name would lead to the file outside and empty
    // it.
    fs::create_symlink(outside(), dir / "settings.json.tmp");  // there before the start
    Settings s(dir);
    s.setInt("a", 1);
    // The start clears old temporary files, so the first link may be gone by then. This one is
    // planted after that and meets the save itself.
    fs::create_symlink(outside(), dir / "settings.json.tmp");  // and planted while running
    s.setInt("a", 2);
    EXPECT_EQ(readAll(outside()), victim);
    EXPECT_EQ(Settings(dir).getInt("a"), 2);
}

TEST_F(SettingsStore, TemporaryFilesLeftByACrashAreRemovedAtTheStart) {
    const std::string victim = "not the game's";
    writeAll(outside(), victim);
    withFile(R"({"a": 1})");
    // Holds a newer value but is cut short. It must be thrown away and not used, so "a" stays 1.
    writeAll(dir / "settings.json.tmp", "{\"a\": 2");
    writeAll(dir / "settings.json.tmp-4242-7", "{}");
    fs::create_symlink(outside(), dir / "settings.json.tmp-1-1");
    // Its name does not begin like a temporary file's, so the clearing must pass it by.
    writeAll(dir / "notes.txt", "the player's");
    Settings s(dir);
    EXPECT_TRUE(temporariesIn(dir).empty());
    EXPECT_EQ(readAll(outside()), victim) << "a link goes, not what it points at";
    EXPECT_EQ(readAll(dir / "notes.txt"), "the player's");
    EXPECT_EQ(s.getInt("a"), 1);
}

// Two copies of the game on one data folder: the first keeps it; the second reads it and writes
// nothing, so none of the first one's changes are lost.
// A run that cannot save says why in words a player reads: the game shows them.
TEST_F(SettingsStore, AStoreThatCannotSaveSaysWhy) {
    Settings first(dir);
    first.setInt("a", 1);
    // The reason is empty as long as the store can save, so a caller can use it to decide whether
    // to show anything.
    EXPECT_EQ(first.readOnlyReason(), "");
    Settings second(dir);
    // Compared word for word, because this is the text the player gets to see.
    EXPECT_EQ(second.readOnlyReason(), "another copy of the game has it");
}

// A folder that takes no new files (so no temporary file of any save) but whose lock file is
// there from an earlier run: the lock still works, and the store must see that it cannot save.
TEST_F(SettingsStore, AFolderThatTakesNoWritesIsReadOnlyFromTheStart) {
    {
        // This run makes both the settings file and the lock file. Without them the next store
        // would already fail at the lock, which is a different reason.
        Settings s(dir);
        s.setInt("houseCompleted", 4);
    }
    // Reading and entering stay allowed for everyone, since the child may run as another user than
    // the owner. Only creating, renaming and removing files in the folder is blocked.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    int status = runUnprivileged([&] {
        Settings s(dir);
        // The old value is still read, so a folder without write access costs the saving and not
        // the progress made so far.
        return s.readOnly() && s.readOnlyReason() == "the folder takes no writes" &&
                       s.getInt("houseCompleted") == 4
                   ? 0
                   : 1;
    });
    if (status == 77) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(status, 0);
}

TEST_F(SettingsStore, ASecondCopyOnTheSameFolderWritesNothing) {
    Settings first(dir);
    first.setInt("a", 1);
    EXPECT_FALSE(first.readOnly());
    {
        Settings second(dir);
        // Both stores live in one process here, so the lock must also hold between two openings in
        // the same process. Classic fcntl record locks belong to the process and would not do
        // that.
        EXPECT_TRUE(second.readOnly());
        EXPECT_FALSE(second.lastError().empty());
        EXPECT_EQ(second.getInt("a"), 1);
        second.setInt("b", 2);
        EXPECT_EQ(second.getInt("b"), 2) << "its own changes work for its run";
        // The first store saves while the second is open, and the second has not seen "c". Had the
        // second written its own view afterwards, "c" would be lost.
        first.setInt("c", 3);
        second.setInt("d", 4);
        second.deleteAll();
        // Compares parsed values, so the layout and the order of keys in the file do not matter.
        EXPECT_EQ(nlohmann::json::parse(readAll(file())),
                  nlohmann::json::parse(R"({"a": 1, "c": 3})"));
    }
    // The second store has ended by now. Its end must not release the folder for the first, which
    // has to go on saving.
    first.setInt("e", 5);
    EXPECT_EQ(nlohmann::json::parse(readAll(file())),
              nlohmann::json::parse(R"({"a": 1, "c": 3, "e": 5})"));
}

TEST_F(SettingsStore, ASecondProcessRunsReadOnly) {
    Settings first(dir);
    first.setInt("a", 1);
    pid_t pid = ::fork();
    if (pid == 0) {
        // The child also has a copy of first, which it leaves alone. Leaving through _exit keeps
        // that copy's destructor from running.
        Settings second(dir);
        second.setInt("a", 9);
        ::_exit(second.readOnly() && second.getInt("a") == 9 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Still 1, so the child's 9 stayed in its own memory.
    EXPECT_EQ(Settings(dir).getInt("a"), 1);
    first.setInt("b", 2);
    EXPECT_EQ(nlohmann::json::parse(readAll(file())), nlohmann::json::parse(R"({"a": 1, "b": 2})"));
}

TEST_F(SettingsStore, TheFolderIsFreeOnceTheFirstCopyEnds) {
    { Settings(dir).setInt("a", 1); }
    Settings next(dir);
    // What counts is whether a running store holds the lock, not whether the lock file is there.
    EXPECT_FALSE(next.readOnly());
    next.setInt("a", 2);
    EXPECT_EQ(Settings(dir).getInt("a"), 2);
}

TEST_F(SettingsStore, ASecondCopyLeavesACorruptFileToTheFirst) {
    Settings first(dir);
    // Written after the first store has loaded, so the second is the one that meets the broken
    // file. Moving it would change a folder that belongs to the first.
    writeAll(file(), "broken");
    Settings second(dir);
    EXPECT_TRUE(second.values().empty());
    EXPECT_FALSE(second.movedAside().has_value());
    EXPECT_EQ(readAll(file()), "broken");
}

// When the corrupt file cannot be moved aside, the message says so, and the file is not
// replaced later in the run either.
TEST_F(SettingsStore, ACorruptFileThatCannotBeMovedAsideStays) {
    withFile("{\"houseCompleted\": 12");
    Settings::FileOps ops;
    int renames = 0;
    ops.rename = [&renames](const char* from, const char* to) {
        // Only the first rename fails, the one that would set the file aside. Later ones would
        // succeed, so the file staying as it is below shows that the store does not try to save
        // over it.
        if (renames++ == 0) {
            errno = EACCES;  // the folder does not let the file go
            return -1;
        }
        return ::rename(from, to);
    };
    Settings s(dir, ops);
    EXPECT_FALSE(s.movedAside().has_value());
    // The message has to report the failure and its system error, and may not claim a move that
    // did not happen.
    EXPECT_EQ(s.lastError().find("moved to"), std::string::npos) << s.lastError();
    EXPECT_NE(s.lastError().find("Permission denied"), std::string::npos) << s.lastError();
    EXPECT_TRUE(s.readOnly());
    s.setInt("coins", 3);
    EXPECT_EQ(s.getInt("coins"), 3);
    EXPECT_EQ(readAll(file()), "{\"houseCompleted\": 12");
    for (const auto& p : filesIn(dir)) EXPECT_EQ(p, file());
}

TEST(SettingsMemory, WithoutAFolderNothingIsWritten) {
    // Without a folder the store keeps its values in memory, and file() is empty because there is
    // no place to save to.
    Settings s;
    s.setInt("a", 1);
    EXPECT_EQ(s.getInt("a"), 1);
    EXPECT_TRUE(s.file().empty());
}

// Broken files of every kind, generated from a fixed seed. Whatever the file, the store does
// not crash, keeps every valid key of a file that is a JSON object, and keeps the original
// aside byte for byte whenever it is not clean.
class SettingsFuzz : public SettingsStore {
  protected:
    // The generator's sequence is fixed by the standard, so a failing case number leads to the
    // same file again. Adding or removing a draw changes all the cases after it.
    std::mt19937 rng{20240611};

    // Gives 0 to n - 1. For n = 0 it gives 0 without a draw, which avoids a division by zero.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : rng() % n; }

    std::string randomKey() {
        static const char* const named[] = {
            "houseCompleted", "houseCompletedMax", "globalSound", "globalSelected",
            "stickColor",     "loadGame",          "save1",       "",
            "\u010dudo"};
        // A third of the keys come from the short list, so a file may repeat a key, and the last
        // value then has to win. The list includes the empty key and one that is not ASCII.
        if (below(3) == 0) return named[below(std::size(named))];
        std::string k;
        for (std::size_t n = 1 + below(8); n > 0; --n) k += static_cast<char>('a' + below(26));
        return k;
    }

    // A valid entry: its JSON text and its value.
    std::pair<std::string, Settings::Value> validValue() {
        // The smallest int is written as a difference because 2147483648 does not fit an int, so
        // its negative is not an int literal.
        static const int edges[] = {0, 1, -1, 2147483647, -2147483647 - 1, 170, 4};
        if (below(2) == 0) {
            int v = below(3) == 0 ? edges[below(std::size(edges))] : static_cast<int>(rng());
            return {std::to_string(v), v};
        }
        static const char* const texts[] = {
            "",     "stored", "quote \" and \\ backslash", "line\nbreak", "\u010c\u00e9\u4e16",
            "tab\t"};
        std::string t = texts[below(std::size(texts))];
        // dump adds the quotes and escapes for the file, while the second part stays the plain
        // text the store should give back.
        return {nlohmann::json(t).dump(), t};
    }

    std::string wrongValue() {
        // All of these are valid JSON, so the file can still be parsed and the loss is limited to
        // the key.
        static const char* const wrong[] = {"1.0", "null",  "true", "false", "[]",
                                            "{}",  "1e300", "-0.5", "[1]",   "{\"x\": 1}"};
        return wrong[below(std::size(wrong))];
    }

    std::string hugeNumber() {
        static const char* const huge[] = {"2147483648",           "-2147483649",
                                           "4294967303",           "9223372036854775807",
                                           "-9223372036854775808", "18446744073709551615",
                                           "18446744073709551616"};
        if (below(2) == 0) return huge[below(std::size(huge))];
        std::string digits = below(2) ? "-" : "";
        // Starts with 1 to 9, as JSON allows no leading zero. With 10 to 309 digits after it, the
        // number has at least 11 digits and lies outside 32 bits. Beyond about 1.8e308 the parser
        // refuses the number, and then the whole file counts as corrupt and not just one key.
        digits += static_cast<char>('1' + below(9));
        for (std::size_t n = 10 + below(300); n > 0; --n)
            digits += static_cast<char>('0' + below(10));
        return digits;
    }

    std::string nested(std::size_t depth) {
        std::string open, close;
        for (std::size_t i = 0; i < depth; ++i) {
            // The closing brackets are collected in opening order and turned round at the end. A
            // list holding an object collects "]}" and closes with "}]", giving [{"k": 1}].
            bool object = below(2) == 0;
            open += object ? "{\"k\": " : "[";
            close += object ? '}' : ']';
        }
        return open + "1" + std::string(close.rbegin(), close.rend());
    }

    // An object of entries, some of them made by odd() when given.
    std::string objectText(const std::function<std::string()>& odd) {
        std::string text = below(2) ? "{" : "{\n  ";
        std::size_t n = below(7);
        for (std::size_t i = 0; i < n; ++i) {
            if (i) text += below(2) ? ", " : ",\n  ";
            // With odd given, about a third of the entries use it, so good and bad values stand
            // side by side in one file.
            std::string value = odd && below(3) == 0 ? odd() : validValue().first;
            text += nlohmann::json(randomKey()).dump() + ": " + value;
        }
        // Makes sure of at least one odd value even when n is 0 or no entry drew one. It comes
        // last, so it also wins over a random key of the same name.
        if (odd) text += std::string(n ? ", " : "") + "\"odd\": " + odd();
        return text + "}";
    }

    std::string generate(int i) {
        // The kinds take turns, so 400 files give 44 or 45 of each.
        switch (i % 9) {
            case 0: {  // cut short anywhere
                std::string text = objectText({});
                // The + 1 lets the cut fall behind the last byte, so some of these files are whole
                // and have to be accepted.
                return text.substr(0, below(text.size() + 1));
            }
            case 1: {  // noise, sometimes dressed as an object
                std::string text = below(2) ? "{" : "";
                // The low byte of a draw may be anything, including NUL.
                for (std::size_t n = below(200); n > 0; --n) text += static_cast<char>(rng());
                return text;
            }
            case 2:
                return objectText([this] { return wrongValue(); });
            case 3:
                return objectText([this] { return hugeNumber(); });
            case 4: {  // nesting, inside a value or at the top, closed or not
                // Most depths are far over the limit of 64, and one in ten is deep enough to
                // exhaust the stack of a reader that calls itself for each level. Inside a value
                // the object around it counts too, so a depth of 64 there makes 65.
                std::size_t depth = below(10) == 0 ? 100000 : 1 + below(3000);
                switch (below(3)) {
                    case 0:
                        return objectText([this, depth] { return nested(depth); });
                    case 1:
                        return nested(depth);
                    default:
                        // These brackets are never closed, so the text is broken as well as deep.
                        return std::string(depth, below(2) ? '[' : '{');
                }
            }
            case 5: {  // not UTF-8, in a key or a value
                static const char* const bad[] = {"\xff",     "\xc3\x28", "\xed\xa0\x80",
                                                  "\xc0\xaf", "\xe2\x82", "\xf8\x88\x80\x80\x80"};
                std::string b = bad[below(std::size(bad))];
                // The quotes are put on by hand, because dump would throw on these bytes.
                return below(2) ? objectText([b] { return "\"x" + b + "\""; })
                                : "{\"" + b + "\": 1, \"a\": 2}";
            }
            case 6: {  // nothing, or nothing but blanks
                // The last one is a UTF-8 byte order mark with nothing after it.
                static const char* const blank[] = {"", " ", "\n", "\t\r\n ", "\xEF\xBB\xBF"};
                return blank[below(std::size(blank))];
            }
            case 7: {  // a few bytes changed
                std::string text = objectText({});
                // The text is at least "{}", so there is a byte to change. A change inside a
                // string may leave valid JSON, so expect() has to judge the result.
                for (std::size_t n = 1 + below(3); n > 0; --n)
                    text[below(text.size())] = static_cast<char>(rng());
                return text;
            }
            default:  // a clean file, so that the kept values are seen to come through whole
                return objectText({});
        }
    }

    // An early return leaves the defaults: not clean and no values, which is what a corrupt file
    // should give. A file with single bad values is not clean either but keeps the others.
    struct Expected {
        bool clean = false;
        Values values;
    };

    // The rules: a JSON object of at most 1 MB, nested at most 64 deep, with nothing after it
    // (not even a NUL byte); each key holds a 32-bit integer or a string, or it is dropped.
    static Expected expect(const std::string& text) {
        Expected e;
        if (text.size() > 1024 * 1024) return e;
        // The parser takes a NUL byte for the end of its input and would accept an object followed
        // by one, so this has to be ruled out separately.
        if (text.find('\0') != std::string::npos) return e;
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return e;
        // Deeper text is still valid JSON and the parser accepts it, so the limit needs its own
        // check.
        if (testing_support::jsonNesting(text) > 64) return e;
        e.clean = true;
        for (auto& [k, v] : j.items()) {
            // The library keeps numbers without a minus sign as unsigned, so these are compared as
            // unsigned first. Read as signed, 18446744073709551615 would be -1 and pass as a small
            // integer.
            if (v.is_number_unsigned() && v.get<std::uint64_t>() <= 2147483647u)
                e.values[k] = v.get<int>();
            else if (v.is_number_integer() && !v.is_number_unsigned() &&
                     v.get<std::int64_t>() >= -2147483648LL &&
                     v.get<std::int64_t>() <= 2147483647LL)
                e.values[k] = v.get<int>();
            else if (v.is_string())
                e.values[k] = v.get<std::string>();
            else
                e.clean = false;
        }
        return e;
    }
};

TEST_F(SettingsFuzz, BrokenFilesKeepEveryValidKeyAndTheOriginal) {
    Settings::FileOps quick;
    // Flushing to disk on every save would make 400 rounds slow, and no crash is played here.
    quick.fsync = [](int) { return 0; };  // durability is not what is tried here
    int clean = 0, aside = 0;
    for (int i = 0; i < 400; ++i) {
        std::string text = generate(i);
        Expected e = expect(text);
        withFile(text);
        {
            Settings s(dir, quick);
            // Stops at the first mismatch, and shows the start of the file that caused it.
            ASSERT_EQ(s.values(), e.values) << "case " << i << ": " << text.substr(0, 200);
            // A copy must exist exactly when the file was not clean: a missing one loses data, and
            // a needless one would pile up at each start.
            ASSERT_EQ(s.movedAside().has_value(), !e.clean) << "case " << i;
            if (s.movedAside()) {
                ASSERT_EQ(readAll(*s.movedAside()), text) << "case " << i;
                ++aside;
            } else {
                ++clean;
            }
        }
        // The first store has ended, so this is a restart. It must find the same values and a file
        // that is now clean, or no file at all if the old one was corrupt.
        Settings again(dir, quick);
        ASSERT_EQ(again.values(), e.values) << "case " << i;
        ASSERT_FALSE(again.movedAside().has_value()) << "case " << i;
        // Removes the copies set aside, so the next case starts from its own file alone.
        fs::remove_all(dir);
    }
    // Both outcomes came up often enough to mean something.
    EXPECT_GT(clean, 40);
    // The wrong values, huge numbers, bad UTF-8 and blank files make 45 + 45 + 44 + 44 = 178 that
    // must be set aside. Passing 200 takes some from the other kinds too. The 44 clean files are
    // enough for the first bound.
    EXPECT_GT(aside, 200);
}

}  // namespace
}  // namespace enginetest
