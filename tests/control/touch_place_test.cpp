// Placing the selected block by touching an empty cell.
#include <gtest/gtest.h>

#include "control/touch_world.hpp"
#include "engine/physics.hpp"
#include "engine/text_keyboard.hpp"
#include "inventory/chest.hpp"
#include "inventory/sign.hpp"

using touch_support::at;
using touch_support::cloneOf;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

// The sound number that soundsSince reports for a placement. Tests compare the entire list with a
// single kPlaced, so a second sound or a different one fails too.
constexpr int kPlaced = 2;

// The player hangs at column -12, row 9; the target cell is the next one to the right.
const float kX = at(TouchWorld::kColumn + 1);
// Cells are 1.6 units wide, so row 9 is y = 14.4 and column -11 is x = -17.6. at(1) also serves
// below as the distance between neighbouring cells.
const float kY = at(TouchWorld::kRow);

}  // namespace

// The same value goes in on both axes, so a rounding rule that differed between x and y would show
// up.
TEST(TouchCell, RoundsToTheNearestCellWithHalvesToEven) {
    struct Case {
        float in, out;
    };
    // Exact halves are the telling rows: 0.8 / 1.6 = 0.5 goes down to cell 0, 2.4 / 1.6 = 1.5 goes
    // up to cell 2 (3.2), and 4.0 / 1.6 = 2.5 goes back down to cell 2. Rounding halves away from
    // zero would give 1.6 and 4.8 for the first and last. The negative halves mirror them.
    const Case cases[] = {
        {0.0f, 0.0f},   {0.79f, 0.0f},  {0.8f, 0.0f},   {0.81f, 1.6f},  {2.4f, 3.2f},
        {4.0f, 3.2f},   {4.01f, 4.8f},  {5.6f, 6.4f},   {-0.8f, 0.0f},  {-2.4f, -3.2f},
        {-4.0f, -3.2f}, {-5.6f, -6.4f}, {-1.0f, -1.6f}, {14.4f, 14.4f}, {-19.2f, -19.2f},
    };
    for (const Case& c : cases) {
        engine::Vec2 cell = game::display::cellOf({c.in, c.in});
        EXPECT_FLOAT_EQ(cell.x, c.out) << c.in;
        EXPECT_FLOAT_EQ(cell.y, c.out) << c.in;
    }
}

TEST(TouchPlace, OrdinaryBlockGoesIntoTheCellUnderTheFinger) {
    TouchWorld w;
    w.select(kind::wool);
    auto mark = w.soundMark();
    // Anywhere inside the cell: the block snaps to its centre.
    w.touch(kX + 0.5f, kY - 0.6f);
    // The touch was 0.5 right and 0.6 below the centre, both under the half cell of 0.8, so the
    // block must be found in this cell.
    auto* b = w.inCell(cloneOf(kind::wool), kX, kY);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parent(), w.d->blocksFolder);
    EXPECT_FLOAT_EQ(b->position().z, 0.0f);
    EXPECT_FLOAT_EQ(b->localScale().x, 1.0f);
    EXPECT_EQ(w.soundsSince(mark), std::vector<int>{kPlaced});
    // A placed block costs nothing.
    EXPECT_EQ(w.s->inventory.itemValue[0], 1);
    EXPECT_FALSE(w.bannerShown());
}

// The player stands level with the cell, so the distance is purely horizontal. Both sides are
// tried, which catches a signed comparison that would limit reach in one direction alone.
TEST(TouchPlace, ReachIsStrictlyUnderFourUnits) {
    // Cell centre four units right of the player: refused; a hair closer: placed.
    struct Case {
        float playerX;
        bool placed;
    };
    for (Case c : {Case{kX - 4.0f, false}, Case{kX - 3.99f, true}, Case{kX + 4.0f, false},
                   Case{kX + 3.99f, true}}) {
        // A new world per case, so a block placed by an earlier case cannot turn the next touch
        // into a break.
        TouchWorld w;
        w.select(kind::wool);
        w.putPlayer(c.playerX, kY);
        auto mark = w.soundMark();
        w.touch(kX, kY);
        EXPECT_EQ(w.inCell(cloneOf(kind::wool), kX, kY) != nullptr, c.placed) << c.playerX;
        EXPECT_EQ(w.soundsSince(mark).size(), c.placed ? 1u : 0u) << c.playerX;
        // Being out of reach is not a broken placement rule, so it brings up no message, unlike a
        // missing support.
        EXPECT_FALSE(w.bannerShown());
    }
}

