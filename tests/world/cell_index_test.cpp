// The game's record of its blocks by cell, against what the physics finds in each cell; and what
// reads it (the blueprint's marks, the house count, the ground shadow) following every change on
// the next frame.
#include "base/cell_index.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "control/build_aids_world.hpp"
#include "creatures/tnt.hpp"
#include "player/ground_shadow.hpp"
#include "world/block_behaviour_setup.hpp"
#include "world/blueprint_marks.hpp"

using game::CellFill;
using touch_support::at;
using touch_support::cloneOf;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

// Every cell of the world and well around it.
constexpr int kFirstColumn = -48, kLastColumn = 48, kLowestRow = -26, kHighestRow = 18;

// The blocks the physics finds at a cell's centre, as the record would list them.
std::set<const engine::GameObject*> physicsAt(engine::Scene& s, int column, int row) {
    std::set<const engine::GameObject*> out;
    for (const auto& hit : s.physics().overlapPointAll(game::cellCentre(column, row)))
        if (hit.object && !hit.object->destroyed() && hit.object->getComponent<game::CellBlock>())
            out.insert(hit.object);
    return out;
}

std::set<const engine::GameObject*> recordAt(engine::Scene& s, int column, int row) {
    std::set<const engine::GameObject*> out;
    for (const game::CellBlock* b : game::CellIndex::of(s).at(column, row))
        out.insert(&b->gameObject());
    return out;
}

// Cells where the record and the physics disagree, described; empty when they agree everywhere.
std::string disagreements(engine::Scene& s) {
    std::ostringstream out;
    int n = 0;
    for (int c = kFirstColumn; c <= kLastColumn; ++c)
        for (int r = kLowestRow; r <= kHighestRow; ++r) {
            auto phys = physicsAt(s, c, r), rec = recordAt(s, c, r);
            if (phys == rec) continue;
            if (++n > 5) continue;
            out << "(" << c << ", " << r << "): physics";
            for (auto* o : phys) out << " " << o->name;
            out << " / record";
            for (auto* o : rec) out << " " << o->name;
            out << "\n";
        }
    if (n) out << n << " cells disagree";
    return out.str();
}

// The highest row of a column holding a solid world block.
int topRow(TouchWorld& w, int column) {
    for (int r = kHighestRow; r >= kLowestRow; --r)
        for (const game::CellBlock* b : game::CellIndex::of(w.h.scene()).at(column, r))
            if (b->solid() && b->gameObject().tag == game::kTagBlock) return r;
    return kLowestRow;
}

}  // namespace

