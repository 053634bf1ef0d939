// The creatures a stored game keeps: pigs, sheep, chickens, chicks and zombies come back in
// another game where they stood, facing the way they faced, young or grown, hurt as they were,
// under the parents the game gives them; entries no game could hold are skipped one by one.
#include "save/creature_record.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "base/world_block.hpp"
#include "creatures/animal.hpp"
#include "creatures/zombie.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

// Index into the display's blocks. Placing this one makes a chick appear, which the census then
// lists as a "hatchling".
constexpr int kHatchBlock = 25;
// A grown pig or sheep stands at scale 10, a newborn at six tenths of that.
constexpr float kAdultScale = 10.0f;
constexpr float kYoungScale = 6.0f;
// Tolerance for positions, sizes and health that have gone through the stored form and back.
constexpr float kNear = 1e-4f;

// One creature as a test sees it in the scene.
struct Seen {
    // A label given by the census, with the same words as the stored kinds except "hatchling",
    // which is a chicken under the blocks folder.
    std::string kind;
    float x = 0, y = 0;
    int facing = 0;  // -1 left, 1 right
    // Read from the vertical scale, because the sign of the horizontal one carries the facing.
    float size = 0;  // the scale's size
    // Filled in for pigs and sheep; the other kinds keep false. In the same way health stays 0 for
    // all but zombies, so both fields can be compared without asking for the kind.
    bool small = false;
    float health = 0;
    engine::GameObject* parent = nullptr;
    // Points into the game the census was taken from, and is of use only while that object exists.
    engine::GameObject* object = nullptr;
};

// A loaded scene with the means to look at its creatures. Different seeds give separate games, so
// a record can be taken in one and put back in another.
struct Game {
    GameHarness h;
    game::display* d = nullptr;
    // seconds < 0: the scene is only loaded, not a single frame has run.
    explicit Game(unsigned seed, double seconds = 1.0) : h(seed) {
        h.load("Staza1");
        if (seconds >= 0) h.seconds(seconds);
        d = game::display::of(h.scene());
    }
    engine::GameObject* sceneBlocks() { return h.scene().find("sceneBlocks"); }

    // Every live creature, ordered by kind and place.
    std::vector<Seen> census() {
        // Walks the scene anew at each call and returns copies, so a list taken earlier keeps the
        // old values after the game moves on.
        std::vector<Seen> out;
        for (engine::GameObject* o : h.scene().worldObjects()) {
            // Objects that are no longer live may still be listed by the scene and must not be
            // counted.
            if (!o->live()) continue;
            Seen s;
            s.x = o->position().x;
            s.y = o->position().y;
            s.facing = o->localScale().x > 0 ? -1 : 1;  // a positive scale faces left
            s.size = std::abs(o->localScale().y);
            s.parent = o->parent();
            s.object = o;
            if (auto* z = o->getComponent<game::zombie>()) {
                s.kind = "zombie";
                s.health = z->health;
            } else if (auto* p = o->getComponent<game::pig>()) {
                s.kind = "pig";
                s.small = p->small;
            } else if (auto* sh = o->getComponent<game::sheep>()) {
                s.kind = "sheep";
                s.small = sh->small;
            } else if (o->getComponent<game::chicken>()) {
                // A hatched chick has the same component as a chicken, so the parent is what tells
                // them apart.
                s.kind = o->parent() == d->blocksFolder.get() ? "hatchling" : "chicken";
            } else {
                // Blocks, items and the character have none of these components and are left out.
                continue;
            }
            out.push_back(s);
        }
        // The scene's own order need not match between two games. Sorted by kind, then x, then y,
        // the lists can be compared index by index, with chickens first and zombies last.
        std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) {
            return std::tie(a.kind, a.x, a.y) < std::tie(b.kind, b.x, b.y);
        });
        return out;
    }
    std::vector<Seen> ofKind(const std::string& kind) {
        std::vector<Seen> out;
        for (const Seen& s : census())
            if (s.kind == kind) out.push_back(s);
        return out;
    }
};

