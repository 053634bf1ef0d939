// Saplings grow into trees of ordinary blocks 80 to 150 seconds of game time after they are
// planted, when there is room above them; the world generator builds the same trees directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/world_block.hpp"
#include "world/block_behaviour_setup.hpp"
#include "world/spawner_block.hpp"

using behaviour_support::Offset;
using touch_support::at;
using touch_support::cloneOf;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

// The ordinary tree, in cells from its sapling.
const std::vector<Offset> kTrunk{{0, 0}, {0, 1}};
const std::vector<Offset> kCrown{{-2, 2}, {-1, 2}, {0, 2}, {1, 2}, {2, 2}, {-1, 3}, {0, 3}, {1, 3}};
const std::vector<Offset> kTopCorners{{-2, 3}, {2, 3}};

// The desert tree leaning right; the one leaning left is its mirror image.
const std::vector<Offset> kDesertTrunkRight{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}};
const std::vector<Offset> kDesertCrownRight{{0, 4}, {1, 4}, {2, 4}, {0, 5}, {1, 5}, {2, 5}};

std::vector<Offset> mirrored(const std::vector<Offset>& cells, int side) {
    std::vector<Offset> out;
    for (Offset c : cells) out.push_back({c.column * side, c.row});
    return out;
}

// Saplings go high above the world, where nothing else stands.
constexpr int kRow = 16;
constexpr int kSpacing = 6;  // columns between saplings: their trees never meet
int columnFor(int n) {
    return -36 + n * kSpacing;
}

struct Spot {
    int column, row;
    float x(Offset o = {0, 0}) const { return at(column + o.column); }
    float y(Offset o = {0, 0}) const { return at(row + o.row); }
};

// Names of the live world objects standing in a cell (the blueprint's shadows left out).
std::vector<std::string> namesIn(TouchWorld& w, float x, float y) {
    std::vector<std::string> out;
    for (auto* o : w.h.scene().worldObjects()) {
        if (!o->live() || o->parent() != w.d->blocksFolder) continue;
        auto p = o->position();
        if (std::abs(p.x - x) < 0.01f && std::abs(p.y - y) < 0.01f) out.push_back(o->name);
    }
    return out;
}

std::vector<std::string> namesIn(TouchWorld& w, Spot s, Offset o) {
    return namesIn(w, s.x(o), s.y(o));
}

bool holdsOnly(TouchWorld& w, Spot s, Offset o, int k) {
    return namesIn(w, s, o) == std::vector<std::string>{cloneOf(k)};
}

// Which way a grown desert tree leans: +1, -1, or 0 when no desert trunk stands there.
int leanOf(TouchWorld& w, Spot s) {
    bool right = holdsOnly(w, s, {1, 2}, kind::wood);
    bool left = holdsOnly(w, s, {-1, 2}, kind::wood);
    return right == left ? 0 : (right ? 1 : -1);
}

// Checks a grown ordinary tree cell by cell; crown cells listed in kept hold what stood there.
void expectOrdinaryTree(TouchWorld& w, Spot s, const std::vector<Offset>& kept = {}) {
    for (Offset o : kTrunk) EXPECT_TRUE(holdsOnly(w, s, o, kind::wood)) << o.column << "," << o.row;
    for (Offset o : kCrown) {
        bool wasTaken = std::any_of(kept.begin(), kept.end(), [&](Offset k) {
            return k.column == o.column && k.row == o.row;
        });
        if (!wasTaken) {
            EXPECT_TRUE(holdsOnly(w, s, o, kind::leaves)) << o.column << "," << o.row;
        }
    }
}