TEST(BlocksByCell, AgreesWithThePhysicsThroughABusyGame) {
    TouchWorld w(7);
    engine::Scene& s = w.h.scene();
    auto agree = [&](const char* after) { EXPECT_EQ(disagreements(s), "") << "after " << after; };
    agree("the world was built");
    ASSERT_GT(game::CellIndex::of(s).blockCount(), 1000u);

    // The player breaks the top of a column and builds in the hole (a placed block is a trigger).
    const int col = 8, top = topRow(w, col);
    w.putPlayer(at(col - 1), at(top + 2));
    w.select(kind::wood, 5);
    w.touch(at(col), at(top));
    w.settle();
    ASSERT_EQ(w.inCell(cloneOf(kind::grass), at(col), at(top)), nullptr);
    agree("a block was broken");
    const int besideTop = topRow(w, col - 2) + 1;  // the broken block's drop lies in the hole
    w.touch(at(col - 2), at(besideTop));
    w.settle();
    ASSERT_NE(w.inCell(cloneOf(kind::wood), at(col - 2), at(besideTop)), nullptr);
    agree("a block was placed");

    // A bed placed left of the player is mirrored after it went in: it reaches the cell left.
    auto clear = [&](int c, int r) {
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = 0; dr <= 2; ++dr)
                if (!game::CellIndex::of(s).empty(c + dc, r + dr)) return false;
        return true;
    };
    int bedCol = 36, bedRow = 0;
    for (; bedCol > 12; --bedCol) {
        bedRow = std::max(topRow(w, bedCol), topRow(w, bedCol - 1)) + 1;
        if (clear(bedCol, bedRow)) break;
    }
    ASSERT_GT(bedCol, 12) << "no room for a bed";
    if (game::CellIndex::of(s).empty(bedCol, bedRow - 1))
        w.put(kind::stone, at(bedCol), at(bedRow - 1));
    w.putPlayer(at(bedCol + 1), at(bedRow + 1));
    w.select(kind::bed);
    w.touch(at(bedCol), at(bedRow));
    w.settle();
    engine::GameObject* bed = w.inCell(cloneOf(kind::bed), at(bedCol), at(bedRow));
    ASSERT_NE(bed, nullptr);
    EXPECT_EQ(recordAt(s, bedCol - 1, bedRow).count(bed), 1u) << "the bed's second cell";
    agree("a bed was placed");

    // A block moved and turned by code, switched off and on.
    engine::GameObject& moved = w.put(kind::bed, at(-30), at(14));
    agree("a bed was put");
    moved.setPosition(engine::Vec3{at(-25), at(15), 0});
    moved.setLocalScale({-1, 1});
    w.settle();
    agree("a bed was moved and turned");
    moved.setActive(false);
    agree("a bed was switched off");
    moved.setActive(true);
    w.settle();
    agree("a bed was switched on again");

    // TNT on the ground blows up: its collider goes first, the blocks around it go with it.
    const int tntCol = -30, tntRow = topRow(w, tntCol) + 1;
    engine::GameObject& tnt = w.put(kind::tnt, at(tntCol), at(tntRow));
    w.settle();
    tnt.getComponent<game::Tnt>()->Explode();
    for (int i = 0; i < 200 && tnt.getComponent<engine::SpriteRenderer>()->enabled; ++i)
        w.h.frames(1);
    EXPECT_TRUE(game::CellIndex::of(s).empty(tntCol, tntRow - 1)) << "the ground under it went";
    agree("the TNT went off");
    w.h.frames(300);
    agree("the spent TNT was removed");

    // Water beside lava makes stone between them.
    behaviour_support::equipLiquids(w);
    w.put(kind::water, at(-40), at(16));
    w.put(kind::lava, at(-38), at(16));
    w.h.frames(240);
    EXPECT_NE(w.inCell(cloneOf(kind::stone), at(-39), at(16)), nullptr);
    agree("water and lava made stone");
}

namespace {

struct MarksWorld : aids_support::AidsWorld {
    game::BlueprintMarks* marks = nullptr;
    MarksWorld() { marks = h.scene().find("blueprintMarks")->getComponent<game::BlueprintMarks>(); }
    engine::Vec2 cellOf(int i) {
        auto p = d->blockSenkaFolder->child(i)->position();
        return {p.x, p.y};
    }
    int kindAt(int i) { return game::kindOfBlockName(d->blockSenkaFolder->child(i)->name); }
    CellFill fill(int i) {
        const CellFill* f = marks->fillAt(cellOf(i));
        return f ? *f : CellFill::Empty;
    }
    bool tick(int i) {
        auto* o = h.scene().find("blueprintMark" + std::to_string(i) + "Tick");
        return o && o->activeSelf();
    }
};

}  // namespace

// However a block comes into a shadow cell or leaves it, the marks show it on the next frame and
// the count sees it at once.
TEST(BlocksByCell, MarksAndCountFollowEveryWayABlockComesAndGoes) {
    MarksWorld w;
    const int i = w.freeShadow();
    ASSERT_GE(i, 0);
    const engine::Vec2 cell = w.cellOf(i);
    const int right = w.kindAt(i), wrong = right == kind::stone ? kind::wool : kind::stone;
    const int before = w.d->countHouse().right;
    engine::GameObject* block = nullptr;
    struct Step {
        const char* label;
        std::function<void()> act;
        CellFill fill;
    };
    const Step steps[] = {
        {"the right block put in", [&] { block = &w.put(right, cell.x, cell.y); }, CellFill::Right},
        {"switched off", [&] { block->setActive(false); }, CellFill::Empty},
        {"switched on again", [&] { block->setActive(true); }, CellFill::Right},
        {"moved a cell up", [&] { block->setPosition(cell.x, cell.y + 1.6f); }, CellFill::Empty},
        {"moved back", [&] { block->setPosition(cell.x, cell.y); }, CellFill::Right},
        {"removed", [&] { w.h.scene().destroy(*block); }, CellFill::Empty},
        {"a wrong block put in", [&] { block = &w.put(wrong, cell.x, cell.y); }, CellFill::Wrong},
        {"the right one beside it", [&] { w.put(right, cell.x, cell.y); }, CellFill::Right},
    };
    for (const Step& st : steps) {
        st.act();
        const bool isRight = st.fill == CellFill::Right;
        EXPECT_EQ(w.d->countHouse().right, before + (isRight ? 1 : 0)) << st.label;
        w.h.frames(1);
        EXPECT_EQ(w.fill(i), st.fill) << st.label;
        EXPECT_EQ(w.tick(i), isRight) << st.label;
    }
}