// A selected slot must hold at least one placeable item. Food and weapons count as a quiet no,
// without sound or banner, even though the cell itself is free and in reach.
TEST(TouchPlace, EmptyFoodAndWeaponSlotsDoNothingSilently) {
    struct Case {
        const char* label;
        int kind;
        int count;
    };
    const Case cases[] = {
        {"empty wool slot", kind::wool, 0},
        {"egg", kind::egg, 5},
        {"bread", kind::bread, 1},
        {"wooden sword", kind::woodSword, 1},
        {"stone sword", kind::stoneSword, 1},
    };
    // One world serves every case. That works because each touch must leave the cell empty; a case
    // that did place something would disturb the ones after it.
    TouchWorld w;
    // Grass under the cell, so that a crop would otherwise have its ground.
    w.put(kind::grass, kX, kY - at(1));
    for (const Case& c : cases) {
        w.select(c.kind, c.count);
        auto mark = w.soundMark();
        w.touch(kX, kY);
        EXPECT_EQ(w.count(cloneOf(c.kind)), 0) << c.label;
        EXPECT_TRUE(w.soundsSince(mark).empty()) << c.label;
        EXPECT_FALSE(w.bannerShown()) << c.label;
    }
}

// Plants go by the exact ground below and explain a refusal. Doors and signs accept ordinary solid
// blocks, show the general message over nothing at all, and stay silent over an unsuitable block
// such as water, a torch or a ladder.
TEST(TouchPlace, PlantsAndDoorsNeedTheirSupport) {
    // A refused seed or sapling says, besides the rule's message, where it grows.
    enum Outcome { Placed, Message, OnGrassOrDirt, OnSand, Silent };
    struct Case {
        const char* label;
        int kind;
        int groundKind;  // -1: nothing below
        // Passed to put as the name of the ground object. The dirt and snow rows both build a
        // grass block and differ in this name alone, yet a sapling is accepted on one and refused
        // on the other, so the rule depends on the name and not on the kind.
        const char* groundName;
        Outcome outcome;
    };
    const Case cases[] = {
        {"sapling on grass", kind::grana, kind::grass, "", Placed},
        {"sapling on dirt", kind::grana, kind::grass, "dirt(Clone)", Placed},
        {"carrot on grass", kind::carrot, kind::grass, "", Placed},
        {"carrot on dirt", kind::carrot, kind::grass, "dirt(Clone)", Placed},
        {"carrot on sand", kind::carrot, kind::sand, "", OnGrassOrDirt},
        {"carrot in the air", kind::carrot, -1, "", OnGrassOrDirt},
        {"wheat on grass", kind::psenica, kind::grass, "", Placed},
        {"wheat on dirt", kind::psenica, kind::grass, "dirt(Clone)", Placed},
        {"sapling on snow", kind::grana, kind::grass, "grassSnow(Clone)", OnGrassOrDirt},
        {"sapling on sand", kind::grana, kind::sand, "", OnGrassOrDirt},
        {"sapling on stone", kind::grana, kind::stone, "", OnGrassOrDirt},
        {"sapling on the surface", kind::grana, kind::surfaceGrass, "grassNotCollect(Clone)",
         OnGrassOrDirt},
        {"sapling in the air", kind::grana, -1, "", OnGrassOrDirt},
        {"wheat in the air", kind::psenica, -1, "", OnGrassOrDirt},
        {"desert sapling on sand", kind::granaDesert, kind::sand, "", Placed},
        {"desert sapling on grass", kind::granaDesert, kind::grass, "", OnSand},
        {"desert sapling in the air", kind::granaDesert, -1, "", OnSand},
        {"door on wool", kind::door, kind::wool, "", Placed},
        {"door on stone", kind::door, kind::stone, "", Placed},
        {"door on a sapling", kind::door, kind::grana, "", Silent},
        {"door on water", kind::door, kind::water, "", Silent},
        {"door in the air", kind::door, -1, "", Message},
        {"second door on wool", kind::door2, kind::wool, "", Placed},
        {"second door on a ladder", kind::door2, kind::merdevine, "", Silent},
        {"second door in the air", kind::door2, -1, "", Message},
        {"sign on wood", kind::sign, kind::wood, "", Placed},
        {"sign on a torch", kind::sign, kind::torch, "", Silent},
        {"sign in the air", kind::sign, -1, "", Message},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TouchWorld w;
        if (c.groundKind >= 0) w.put(c.groundKind, kX, kY - at(1), c.groundName);
        w.select(c.kind);
        auto mark = w.soundMark();
        w.touch(kX, kY);
        bool placed = w.inCell(cloneOf(c.kind), kX, kY) != nullptr;
        EXPECT_EQ(placed, c.outcome == Placed);
        // The three message outcomes share the banner and differ in its text, which is compared
        // further down.
        bool message = c.outcome != Placed && c.outcome != Silent;
        EXPECT_EQ(w.bannerShown(), message);
        // A refusal makes no sound, whether or not it shows the banner.
        EXPECT_EQ(w.soundsSince(mark),
                  c.outcome == Placed ? std::vector<int>{kPlaced} : std::vector<int>{});
        if (message) {
            // The planting hint is a second line added to the general message. The comparison is
            // on the full text, so a hint on a door's refusal, or the wrong hint on a plant's,
            // fails.
            std::string want = "You can't place block on that position";
            if (c.outcome == OnGrassOrDirt) want += "\nPlant it on a grass or dirt block";
            if (c.outcome == OnSand) want += "\nPlant it on a sand block";
            auto* text = w.d->blockError->child(1)->getComponent<engine::Text>();
            EXPECT_EQ(text->text, want);
        }
    }
}