// The same creatures, the same places: the parents are compared by what they are in each game.
void expectSameCreatures(Game& a, const std::vector<Seen>& before, Game& b) {
    const std::vector<Seen> after = b.census();
    // Stops here on a different count, since the loop below uses the same index in both lists.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Seen& x = before[i];
        const Seen& y = after[i];
        EXPECT_EQ(y.kind, x.kind) << i;
        EXPECT_NEAR(y.x, x.x, kNear) << x.kind << " " << i;
        EXPECT_NEAR(y.y, x.y, kNear) << x.kind << " " << i;
        EXPECT_EQ(y.facing, x.facing) << x.kind << " " << i;
        EXPECT_NEAR(y.size, x.size, kNear) << x.kind << " " << i;
        EXPECT_EQ(y.small, x.small) << x.kind << " " << i;
        EXPECT_NEAR(y.health, x.health, kNear) << x.kind << " " << i;
        // Parents are different objects in each game, so their addresses cannot be compared. Each
        // is turned into the part it plays in its own game, and those names are compared.
        auto role = [](Game& g, const engine::GameObject* p) {
            return p == nullptr                   ? std::string("none")
                   : p == g.sceneBlocks()         ? std::string("sceneBlocks")
                   : p == g.d->blocksFolder.get() ? std::string("blocksFolder")
                                                  : std::string("other");
        };
        EXPECT_EQ(role(b, y.parent), role(a, x.parent)) << x.kind << " " << i;
    }
}

// A game whose creatures were moved about: a pig made young, a zombie hurt, a chicken moved and
// turned, a chick hatched.
struct ChangedGame : Game {
    // The base has already run one second, so the creatures' start-up is over and does not
    // overwrite what is set here.
    explicit ChangedGame(unsigned seed) : Game(seed) {
        std::vector<Seen> pigs = ofKind("pig");
        // at() throws when the scene holds no pig, which fails the test instead of reading past
        // the end.
        engine::GameObject& pig = *pigs.at(0).object;
        // As a newborn is: no parent, young, at the young scale.
        pig.setParent(nullptr);
        pig.getComponent<game::pig>()->small = true;
        pig.setPosition(-20.5f, 7.25f);
        // A negative horizontal scale faces right, so the census reads this pig as facing 1 with
        // size 6.
        pig.setLocalScale({-kYoungScale, kYoungScale});

        std::vector<Seen> zombies = ofKind("zombie");
        engine::GameObject& z = *zombies.at(0).object;
        z.getComponent<game::zombie>()->health = 40.0f;
        z.setPosition(17.75f, 9.5f);

        std::vector<Seen> chickens = ofKind("chicken");
        engine::GameObject& c = *chickens.at(0).object;
        c.setPosition(-5.5f, 12.0f);
        // Taking the absolute value first makes the chicken face right whichever way it stood,
        // with its size unchanged.
        c.setLocalScale({-std::abs(c.localScale().x), c.localScale().y});

        // Hatches the chick through the game's own placing of a block, at the spot the first test
        // looks for later.
        game::placeWorldBlock(h.scene(), *d->blocks[kHatchBlock], {3.2f, 6.4f},
                              d->blocksFolder.get());
    }
};

}  // namespace