TEST(BlocksByCell, MarksFollowTheTouchesOnTheNextFrame) {
    MarksWorld w;
    const int i = w.freeShadow();
    ASSERT_GE(i, 0);
    const engine::Vec2 cell = w.cellOf(i);
    w.putPlayer(cell.x - 1.6f, cell.y);
    w.select(w.kindAt(i));
    w.touch(cell.x, cell.y);  // placed
    w.h.frames(1);
    EXPECT_TRUE(w.tick(i));
    EXPECT_EQ(w.fill(i), CellFill::Right);
    w.touch(cell.x, cell.y);  // broken
    w.h.frames(1);
    EXPECT_FALSE(w.tick(i));
    EXPECT_EQ(w.fill(i), CellFill::Empty);
}

// The shadow lies on the top of the first solid block under the feet, within six cells, and
// follows a block that comes or goes in the column and the character moving to another one.
TEST(GroundShadow, FollowsTheBlocksUnderTheFeetAndTheCharacter) {
    TouchWorld w;
    engine::GameObject* shadowObject = w.h.scene().find("playerShadow");
    ASSERT_NE(shadowObject, nullptr);
    auto* shadow = shadowObject->getComponent<game::groundShadow>();
    auto* sprite = shadowObject->getComponent<engine::SpriteRenderer>();
    // High over an empty stretch of sky: the character's feet 1.41 under its centre.
    const int col = TouchWorld::kColumn, row = 14;
    const float feet = at(row) - 1.41f;
    auto heightOver = [&](int blockRow) { return (feet - (at(blockRow) + 0.8f)) / 1.6f; };
    w.putPlayer(at(col), at(row));
    w.h.frames(1);
    ASSERT_NEAR(w.d->player->position().x, at(col), 1e-4);
    EXPECT_FLOAT_EQ(shadow->heightCells(), -1) << "nothing within six cells";
    EXPECT_FALSE(sprite->enabled);

    engine::GameObject& low = w.put(kind::stone, at(col), at(row - 6));
    w.h.frames(1);
    EXPECT_NEAR(shadow->heightCells(), heightOver(row - 6), 1e-4);
    EXPECT_TRUE(sprite->enabled);
    EXPECT_NEAR(shadowObject->position().y, at(row - 6) + 0.8f, 1e-4);

    engine::GameObject& high = w.put(kind::stone, at(col), at(row - 3));
    w.h.frames(1);
    EXPECT_NEAR(shadow->heightCells(), heightOver(row - 3), 1e-4) << "the nearer block";
    w.h.scene().destroy(high);
    w.h.frames(1);
    EXPECT_NEAR(shadow->heightCells(), heightOver(row - 6), 1e-4) << "back on the lower one";

    // A column over: nothing there.
    w.putPlayer(at(col + 1), at(row));
    w.h.frames(1);
    EXPECT_FLOAT_EQ(shadow->heightCells(), -1);
    EXPECT_FALSE(sprite->enabled);
    w.putPlayer(at(col), at(row));
    w.h.frames(1);
    EXPECT_NEAR(shadow->heightCells(), heightOver(row - 6), 1e-4);
    w.h.scene().destroy(low);
    w.h.frames(1);
    EXPECT_FLOAT_EQ(shadow->heightCells(), -1);
}