// Carrot is the one food here that can also be planted, so it must not be caught by the rule that
// makes egg and bread do nothing.
TEST(TouchPlace, ACarrotIsPlantedAndStaysFood) {
    TouchWorld w;
    w.put(kind::grass, kX, kY - at(1));
    w.select(kind::carrot);
    w.touch(kX, kY);
    EXPECT_NE(w.inCell(cloneOf(kind::carrot), kX, kY), nullptr);
    // Still selected, it can be eaten: the eat button goes by the item's name.
    w.d->setActiveUIButtons();
    EXPECT_TRUE(w.d->uiButtons[0]->activeSelf());
    EXPECT_FALSE(w.d->uiButtons[4]->activeSelf());
}

TEST(TouchPlace, SupportLooksIntoTheCellBelowOnly) {
    // Grass two cells down does not carry a sapling.
    TouchWorld w;
    // The cell directly below the touched one, at kY - 1.6, stays empty; the grass is at kY - 3.2.
    w.put(kind::grass, kX, kY - at(2));
    w.select(kind::grana);
    w.touch(kX, kY);
    EXPECT_EQ(w.count(cloneOf(kind::grana)), 0);
    EXPECT_TRUE(w.bannerShown());
}

TEST(TouchPlace, RefusalWhileTheBannerIsUpIsSilent) {
    TouchWorld w;
    w.select(kind::door);
    w.touch(kX, kY);
    ASSERT_TRUE(w.bannerShown());
    auto* anim = w.d->blockError->getComponent<engine::Animator>();
    // At 60 frames a second this is about 0.5 s of the banner's animation, which is why the time
    // read next must be over 0.4.
    w.h.frames(30);
    float shownFor = anim->stateTime();
    EXPECT_GT(shownFor, 0.4f);
    // A second refusal neither restarts the banner nor makes a sound.
    auto mark = w.soundMark();
    w.touch(kX, kY);
    // A restarted animation would drop back to nearly zero, so a time beyond the earlier reading
    // shows that the first banner simply ran on.
    EXPECT_GT(anim->stateTime(), shownFor);
    EXPECT_TRUE(w.soundsSince(mark).empty());
}

TEST(TouchPlace, BannerHidesItselfAndComesBackForTheNextRefusal) {
    TouchWorld w;
    w.select(kind::door);
    w.touch(kX, kY);
    ASSERT_TRUE(w.bannerShown());
    w.h.seconds(4);
    EXPECT_FALSE(w.bannerShown());
    w.touch(kX, kY);
    EXPECT_TRUE(w.bannerShown());
    // Being visible is not enough: the animator must be in its show state again, or the banner
    // could reappear stuck at the end of its last run.
    EXPECT_EQ(w.d->blockError->getComponent<engine::Animator>()->currentState(), "show");
}