TEST(CreatureRecord, TheCreaturesComeBackInAnotherGame) {
    ChangedGame a(4);
    // No frame runs between this census and the capture, so both describe the same moment.
    const std::vector<Seen> before = a.census();
    const nlohmann::json stored = a.d ? game::captureCreatures(*a.d) : nlohmann::json();
    ASSERT_TRUE(stored.is_array());

    // What was set up is what the game holds.
    ASSERT_EQ(a.ofKind("hatchling").size(), 1u);
    // Counts the prepared pig by all its traits. Another young pig without a parent would make the
    // later checks ambiguous, so exactly one is required.
    const auto young = std::count_if(before.begin(), before.end(), [](const Seen& s) {
        return s.kind == "pig" && s.small && s.parent == nullptr;
    });
    ASSERT_EQ(young, 1);

    // This game has creatures of its own by now. The equal counts checked below show that the
    // stored ones replace them and are not added to them.
    Game b(9);
    EXPECT_EQ(game::applyCreatures(*b.d, stored), 0);
    expectSameCreatures(a, before, b);

    // The young pig is the one at the young scale, the zombie carries its wound.
    bool sawYoung = false, sawHurt = false;
    for (const Seen& s : b.census()) {
        if (s.kind == "pig" && s.small) {
            sawYoung = true;
            EXPECT_NEAR(s.size, kYoungScale, kNear);
            EXPECT_NEAR(s.x, -20.5f, kNear);
            EXPECT_NEAR(s.y, 7.25f, kNear);
            EXPECT_EQ(s.parent, nullptr);
        } else if (s.kind == "pig" || s.kind == "sheep") {
            // Grown animals are back at full size under this game's own sceneBlocks, not the first
            // game's.
            EXPECT_NEAR(s.size, kAdultScale, kNear);
            EXPECT_EQ(s.parent, b.sceneBlocks());
        }
        if (s.kind == "zombie" && s.health < 100.0f) {
            sawHurt = true;
            EXPECT_FLOAT_EQ(s.health, 40.0f);
            EXPECT_NEAR(s.x, 17.75f, kNear);
            EXPECT_NEAR(s.y, 9.5f, kNear);
            EXPECT_EQ(s.parent, nullptr);
        }
        // Finds the turned chicken by its place: at x = -5.5 the sum is 0.
        if (s.kind == "chicken" && std::abs(s.x + 5.5f) < kNear) {
            EXPECT_EQ(s.facing, 1);
        }
        if (s.kind == "hatchling") {
            EXPECT_NEAR(s.x, 3.2f, kNear);
            EXPECT_NEAR(s.y, 6.4f, kNear);
        }
    }
    // Without these two the checks inside the loop would pass unnoticed if no young pig or hurt
    // zombie had come back.
    EXPECT_TRUE(sawYoung);
    EXPECT_TRUE(sawHurt);
}

// The game puts them back as its first frame starts: what they are must outlast their own
// start-up (a zombie wakes with full health, an animal chooses to breed or grow up).
TEST(CreatureRecord, PutBackBeforeTheFirstFrameTheyKeepWhatTheyWere) {
    ChangedGame a(6);
    const std::vector<Seen> before = a.census();
    const nlohmann::json stored = game::captureCreatures(*a.d);

    // A negative time leaves the scene loaded with no frame run, so the creatures are put back
    // before their start-up.
    Game b(11, -1);
    ASSERT_NE(b.d, nullptr);
    EXPECT_EQ(game::applyCreatures(*b.d, stored), 0);
    expectSameCreatures(a, before, b);
    // Start-up happens in this frame. Creatures may also move during it, so the counts below look
    // at health and size and leave places out.
    b.h.frames(1);
    int hurt = 0, young = 0;
    for (const Seen& s : b.census()) {
        if (s.kind == "zombie" && std::abs(s.health - 40.0f) < kNear) ++hurt;
        if (s.kind == "pig" && s.small && std::abs(s.size - kYoungScale) < kNear) ++young;
    }
    EXPECT_EQ(hurt, 1);
    EXPECT_EQ(young, 1);
}

TEST(CreatureRecord, AGameWithEveryCreatureKilledRestoresNone) {
    Game a(3);
    // The loop runs over the census's own list, so destroying objects does not disturb it. Zombies
    // die through their damage method, with a blow equal to full health.
    for (const Seen& s : a.census()) {
        engine::GameObject* o = s.object;
        if (auto* z = o->getComponent<game::zombie>())
            z->minusHealthWithBounce(100.0f, o->position());
        else
            a.h.scene().destroy(*o);
    }
    // Lets the deaths take effect before the scene is counted again.
    a.h.frames(1);
    ASSERT_TRUE(a.census().empty());
    const nlohmann::json stored = game::captureCreatures(*a.d);
    EXPECT_TRUE(stored.is_array());
    EXPECT_TRUE(stored.empty());

    Game b(8);
    // Makes sure there is something to remove. An empty list is a valid record meaning no
    // creatures, unlike the unusable lists tested further down.
    ASSERT_FALSE(b.census().empty());
    EXPECT_EQ(game::applyCreatures(*b.d, stored), 0);
    EXPECT_TRUE(b.census().empty());
    b.h.frames(2);
    EXPECT_TRUE(b.census().empty());
}