void expectDesertTree(TouchWorld& w, Spot s, int side, const std::vector<Offset>& kept = {}) {
    for (Offset o : mirrored(kDesertTrunkRight, side))
        EXPECT_TRUE(holdsOnly(w, s, o, kind::wood)) << o.column << "," << o.row;
    for (Offset o : mirrored(kDesertCrownRight, side)) {
        bool wasTaken = std::any_of(kept.begin(), kept.end(), [&](Offset k) {
            return k.column == o.column && k.row == o.row;
        });
        if (!wasTaken) {
            EXPECT_TRUE(holdsOnly(w, s, o, kind::leaves2)) << o.column << "," << o.row;
        }
    }
}

struct Sapling {
    engine::ObjectRef object;
    Spot spot;
    bool desert;
};

Sapling plant(TouchWorld& w, bool desert, Spot s) {
    auto& o = w.put(desert ? kind::granaDesert : kind::grana, s.x(), s.y());
    return {&o, s, desert};
}

// Game time at which each sapling was replaced by its tree, watched every frame until `until`.
std::map<std::size_t, double> growthTimes(TouchWorld& w, const std::vector<Sapling>& saplings,
                                          double until) {
    std::map<std::size_t, double> when;
    while (w.h.engine().time.time < until && when.size() < saplings.size()) {
        w.h.frames(1);
        for (std::size_t i = 0; i < saplings.size(); ++i)
            if (!when.count(i) && !saplings[i].object) when[i] = w.h.engine().time.time;
    }
    return when;
}

struct TreeWorld {
    explicit TreeWorld(unsigned seed) : w(seed, false) { behaviour_support::equipSaplings(*w.d); }
    TouchWorld w;
};

constexpr double kFrame = 1.0 / 60;

}  // namespace

TEST(Trees, OrdinarySaplingGrowsTwoWoodAndEightLeaves) {
    TreeWorld t(3);
    auto& w = t.w;
    std::vector<Sapling> saplings;
    for (int n = 0; n < 4; ++n) saplings.push_back(plant(w, false, {columnFor(n), kRow}));
    auto when = growthTimes(w, saplings, 200);
    ASSERT_EQ(when.size(), saplings.size());
    for (const Sapling& s : saplings) {
        SCOPED_TRACE(s.spot.column);
        expectOrdinaryTree(w, s.spot);
        for (Offset o : kTopCorners) EXPECT_TRUE(namesIn(w, s.spot, o).empty());
        // Nothing is left of the sapling.
        EXPECT_FALSE(s.object);
    }
    EXPECT_EQ(w.count(cloneOf(kind::wood)), 2 * 4);
    EXPECT_EQ(w.count(cloneOf(kind::leaves)), 8 * 4);
    EXPECT_EQ(w.count(cloneOf(kind::grana)), 0);
    // Ordinary blocks under the blocks folder, with no behaviour of their own.
    for (auto* b : w.named(cloneOf(kind::wood))) {
        EXPECT_EQ(b->parent(), w.d->blocksFolder);
        EXPECT_EQ(b->rotation(), 0.0f);
        EXPECT_EQ(b->getComponent<game::tree>(), nullptr);
    }
}

TEST(Trees, TakenCrownCellKeepsItsBlockAndTheRestGrows) {
    struct Case {
        Offset cell;
        int blocker;
        int leaves;  // leaves the tree gets
    };
    const Case cases[] = {
        {{-2, 2}, kind::stone, 7},      // a crown cell at the edge
        {{0, 2}, kind::stone, 7},       // right on top of the trunk
        {{1, 3}, kind::stone, 7},       // the upper crown row
        {{-1, 3}, kind::merdevine, 7},  // a walk-through block takes the cell as well
        {{2, 3}, kind::stone, 8},       // a top corner, which a tree never fills anyway
    };
    TreeWorld t(4);
    auto& w = t.w;
    std::vector<Sapling> saplings;
    std::vector<engine::ObjectRef> blockers;
    int n = 0;
    for (const Case& c : cases) {
        Spot s{columnFor(n++), kRow};
        blockers.emplace_back(&w.put(c.blocker, s.x(c.cell), s.y(c.cell)));
        saplings.push_back(plant(w, false, s));
    }
    auto when = growthTimes(w, saplings, 200);
    ASSERT_EQ(when.size(), saplings.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Spot s = saplings[i].spot;
        SCOPED_TRACE(std::to_string(c.cell.column) + "," + std::to_string(c.cell.row));
        // The block that stood there is the same object, alone in its cell.
        ASSERT_TRUE(blockers[i]);
        EXPECT_TRUE(holdsOnly(w, s, c.cell, c.blocker));
        expectOrdinaryTree(w, s, {c.cell});
        int leaves = 0;
        for (Offset o : kCrown)
            if (holdsOnly(w, s, o, kind::leaves)) ++leaves;
        EXPECT_EQ(leaves, c.leaves);
    }
}