TEST(TouchPlace, BannerAlsoComesAndGoesWhilePaused) {
    TouchWorld w;
    w.h.engine().time.timeScale = 0;
    w.select(kind::door);
    w.touch(kX, kY);
    ASSERT_TRUE(w.bannerShown());
    // 240 frames stand for the four seconds of the test above. Game time is stopped here, so the
    // banner can only hide if its animation does not follow the time scale.
    w.h.frames(4 * 60);
    EXPECT_FALSE(w.bannerShown());
}

// A new post looks one cell left and one cell right for a post of its own kind and adds a
// connector half a cell away, at 0.8, for each one it finds.
TEST(TouchPlace, FenceJoinsItsNeighbours) {
    struct Case {
        const char* label;
        int post;
        int connector;
        bool left, right;
    };
    const Case cases[] = {
        {"fence between two posts", kind::fence, kind::fence2, true, true},
        {"fence right of a post", kind::fence, kind::fence2, true, false},
        {"fence left of a post", kind::fence, kind::fence2, false, true},
        {"lone fence", kind::fence, kind::fence2, false, false},
        {"stone fence between two posts", kind::stoneFence, kind::stoneFence2, true, true},
        {"stone fence left of a post", kind::stoneFence, kind::stoneFence2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TouchWorld w;
        // Above the row, out of the way of the posts.
        w.putPlayer(kX, kY + at(2));
        w.select(c.post);
        // Neighbours placed by touch as a player would, one cell apart from the new post.
        if (c.left) w.touch(kX - at(1), kY);
        if (c.right) w.touch(kX + at(1), kY);
        int before = w.count(cloneOf(c.connector));
        // The two neighbours are 3.2 apart, so they must not have joined each other before the
        // middle post arrives.
        EXPECT_EQ(before, 0);
        auto mark = w.soundMark();
        w.touch(kX, kY);
        auto* post = w.inCell(cloneOf(c.post), kX, kY);
        ASSERT_NE(post, nullptr);
        // Posts sit at a depth of -5, unlike ordinary blocks, which are placed at 0.
        EXPECT_FLOAT_EQ(post->position().z, -5.0f);
        EXPECT_EQ(w.inCell(cloneOf(c.connector), kX - 0.8f, kY) != nullptr, c.left);
        EXPECT_EQ(w.inCell(cloneOf(c.connector), kX + 0.8f, kY) != nullptr, c.right);
        EXPECT_EQ(w.count(cloneOf(c.connector)), (c.left ? 1 : 0) + (c.right ? 1 : 0));
        // The mark was taken after the neighbours went in, so this covers the middle post alone:
        // one sound, however many connectors came with it.
        EXPECT_EQ(w.soundsSince(mark), std::vector<int>{kPlaced});
    }
}

// A join needs both the same kind and a distance of exactly one cell. Each neighbour here meets
// one of the two conditions and fails the other.
TEST(TouchPlace, FenceIgnoresOtherKindsAndFarPosts) {
    TouchWorld w;
    w.putPlayer(kX, kY + at(2));
    // A stone post beside and a wooden post two cells away: neither joins a wooden fence.
    w.put(kind::stoneFence, kX - at(1), kY);
    w.put(kind::fence, kX + at(2), kY);
    w.select(kind::fence);
    w.touch(kX, kY);
    ASSERT_NE(w.inCell(cloneOf(kind::fence), kX, kY), nullptr);
    EXPECT_EQ(w.count(cloneOf(kind::fence2)), 0);
    EXPECT_EQ(w.count(cloneOf(kind::stoneFence2)), 0);
}

TEST(TouchPlace, FenceOnAnOccupiedCentreDoesNothingSilently) {
    TouchWorld w;
    w.putPlayer(kX, kY + at(2));
    w.put(kind::fence, kX - at(1), kY);
    // Something small sits at the centre, off the touched point.
    auto& pebble = w.h.scene().create("pebble");
    pebble.setPosition(kX, kY);
    // The radius of 0.15 keeps the pebble well away from the touch, which lands about 0.85 from
    // the centre. The touched point is therefore empty, and the refusal comes from the check of
    // the cell's centre.
    pebble.addComponent<engine::CircleCollider>(0.15f, true);
    w.select(kind::fence);
    auto mark = w.soundMark();
    w.touch(kX + 0.6f, kY + 0.6f);
    // The one fence is the neighbour put there beforehand. It would have earned a connector, so
    // the zero below shows that a refused post leaves no connector behind either.
    EXPECT_EQ(w.count(cloneOf(kind::fence)), 1);
    EXPECT_EQ(w.count(cloneOf(kind::fence2)), 0);
    EXPECT_TRUE(w.soundsSince(mark).empty());
    EXPECT_FALSE(w.bannerShown());
}

TEST(TouchPlace, BedExtendsAwayFromThePlayer) {
    struct Case {
        const char* label;
        // Negative is left of the player. Two cells left is 3.2 away, still within reach.
        int side;  // cell of the bed relative to the player
        bool mirrored;
    };
    for (Case c : {Case{"right of the player", 1, false}, Case{"left of the player", -1, true},
                   Case{"two cells left", -2, true}}) {
        SCOPED_TRACE(c.label);
        TouchWorld w;
        float bx = at(TouchWorld::kColumn + c.side);
        // Floor is laid under the touched cell alone, so the bed's second cell needs no support of
        // its own.
        w.put(kind::wool, bx, kY - at(1));
        w.select(kind::bed);
        auto mark = w.soundMark();
        w.touch(bx, kY);
        auto* bed = w.inCell(cloneOf(kind::bed), bx, kY);
        ASSERT_NE(bed, nullptr);
        EXPECT_EQ(bed->localScale().x < 0, c.mirrored);
        EXPECT_FLOAT_EQ(bed->localScale().y, 1.0f);
        EXPECT_EQ(w.soundsSince(mark), std::vector<int>{kPlaced});
        // The bed now fills its second cell on the far side.
        float far = bx + (c.side > 0 ? at(1) : -at(1));
        auto hit = w.h.scene().physics().overlapPoint({far, kY});
        // For a bed right of the player at x = -17.6 the far cell is at -16.0. The point query
        // must return the bed itself there, which proves that its collider is mirrored along with
        // its picture.
        EXPECT_EQ(hit.object, bed);
        auto near = w.h.scene().physics().overlapPoint({bx - (c.side > 0 ? at(1) : -at(1)), kY});
        EXPECT_NE(near.object, bed);
    }
}

// A bed needs a free second cell and a floor. Lacking either gives the message, while a floor of
// the wrong kind is refused silently, as with doors.
TEST(TouchPlace, BedRefusals) {
    enum Outcome { Message, Silent };
    struct Case {
        const char* label;
        int floorKind;  // -1: no floor
        bool blockSecondCell;
        Outcome outcome;
    };
    const Case cases[] = {
        {"second cell taken", kind::wool, true, Message},
        {"no floor", -1, false, Message},
        {"no floor and second cell taken", -1, true, Message},
        {"floor is water", kind::water, false, Silent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TouchWorld w;
        if (c.floorKind >= 0) w.put(c.floorKind, kX, kY - at(1));
        // The target lies right of the player, so the bed would extend one more cell to the right,
        // into this stone.
        if (c.blockSecondCell) w.put(kind::stone, kX + at(1), kY);
        w.select(kind::bed);
        // The scene already contains beds, so the check compares with this number rather than with
        // zero.
        int beds = w.count(cloneOf(kind::bed));  // the camp's own
        auto mark = w.soundMark();
        w.touch(kX, kY);
        EXPECT_EQ(w.count(cloneOf(kind::bed)), beds);
        EXPECT_EQ(w.bannerShown(), c.outcome == Message);
        EXPECT_TRUE(w.soundsSince(mark).empty());
    }
}

TEST(TouchPlace, StairsFaceThePlayer) {
    const int stairs[] = {kind::stepenice, kind::stepeniceStone, kind::stepeniceWhite,
                          kind::stepeniceBlack};
    for (int k : stairs) {
        SCOPED_TRACE(game::kMaterials[k].name);
        TouchWorld w;
        w.select(k);
        // The two touches fall one cell to either side of the player, so one world shows both
        // directions. Stairs on the right are flipped and those on the left are not, the reverse
        // of beds.
        w.touch(kX, kY);
        w.touch(kX - at(2), kY);
        auto* right = w.inCell(cloneOf(k), kX, kY);
        auto* left = w.inCell(cloneOf(k), kX - at(2), kY);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(left, nullptr);
        EXPECT_FLOAT_EQ(right->localScale().x, -1.0f);
        EXPECT_FLOAT_EQ(left->localScale().x, 1.0f);
    }
}

TEST(TouchPlace, PlacedBlocksAreTriggersAndDoNotPushThePlayer) {
    TouchWorld w;
    w.select(kind::stone);
    engine::Vec3 before = w.d->player->position();
    // In the player's own cell, beside its body.
    engine::Vec2 beside{};
    bool found = false;
    // Offsets of 0.75 stay inside the cell's half width of 0.8, so the touch still snaps to the
    // player's cell. The first point with no collider is used, because a touch on something solid
    // would not count as a touch on an empty cell.
    for (float dx : {0.75f, -0.75f})
        for (float dy : {0.75f, -0.75f, 0.0f})
            if (!found &&
                !w.h.scene().physics().overlapPoint({before.x + dx, before.y + dy}).object) {
                beside = {before.x + dx, before.y + dy};
                found = true;
            }
    ASSERT_TRUE(found);
    w.touch(beside.x, beside.y);
    auto* b = w.inCell(cloneOf(kind::stone), before.x, before.y);
    ASSERT_NE(b, nullptr);
    auto colliders = b->getComponents<engine::Collider>();
    ASSERT_FALSE(colliders.empty());
    // Every collider is checked, since a single solid one overlapping the body would be enough to
    // push the player out.
    for (auto* col : colliders) EXPECT_TRUE(col->isTrigger());
    // Gives the physics half a second to act on the overlap before the position is compared.
    w.h.frames(30);
    engine::Vec3 after = w.d->player->position();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    // Still found by touches: the next touch there breaks it.
    w.touch(beside.x, beside.y);
    EXPECT_EQ(w.inCell(cloneOf(kind::stone), before.x, before.y), nullptr);
}

TEST(TouchPlace, ChestStartsEmpty) {
    TouchWorld w;
    w.select(kind::chest);
    w.touch(kX, kY);
    auto* c = w.inCell(cloneOf(kind::chest), kX, kY);
    ASSERT_NE(c, nullptr);
    auto* ch = c->getComponent<game::chest>();
    ASSERT_NE(ch, nullptr);
    // Name and count are kept in separate arrays, so a slot is empty when both say so.
    for (int i = 0; i < game::chest::kSlots; ++i) {
        EXPECT_TRUE(ch->itemName[static_cast<std::size_t>(i)].empty());
        EXPECT_EQ(ch->itemValue[static_cast<std::size_t>(i)], 0);
    }
}

// The wool is needed because a sign in the air would be refused, and no keyboard would open.
TEST(TouchPlace, SignOpensTheKeyboard) {
    TouchWorld w;
    w.put(kind::wool, kX, kY - at(1));
    w.select(kind::sign);
    w.touch(kX, kY);
    auto* obj = w.inCell(cloneOf(kind::sign), kX, kY);
    ASSERT_NE(obj, nullptr);
    auto* sg = obj->getComponent<game::sign>();
    ASSERT_NE(sg, nullptr);
    auto& kb = w.h.engine().keyboard;
    EXPECT_TRUE(kb.active());
    EXPECT_EQ(kb.status(), engine::KeyboardStatus::Visible);
    EXPECT_EQ(kb.characterLimit(), 20);
    EXPECT_EQ(kb.text(), "");
    // The sign points at the engine's own keyboard rather than holding a copy, so text typed there
    // can reach it.
    EXPECT_EQ(sg->key, &kb);
}

// Doors share the support rule with signs, so this guards against the keyboard being opened for
// whatever passes that rule.
TEST(TouchPlace, DoorDoesNotOpenTheKeyboard) {
    TouchWorld w;
    w.put(kind::wool, kX, kY - at(1));
    w.select(kind::door);
    w.touch(kX, kY);
    // The door must really be there first, otherwise a refused placement would satisfy the
    // keyboard check for the wrong reason.
    ASSERT_NE(w.inCell(cloneOf(kind::door), kX, kY), nullptr);
    EXPECT_FALSE(w.h.engine().keyboard.active());
}
