// Stored games mangled the ways a disk, a crash or a hostile hand mangles files, read by the real
// menu and continued in the real game scene: none may crash the game, and each file the game
// cannot use is set aside byte for byte, while one it can use is played.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "save/game_keeper.hpp"
#include "save/stored_game.hpp"
#include "support/file_bytes.hpp"
#include "support/game_harness.hpp"
#include "support/json_nesting.hpp"

using testing_support::GameHarness;
using testing_support::readAll;
using testing_support::writeRaw;
namespace fs = std::filesystem;

namespace {

// A played game as the game stores it.
nlohmann::json playedWorld() {
    GameHarness h(41);
    h.load("Menu");
    h.frames(1);
    EXPECT_TRUE(h.tap("play"));
    h.seconds(6);
    h.component<game::gameKeeper>("gameKeeper")->saveNow();
    game::StoredGame::of(h.engine()).flush();
    return nlohmann::json::parse(readAll(h.dataDir() / "world.json"));
}

// The rules for a file the game can continue: all of it one JSON object (no NUL byte, nothing
// after it), nested at most 64 deep, at most 8 MB, of version 1, with a seed from 1 to 2^31 - 1,
// a house from 1 to 13 and a builder from 1 to 3. Whatever else is wrong costs only its entry.
bool usable(const std::string& text) {
    if (text.size() > 8u << 20 || text.find('\0') != std::string::npos) return false;
    if (testing_support::jsonNesting(text) > 64) return false;
    const nlohmann::json w = nlohmann::json::parse(text, nullptr, false);
    if (w.is_discarded() || !w.is_object()) return false;
    auto integer = [&](const char* key, long long lo, long long hi) {
        auto it = w.find(key);
        return it != w.end() && it->is_number_integer() && it->get<long long>() >= lo &&
               it->get<long long>() <= hi;
    };
    return integer("version", 1, 1) && integer("seed", 1, 2147483647) && integer("house", 1, 13) &&
           integer("character", 1, 3);
}

// Every place in a document where a value stands, as JSON pointers.
void valuePlaces(const nlohmann::json& v, const nlohmann::json::json_pointer& at,
                 std::vector<nlohmann::json::json_pointer>& out) {
    out.push_back(at);
    if (v.is_object())
        for (auto it = v.begin(); it != v.end(); ++it) valuePlaces(*it, at / it.key(), out);
    else if (v.is_array())
        for (std::size_t i = 0; i < v.size(); ++i) valuePlaces(v[i], at / i, out);
}

nlohmann::json nestedList(std::size_t depth) {
    nlohmann::json v = nlohmann::json::array();
    for (std::size_t i = 1; i < depth; ++i) v = nlohmann::json::array({v});
    return v;
}

class Mangler {
  public:
    explicit Mangler(const nlohmann::json& world) : world_(world), text_(world.dump()) {
        valuePlaces(world_, nlohmann::json::json_pointer(), places_);
    }
    const std::vector<nlohmann::json::json_pointer>& places() const { return places_; }

    // One mangled file of kind k.
    std::string make(int k) {
        switch (k) {
            case 0: {  // a few bytes changed
                std::string t = text_;
                for (std::size_t n = 1 + below(3); n > 0; --n)
                    t[below(t.size())] = static_cast<char>(rng_());
                return t;
            }
            case 1:  // cut off
                return text_.substr(0, below(text_.size()));
            case 2: {  // a NUL byte somewhere, or garbage after one at the end
                std::string t = text_;
                if (below(2)) return t + std::string("\0garbage", 8);
                t.insert(below(t.size()), 1, '\0');
                return t;
            }
            case 3: {  // a huge list in place of a value
                nlohmann::json w = world_;
                nlohmann::json big = nlohmann::json::array();
                const std::size_t n = 20000 + below(80000);
                const int what = static_cast<int>(below(3));
                for (std::size_t i = 0; i < n; ++i)
                    big.push_back(what == 0   ? nlohmann::json(static_cast<int>(i))
                                  : what == 1 ? nlohmann::json(nullptr)
                                              : nlohmann::json::array({1, 2, 3, 4}));
                w[places_[1 + below(places_.size() - 1)]] = big;
                return w.dump();
            }
            default: {  // deep, but within what any reader takes, in place of a value
                nlohmann::json w = world_;
                const auto& at = places_[1 + below(places_.size() - 1)];
                const std::size_t room = 64 - std::min<std::size_t>(63, at.to_string().size());
                w[at] = nestedList(1 + below(std::max<std::size_t>(1, room / 4)));
                return w.dump();
            }
        }
    }