TEST(Trees, DesertSaplingGrowsABentTrunkLeaningEitherWay) {
    TreeWorld t(6);
    auto& w = t.w;
    constexpr int kSaplings = 12;
    std::vector<Sapling> saplings;
    for (int n = 0; n < kSaplings; ++n) saplings.push_back(plant(w, true, {columnFor(n), kRow}));
    // One more with a block in the crown column both leanings share.
    Spot crowded{columnFor(kSaplings), kRow};
    engine::ObjectRef blocker = &w.put(kind::stone, crowded.x({0, 5}), crowded.y({0, 5}));
    saplings.push_back(plant(w, true, crowded));

    auto when = growthTimes(w, saplings, 200);
    ASSERT_EQ(when.size(), saplings.size());
    std::map<int, int> leanings;
    for (int n = 0; n < kSaplings; ++n) {
        Spot s = saplings[static_cast<std::size_t>(n)].spot;
        SCOPED_TRACE(s.column);
        int side = leanOf(w, s);
        ASSERT_NE(side, 0);
        ++leanings[side];
        expectDesertTree(w, s, side);
        // The other side and the ordinary tree's cells stay empty.
        for (Offset o : {Offset{-side, 1}, Offset{-side, 2}, Offset{0, 2}, Offset{0, 3}})
            EXPECT_TRUE(namesIn(w, s, o).empty()) << o.column << "," << o.row;
    }
    EXPECT_GT(leanings[1], 0);
    EXPECT_GT(leanings[-1], 0);

    int side = leanOf(w, crowded);
    ASSERT_NE(side, 0);
    expectDesertTree(w, crowded, side, {{0, 5}});
    EXPECT_TRUE(blocker);
    EXPECT_TRUE(holdsOnly(w, crowded, {0, 5}, kind::stone));

    EXPECT_EQ(w.count(cloneOf(kind::wood)), 5 * (kSaplings + 1));
    EXPECT_EQ(w.count(cloneOf(kind::leaves2)), 6 * kSaplings + 5);
    EXPECT_EQ(w.count(cloneOf(kind::leaves)), 0);
    EXPECT_EQ(w.count(cloneOf(kind::granaDesert)), 0);
}

TEST(Trees, NoTreeBefore80SecondsAndEveryOneBy150) {
    TreeWorld t(8);
    auto& w = t.w;
    std::vector<Sapling> saplings;
    for (int n = 0; n < 10; ++n) {
        saplings.push_back(plant(w, false, {columnFor(n), kRow}));
        saplings.push_back(plant(w, true, {columnFor(n), kRow + 6}));
    }
    w.h.frames(1);  // their start step: the waits begin now
    double planted = w.h.engine().time.time;
    w.h.seconds(40);
    // A pause: real frames pass, game time does not.
    w.h.engine().time.timeScale = 0;
    w.h.frames(60 * 120);
    for (const Sapling& s : saplings) EXPECT_TRUE(s.object);
    w.h.engine().time.timeScale = 1;

    auto when = growthTimes(w, saplings, planted + 151);
    ASSERT_EQ(when.size(), saplings.size());
    double first = 1e9, last = 0;
    for (auto& [i, time] : when) {
        double age = time - planted;
        EXPECT_GE(age, 80.0 - kFrame);
        EXPECT_LE(age, 150.0 + kFrame);
        first = std::min(first, age);
        last = std::max(last, age);
    }
    // Each sapling draws its own time.
    EXPECT_GT(last - first, 15.0);
}

