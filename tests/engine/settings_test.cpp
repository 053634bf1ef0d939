// The settings store: persistence across restarts, corrupt files, crash safety.
#include "engine/settings.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::Settings;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
    return out;
}

class SettingsStore : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir = fs::temp_directory_path() /
              ("bh-settings-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path file() const { return dir / "settings.json"; }
};

TEST_F(SettingsStore, ValuesSurviveARestart) {
    {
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
    EXPECT_EQ(again.values().size(), 3u);
    auto json = nlohmann::json::parse(readAll(file()));
    EXPECT_EQ(json["highScore"], 1500) << "stored as plain JSON";
}

TEST_F(SettingsStore, WrongTypeOrMissingKeyGivesTheFallback) {
    Settings s(dir);
    s.setString("word", "twelve");
    s.setInt("number", 12);
    EXPECT_EQ(s.getInt("word", -1), -1);
    EXPECT_EQ(s.getInt("missing", 42), 42);
    EXPECT_EQ(s.getInt("missing"), 0);
    EXPECT_EQ(s.getString("number", "none"), "none");
    EXPECT_EQ(s.getString("missing"), "");
    s.setInt("word", 5);  // a key changes type when set again
    EXPECT_EQ(s.getInt("word"), 5);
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

struct CorruptCase {
    const char* name;
    const char* content;
};

void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class CorruptFile : public SettingsStore, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFile, IsMovedAsideAndDefaultsAreUsed) {
    fs::create_directories(dir);
    writeAll(file(), GetParam().content);
    Settings s(dir);
    EXPECT_TRUE(s.values().empty());
    ASSERT_TRUE(s.movedAside().has_value());
    EXPECT_TRUE(fs::exists(*s.movedAside()));
    EXPECT_EQ(s.movedAside()->parent_path(), dir);
    EXPECT_EQ(readAll(*s.movedAside()), GetParam().content) << "kept as it was";
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(s.lastError().empty());

    // The game goes on with defaults and writes a fresh file beside the old one.
    s.setInt("coins", 3);
    EXPECT_EQ(Settings(dir).getInt("coins"), 3);
    EXPECT_EQ(readAll(*s.movedAside()), GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(Settings, CorruptFile,
                         ::testing::Values(CorruptCase{"truncated", "{\"highScore\": 12"},
                                           CorruptCase{"garbage", "\x01\x02not json at all"},
                                           CorruptCase{"empty", ""},
                                           CorruptCase{"not_an_object", "[1, 2, 3]"},
                                           CorruptCase{"nested_value", "{\"a\": {\"b\": 1}}"},
                                           CorruptCase{"fraction", "{\"a\": 1.5}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, TwoCorruptFilesInARowAreBothKept) {
    fs::create_directories(dir);
    writeAll(file(), "first broken");
    Settings first(dir);
    writeAll(file(), "second broken");
    Settings second(dir);
    ASSERT_TRUE(first.movedAside().has_value());
    ASSERT_TRUE(second.movedAside().has_value());
    EXPECT_NE(*first.movedAside(), *second.movedAside());
    EXPECT_EQ(readAll(*first.movedAside()), "first broken");
    EXPECT_EQ(readAll(*second.movedAside()), "second broken");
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
        s.beforeRename = [&] {
            ++calls;
            // The new content is complete on disk under another name at this moment.
            return false;  // the process dies here
        };
        s.setInt("level", 2);
        s.setString("name", "after");
        EXPECT_EQ(calls, 2);
    }
    EXPECT_EQ(readAll(file()), before);
    Settings after(dir);
    EXPECT_FALSE(after.movedAside().has_value());
    EXPECT_EQ(after.getInt("level"), 1);
    EXPECT_EQ(after.getString("name"), "before");
    for (const auto& p : filesIn(dir)) {
        // Whatever else lies in the folder is complete JSON too.
        EXPECT_TRUE(nlohmann::json::accept(readAll(p))) << p;
    }
}

TEST_F(SettingsStore, TheTemporaryFileIsCompleteWhenTheRenameHappens) {
    Settings s(dir);
    s.setInt("a", 1);
    std::vector<std::string> seen;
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

TEST(SettingsMemory, WithoutAFolderNothingIsWritten) {
    Settings s;
    s.setInt("a", 1);
    EXPECT_EQ(s.getInt("a"), 1);
    EXPECT_TRUE(s.file().empty());
}

}  // namespace
}  // namespace enginetest