  private:
    std::size_t below(std::size_t n) { return n == 0 ? 0 : rng_() % n; }
    nlohmann::json world_;
    std::string text_;
    std::vector<nlohmann::json::json_pointer> places_;
    std::mt19937 rng_{20270102};
};

// The menu reads the file; a usable one is continued and played for a moment.
struct Outcome {
    bool continued = false;
    bool setAsideWhole = false;
};

Outcome tryFile(GameHarness& h, const std::string& bytes) {
    const fs::path file = h.dataDir() / "world.json";
    writeRaw(file, bytes);
    h.settings().setString("save1", "1");
    h.load("Menu");
    h.frames(1);
    Outcome o;
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(h.dataDir()))
        if (e.path().filename().string().rfind("world.json.corrupt-", 0) == 0)
            aside.push_back(e.path());
    if (aside.size() == 1 && !fs::exists(file)) o.setAsideWhole = readAll(aside[0]) == bytes;
    for (const auto& p : aside) fs::remove(p);
    if (!h.find("loadGame")->getComponent<engine::Button>()->interactable) return o;
    EXPECT_TRUE(h.tap("loadGame"));
    h.frames(3);
    auto* keeper = h.component<game::gameKeeper>("gameKeeper");
    o.continued = keeper && keeper->continued;
    if (game::display* d = game::display::of(h.scene()); d && d->player) {
        const engine::Vec3 p = d->player->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    fs::remove(file);
    return o;
}

}  // namespace

TEST(StoredWorldFuzzSlow, NoMangledFileCrashesAndEveryBadOneIsSetAsideWhole) {
    const nlohmann::json world = playedWorld();
    Mangler mangler(world);
    GameHarness h(42);
    int usableSeen = 0, badSeen = 0;
    for (int i = 0; i < 150; ++i) {
        const std::string bytes = mangler.make(i % 5);
        SCOPED_TRACE("case " + std::to_string(i) + ": " + bytes.substr(0, 120));
        const bool good = usable(bytes);
        const Outcome o = tryFile(h, bytes);
        EXPECT_EQ(o.continued, good);
        EXPECT_EQ(o.setAsideWhole, !good);
        (good ? usableSeen : badSeen)++;
    }
    // Both outcomes came up often enough to mean something.
    EXPECT_GT(usableSeen, 30);
    EXPECT_GT(badSeen, 30);
}

// Nesting past the limit at every place a value stands in a real save: each file is set aside
// whole at the menu, before anything walks it.
TEST(StoredWorldFuzz, NestingPastTheLimitAnywhereIsSetAside) {
    const nlohmann::json world = playedWorld();
    Mangler mangler(world);
    ASSERT_GT(mangler.places().size(), 100u);
    testing_support::TempDir dir;
    engine::Settings settings(dir.path());
    game::StoredGame store(settings);
    for (std::size_t i = 1; i < mangler.places().size(); ++i) {
        const auto& at = mangler.places()[i];
        SCOPED_TRACE(at.to_string());
        nlohmann::json w = world;
        w[at] = nestedList(65);
        const std::string bytes = w.dump();
        writeRaw(dir.path() / "world.json", bytes);
        EXPECT_FALSE(store.check());
        EXPECT_FALSE(fs::exists(dir.path() / "world.json"));
        int aside = 0;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("world.json.corrupt-", 0) == 0) {
                EXPECT_EQ(readAll(e.path()), bytes);
                fs::remove(e.path());
                ++aside;
            }
        EXPECT_EQ(aside, 1);
    }
}