TEST(Trees, BlockedSaplingStaysAndTriesAgainAfterAFreshWait) {
    struct Case {
        const char* what;
        bool desert;
        std::vector<Offset> blockers;
        int blocker = kind::stone;
    };
    const std::vector<Case> cases{
        {"above an ordinary sapling", false, {{0, 1}}},
        {"a walk-through block above", false, {{0, 1}}, kind::merdevine},
        {"above a desert sapling", true, {{0, 1}}},
        // Both sides, so that the tree is blocked whichever way it leans.
        {"the bent trunk's second cell", true, {{-1, 2}, {1, 2}}},
        {"the bent trunk's first cell", true, {{-1, 1}, {1, 1}}},
        {"the bent trunk's top cell", true, {{-1, 3}, {1, 3}}},
    };
    TreeWorld t(12);
    auto& w = t.w;
    std::vector<Sapling> saplings;
    std::vector<std::vector<engine::ObjectRef>> blockers(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Spot s{columnFor(static_cast<int>(i)), kRow};
        for (Offset o : cases[i].blockers)
            blockers[i].emplace_back(&w.put(cases[i].blocker, s.x(o), s.y(o)));
        saplings.push_back(plant(w, cases[i].desert, s));
    }
    w.h.frames(1);
    double planted = w.h.engine().time.time;

    // The time of every attempt, for 301 seconds: at least two each.
    std::vector<std::vector<double>> attempts(cases.size());
    std::vector<double> grownAt(cases.size(), 0);
    auto watch = [&](double until) {
        while (w.h.engine().time.time < until) {
            w.h.frames(1);
            for (std::size_t i = 0; i < cases.size(); ++i) {
                if (!saplings[i].object) {
                    // Grown: that was one more attempt, the last.
                    if (!grownAt[i]) grownAt[i] = w.h.engine().time.time;
                    continue;
                }
                auto* tr = saplings[i].object->getComponent<game::tree>();
                while (static_cast<int>(attempts[i].size()) < tr->attempts)
                    attempts[i].push_back(w.h.engine().time.time);
            }
        }
    };
    watch(planted + 301);
    std::vector<double> gaps;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_TRUE(saplings[i].object);
        ASSERT_GE(attempts[i].size(), 2u);
        double previous = planted;
        for (double time : attempts[i]) {
            EXPECT_GE(time - previous, 80.0 - kFrame);
            EXPECT_LE(time - previous, 150.0 + kFrame);
            gaps.push_back(time - previous);
            previous = time;
        }
        for (auto& b : blockers[i]) EXPECT_TRUE(b);
    }
    // A new wait each time, not the same one again.
    EXPECT_GT(
        *std::max_element(gaps.begin(), gaps.end()) - *std::min_element(gaps.begin(), gaps.end()),
        10.0);
    // Nothing of a tree was built anywhere.
    for (int k : {kind::wood, kind::leaves, kind::leaves2}) EXPECT_EQ(w.count(cloneOf(k)), 0);

    // The cells are cleared: the next attempt grows the tree.
    for (auto& list : blockers)
        for (auto& b : list) w.h.scene().destroy(*b);
    std::vector<std::size_t> triesBefore;
    for (auto& a : attempts) triesBefore.push_back(a.size());
    double cleared = w.h.engine().time.time;
    watch(cleared + 151);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_FALSE(saplings[i].object);
        // It grew at the end of the wait that was under way, with no blocked attempt between.
        EXPECT_EQ(attempts[i].size(), triesBefore[i]);
        ASSERT_GT(grownAt[i], cleared);
        EXPECT_GE(grownAt[i] - attempts[i].back(), 80.0 - kFrame);
        EXPECT_LE(grownAt[i] - attempts[i].back(), 150.0 + kFrame);
        if (cases[i].desert) {
            int side = leanOf(w, saplings[i].spot);
            ASSERT_NE(side, 0);
            expectDesertTree(w, saplings[i].spot, side);
        } else {
            expectOrdinaryTree(w, saplings[i].spot);
        }
    }
}