// Puts one bad entry between two good ones. The result must be one skipped entry and both
// neighbours restored, which shows that reading goes on past the bad one.
TEST(CreatureRecord, EntriesNoGameCouldHoldAreSkippedAndTheRestApplied) {
    using nlohmann::json;
    const json good = {{"kind", "pig"}, {"x", -10.0}, {"y", 8.0}, {"dir", 1}, {"small", false}};
    // Changes one field in a copy of the good entry, so the changed field is the sole reason for
    // the entry to be refused.
    auto with = [&](const char* key, json value) {
        json e = good;
        e[key] = std::move(value);
        return e;
    };
    auto without = [](json e, const char* key) {
        e.erase(key);
        return e;
    };
    const json zombie = {{"kind", "zombie"}, {"x", 0.0}, {"y", 8.0}, {"dir", -1}, {"health", 50}};
    // Does the same for a zombie, since health is a field of that kind.
    auto hurt = [&](json h) {
        json e = zombie;
        e["health"] = std::move(h);
        return e;
    };
    struct Case {
        const char* name;
        json entry;
    };
    // Seen together with the limits test below, x = 70 is refused where 62.5 is kept, y = -50
    // where -44 is kept, and a health of 0 where 0.5 is kept.
    const Case cases[] = {
        {"not_an_object", 7},
        {"a_list", json::array({"pig", 0, 8})},
        {"unknown_kind", with("kind", "dragon")},
        {"kind_not_text", with("kind", 55)},
        {"no_kind", without(good, "kind")},
        {"far_east", with("x", 9000.0)},
        {"past_the_west_edge", with("x", -70.0)},
        {"past_the_east_edge", with("x", 70.0)},
        {"under_the_world", with("y", -50.0)},
        {"far_up", with("y", 120.0)},
        {"x_as_text", with("x", "ten")},
        {"x_not_a_number", with("x", std::numeric_limits<double>::quiet_NaN())},
        {"y_endless", with("y", std::numeric_limits<double>::infinity())},
        {"no_y", without(good, "y")},
        {"facing_nowhere", with("dir", 0)},
        {"facing_twice", with("dir", 2)},
        {"facing_half", with("dir", 0.5)},
        {"no_facing", without(good, "dir")},
        {"young_unknown", without(good, "small")},
        {"young_as_text", with("small", "yes")},
        {"held_as_number", with("held", 1)},
        {"zombie_dead", hurt(0)},
        {"zombie_below_dead", hurt(-5)},
        {"zombie_overfull", hurt(150)},
        {"zombie_health_as_text", hurt("full")},
        {"zombie_without_health", without(zombie, "health")},
    };
    for (const Case& c : cases) {
        // Each case gets a new game, so creatures restored for one case cannot fill in for those
        // of the next.
        Game g(2, 0.1);
        const json list = json::array({good, c.entry, zombie});
        EXPECT_EQ(game::applyCreatures(*g.d, list), 1) << c.name;
        const std::vector<Seen> after = g.census();
        // Checked before the indexing below. The sort puts the pig at 0 and the zombie at 1.
        ASSERT_EQ(after.size(), 2u) << c.name;
        EXPECT_EQ(after[0].kind, "pig") << c.name;
        EXPECT_NEAR(after[0].x, -10.0f, kNear) << c.name;
        EXPECT_NEAR(after[0].y, 8.0f, kNear) << c.name;
        EXPECT_EQ(after[0].facing, 1) << c.name;
        EXPECT_EQ(after[0].parent, g.sceneBlocks()) << c.name;
        EXPECT_EQ(after[1].kind, "zombie") << c.name;
        EXPECT_FLOAT_EQ(after[1].health, 50.0f) << c.name;
    }
}

