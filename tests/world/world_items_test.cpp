// The items lying about come back where they lay in another game; entries no game could hold
// are skipped.
#include "world/world_items.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "base/catalogue.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

// Every test works through this setup: a harness with its own seed, the scene Staza1 loaded, and
// two frames run before the display is looked up.
struct Game {
    GameHarness h;
    game::display* d = nullptr;
    explicit Game(unsigned seed) : h(seed) {
        h.load("Staza1");
        h.frames(2);
        d = game::display::of(h.scene());
    }
    void drop(int kind, float x, float y) {
        // The kind is the index into the display's item templates, so a dropped kind must have an
        // entry there.
        h.scene().instantiate(*d->items[static_cast<std::size_t>(kind)], {x, y, 0}).setActive(true);
    }
    // (name, x, y) of every item lying about, in order.
    std::vector<std::tuple<std::string, long, long>> items() {
        // Only live objects without a parent count. Positions are rounded to hundredths, so 4.25
        // becomes 425 and small float differences don't matter. Sorting lets two lists be compared
        // whatever order the scene keeps its objects in.
        std::vector<std::tuple<std::string, long, long>> out;
        for (auto* o : h.scene().worldObjects())
            if (o->live() && !o->parent() && o->name.ends_with("Item(Clone)"))
                out.emplace_back(o->name, std::lround(o->position().x * 100),
                                 std::lround(o->position().y * 100));
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace

TEST(WorldItems, TheItemsLyingAboutComeBackInAnotherGame) {
    Game a(3);
    const auto before = a.items();
    a.drop(game::kind::wood, -10.0f, 12.5f);
    a.drop(game::kind::glassBlue, 4.25f, 20.0f);
    a.drop(game::kind::egg, 30.0f, 8.0f);
    const nlohmann::json stored = game::captureItems(*a.d);
    const auto dropped = a.items();
    ASSERT_EQ(dropped.size(), before.size() + 3);

    // Another seed, so the items can't match merely because both games started alike.
    Game b(8);
    const auto fresh = b.items();
    EXPECT_EQ(game::applyItems(*b.d, stored), 0);
    auto back = b.items();
    // The fresh game's own (none, at its start) and the stored ones.
    EXPECT_EQ(back.size(), fresh.size() + dropped.size());
    for (const auto& item : dropped)
        EXPECT_NE(std::find(back.begin(), back.end(), item), back.end()) << std::get<0>(item);
}

TEST(WorldItems, EntriesNoGameCouldHoldAreSkipped) {
    struct Case {
        const char* name;
        nlohmann::json items;
        int skipped;
    };
    // Most entries are wrapped in json::array on purpose: a braced list of pairs that start with a
    // string turns into an object, which is how the first case gets its non-list.
    const Case cases[] = {
        {"not_a_list", {{"kind", 3}}, 1},
        {"not_an_entry", nlohmann::json::array({"wood"}), 1},
        {"too_short", nlohmann::json::array({nlohmann::json::array({3, 1.0})}), 1},
        {"no_such_kind", nlohmann::json::array({nlohmann::json::array({999, 1.0, 8.0})}), 1},
        {"kind_as_text", nlohmann::json::array({nlohmann::json::array({"3", 1.0, 8.0})}), 1},
        {"kind_not_whole", nlohmann::json::array({nlohmann::json::array({3.5, 1.0, 8.0})}), 1},
        {"far_off_the_world", nlohmann::json::array({nlohmann::json::array({3, 900.0, 8.0})}), 1},
        {"far_below", nlohmann::json::array({nlohmann::json::array({3, 1.0, -900.0})}), 1},
        {"position_null", nlohmann::json::array({nlohmann::json::array({3, nullptr, 8.0})}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh game, so nothing one case leaves behind can hide in the next.
        Game g(4);
        const auto before = g.items();
        EXPECT_EQ(game::applyItems(*g.d, c.items), c.skipped);
        EXPECT_EQ(g.items(), before);
    }
    // At most 5000 are read; one more counts as skipped.
    Game g(5);
    nlohmann::json many = nlohmann::json::array();
    // x runs from -40 to 39 and starts over every 80 entries, so many stones share a place and
    // each still has to count.
    for (int i = 0; i < 5001; ++i) many.push_back({game::kind::stone, -40.0 + i % 80, 30.0});
    const auto before = g.items().size();
    EXPECT_EQ(game::applyItems(*g.d, many), 1);
    EXPECT_EQ(g.items().size(), before + 5000);
}