TEST(Trees, BrokenSaplingGrowsNothing) {
    TreeWorld t(14);
    auto& w = t.w;
    std::vector<Sapling> early, late;
    for (int n = 0; n < 3; ++n) {
        early.push_back(plant(w, n % 2 == 1, {columnFor(n), kRow}));
        late.push_back(plant(w, n % 2 == 0, {columnFor(n + 3), kRow}));
    }
    // One blocked sapling, broken between two of its attempts.
    Spot blockedSpot{columnFor(6), kRow};
    w.put(kind::stone, blockedSpot.x({0, 1}), blockedSpot.y({0, 1}));
    Sapling blocked = plant(w, false, blockedSpot);
    w.h.frames(1);
    w.h.seconds(5);
    for (auto& s : early) w.h.scene().destroy(*s.object);
    // Just before the earliest possible growth.
    w.h.seconds(80 - 5 - 4 * kFrame);
    for (auto& s : late) {
        ASSERT_TRUE(s.object);
        w.h.scene().destroy(*s.object);
    }
    while (blocked.object && blocked.object->getComponent<game::tree>()->attempts == 0)
        w.h.frames(1);
    w.h.seconds(1);
    w.h.scene().destroy(*blocked.object);
    w.h.seconds(320);
    for (int k : {kind::wood, kind::leaves, kind::leaves2, kind::grana, kind::granaDesert})
        EXPECT_EQ(w.count(cloneOf(k)), 0) << k;
}

// Puts a fresh block into its cell every frame, taking away the one of the frame before: in
// whatever frame a tree grows, a block appeared in that cell in that same frame.
class CellFlicker : public engine::Behaviour<CellFlicker> {
  public:
    static constexpr std::string_view kTypeName = "CellFlicker";
    engine::Vec2 cell{};
    engine::ObjectRef block;
    void update() override {
        game::display* d = game::display::of(scene());
        if (block) scene().destroy(*block);
        block = &game::placeWorldBlock(scene(), *d->blocks[kind::stone], cell, d->blocksFolder);
    }
    void onDisable() override {
        if (block) scene().destroy(*block);
    }
};

TEST(Trees, BlockAppearingInTheSameFrameIsRespected) {
    TreeWorld t(16);
    auto& w = t.w;
    Spot crown{columnFor(0), kRow}, above{columnFor(1), kRow};
    auto flicker = [&](Spot s, Offset o) -> engine::GameObject& {
        auto& f = w.h.scene().create("flicker");
        f.addComponent<CellFlicker>().cell = {s.x(o), s.y(o)};
        return f;
    };
    auto& crownFlicker = flicker(crown, {0, 3});
    auto& aboveFlicker = flicker(above, {0, 1});
    std::vector<Sapling> saplings{plant(w, false, crown), plant(w, false, above)};
    auto when = growthTimes(w, {saplings[0]}, 200);
    ASSERT_EQ(when.size(), 1u);
    // The crown cell holds the stone of this very frame and no leaves.
    EXPECT_TRUE(holdsOnly(w, crown, {0, 3}, kind::stone));
    expectOrdinaryTree(w, crown, {{0, 3}});
    w.h.scene().destroy(crownFlicker);
    w.h.frames(1);
    EXPECT_TRUE(namesIn(w, crown, {0, 3}).empty());

    // The sapling under the other one was blocked at every attempt so far.
    w.h.seconds(151);
    ASSERT_TRUE(saplings[1].object);
    EXPECT_GE(saplings[1].object->getComponent<game::tree>()->attempts, 1);
    EXPECT_TRUE(namesIn(w, above, {0, 0}) == std::vector<std::string>{cloneOf(kind::grana)});
    w.h.scene().destroy(aboveFlicker);
}