// Near the edges of the world and at the limits of health is still a game's.
TEST(CreatureRecord, CreaturesAtTheLimitsAreKept) {
    using nlohmann::json;
    // The chicken says it is not held and the sheep says nothing about it; both end up without a
    // parent.
    const json list = json::array({
        {{"kind", "sheep"}, {"x", -63.5}, {"y", -44.0}, {"dir", -1}, {"small", true}},
        {{"kind", "chicken"}, {"x", 62.5}, {"y", 99.0}, {"dir", 1}, {"held", false}},
        {{"kind", "zombie"}, {"x", 0.0}, {"y", 8.0}, {"dir", 1}, {"health", 100}},
        {{"kind", "zombie"}, {"x", 1.0}, {"y", 8.0}, {"dir", 1}, {"health", 0.5}},
    });
    Game g(2, 0.1);
    EXPECT_EQ(game::applyCreatures(*g.d, list), 0);
    const std::vector<Seen> after = g.census();
    // The order is now chicken, sheep, then the zombies by x, so the one with health 100 at x = 0
    // comes before the one with 0.5 at x = 1.
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].kind, "chicken");
    EXPECT_EQ(after[0].parent, nullptr);
    EXPECT_EQ(after[1].kind, "sheep");
    EXPECT_TRUE(after[1].small);
    EXPECT_NEAR(after[1].size, kYoungScale, kNear);
    EXPECT_EQ(after[1].parent, nullptr);  // a young one has no parent unless told
    EXPECT_FLOAT_EQ(after[2].health, 100.0f);
    EXPECT_FLOAT_EQ(after[3].health, 0.5f);
}

// A value that is not a list counts as one skipped entry, while a list counts its bad entries
// singly: two dragons and a number make 3. In both cases nothing usable is left and the scene is
// not touched.
TEST(CreatureRecord, AnUnusableListLeavesTheFreshCreatures) {
    using nlohmann::json;
    struct Case {
        const char* name;
        json value;
        int skipped;
    };
    const json bad = {{"kind", "dragon"}, {"x", 0}, {"y", 8}, {"dir", 1}};
    const Case cases[] = {
        {"an_object", json::object({{"kind", "pig"}}), 1},
        {"text", "pigs", 1},
        {"nothing", json(), 1},
        {"a_number", 3, 1},
        {"only_bad_entries", json::array({bad, 5, bad}), 3},
    };
    for (const Case& c : cases) {
        Game g(5, 0.1);
        const std::vector<Seen> before = g.census();
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(game::applyCreatures(*g.d, c.value), c.skipped) << c.name;
        const std::vector<Seen> after = g.census();
        ASSERT_EQ(after.size(), before.size()) << c.name;
        // Compares addresses, so creatures removed and created again at the same places would not
        // pass.
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(after[i].object, before[i].object) << c.name << " " << i;
    }
}

TEST(CreatureRecord, AtMostFiveHundredAreRead) {
    nlohmann::json list = nlohmann::json::array();
    // Places run from x = -60 to -60 + 0.2 * 502 = 40.4, inside the accepted range. The entries
    // are valid, so those skipped are skipped for their number alone.
    for (int i = 0; i < 503; ++i)
        list.push_back({{"kind", "chicken"},
                        {"x", -60.0 + 0.2 * i},
                        {"y", 30.0},
                        {"dir", i % 2 == 0 ? 1 : -1}});
    Game g(7, 0.1);
    // 503 entries less the 500 that are read leaves 3 counted as skipped.
    EXPECT_EQ(game::applyCreatures(*g.d, list), 3);
    EXPECT_EQ(g.census().size(), 500u);
    EXPECT_EQ(game::captureCreatures(*g.d).size(), 500u);
}