TEST(Trees, PlantedByTouchGrowsToo) {
    struct Case {
        int sapling, ground;
        const char* groundName;
    };
    for (const Case& c :
         {Case{kind::grana, kind::grass, "dirt(Clone)"}, Case{kind::granaDesert, kind::sand, ""}}) {
        SCOPED_TRACE(game::kMaterials[c.sapling].name);
        TreeWorld t(18);
        auto& w = t.w;
        float x = at(TouchWorld::kColumn + 1), y = at(TouchWorld::kRow);
        w.put(c.ground, x, y - at(1), c.groundName);
        w.select(c.sapling);
        w.touch(x, y);
        ASSERT_NE(w.inCell(cloneOf(c.sapling), x, y), nullptr);
        // The character moves away, out of the tree's cells.
        w.putPlayer(at(30), at(9));
        w.h.seconds(151);
        EXPECT_EQ(w.inCell(cloneOf(c.sapling), x, y), nullptr);
        EXPECT_NE(w.inCell(cloneOf(kind::wood), x, y), nullptr);
        EXPECT_NE(w.inCell(cloneOf(kind::wood), x, y + at(1)), nullptr);
        if (c.sapling == kind::grana) {
            EXPECT_EQ(w.count(cloneOf(kind::wood)), 2);
            EXPECT_EQ(w.count(cloneOf(kind::leaves)), 8);
        } else {
            EXPECT_EQ(w.count(cloneOf(kind::wood)), 5);
            EXPECT_EQ(w.count(cloneOf(kind::leaves2)), 6);
        }
    }
}

TEST(Trees, WorldGeneratorBuildsBothShapesAtOnce) {
    TreeWorld t(20);
    auto& w = t.w;
    auto* spawner = w.h.find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
    ASSERT_NE(spawner, nullptr);

    // An ordinary tree over a sapling that stands where its trunk goes: the sapling stays, and a
    // taken crown cell is skipped.
    Spot s{columnFor(0), kRow};
    engine::ObjectRef standing = &w.put(kind::grana, s.x(), s.y());
    w.put(kind::stone, s.x({1, 3}), s.y({1, 3}));
    spawner->createTree({s.x(), s.y()});
    EXPECT_TRUE(standing);
    auto root = namesIn(w, s, {0, 0});
    std::sort(root.begin(), root.end());
    EXPECT_EQ(root, (std::vector<std::string>{cloneOf(kind::grana), cloneOf(kind::wood)}));
    EXPECT_TRUE(holdsOnly(w, s, {0, 1}, kind::wood));
    for (Offset o : kCrown)
        if (o.column != 1 || o.row != 3) {
            EXPECT_TRUE(holdsOnly(w, s, o, kind::leaves));
        }
    EXPECT_TRUE(holdsOnly(w, s, {1, 3}, kind::stone));
    EXPECT_EQ(w.count(cloneOf(kind::leaves)), 7);
    for (Offset o : kTopCorners) EXPECT_TRUE(namesIn(w, s, o).empty());

    std::map<int, int> leanings;
    for (int n = 1; n <= 12; ++n) {
        Spot d{columnFor(n), kRow};
        spawner->createTreeDesert({d.x(), d.y()});
        int side = leanOf(w, d);
        ASSERT_NE(side, 0);
        ++leanings[side];
        expectDesertTree(w, d, side);
    }
    EXPECT_GT(leanings[1], 0);
    EXPECT_GT(leanings[-1], 0);
    EXPECT_EQ(w.count(cloneOf(kind::wood)), 2 + 5 * 12);
    EXPECT_EQ(w.count(cloneOf(kind::leaves2)), 6 * 12);
}
