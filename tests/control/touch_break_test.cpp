// Breaking what is under the finger: the drop, what goes with it, the sound.
#include <gtest/gtest.h>

#include "control/touch_world.hpp"
#include "engine/physics.hpp"
#include "inventory/chest.hpp"
#include "world/carrot.hpp"
#include "world/psenica.hpp"

using touch_support::at;
using touch_support::cloneOf;
using touch_support::itemOf;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

// The sound number expected for a break; the animals in the first test answer with 18, 17 and 11
// instead.
constexpr int kBroken = 3;

const float kX = at(TouchWorld::kColumn + 1);
const float kY = at(TouchWorld::kRow);

}  // namespace

// Every case gets a new world with one object under the finger. The touch has to remove it, leave
// a single item of the expected kind, throw that item upwards and make exactly one sound.
TEST(TouchBreak, DropsTheItemOfItsKind) {
    struct Case {
        int kind;
        const char* rename;  // the instance name, when it is not the template's
        // Differs from the block's own kind in two places: ice gives water, and the animals give
        // chickenEat.
        int item;
        int sound;
    };
    const Case cases[] = {
        {kind::grass, "", kind::grass, kBroken},
        {kind::grass, "dirt(Clone)", kind::grass, kBroken},
        {kind::grass, "grassSnow(Clone)", kind::grass, kBroken},
        {kind::wool, "", kind::wool, kBroken},
        {kind::door, "", kind::door, kBroken},
        {kind::door2, "", kind::door2, kBroken},
        {kind::ice, "", kind::water, kBroken},
        {kind::water, "", kind::water, kBroken},
        {kind::lava, "", kind::lava, kBroken},
        {kind::stone, "", kind::stone, kBroken},
        {kind::bedrock, "", kind::bedrock, kBroken},
        {kind::sign, "", kind::sign, kBroken},
        {kind::bed, "", kind::bed, kBroken},
        {kind::tnt, "", kind::tnt, kBroken},
        {kind::leaves2, "", kind::leaves2, kBroken},
        {kind::granaDesert, "", kind::granaDesert, kBroken},
        {kind::stepeniceBlack, "", kind::stepeniceBlack, kBroken},
        {kind::woolOrange, "", kind::woolOrange, kBroken},
        {kind::pig, "", kind::chickenEat, 18},
        {kind::sheep, "", kind::chickenEat, 17},
        {kind::hatchling, "chicken(Clone)", kind::chickenEat, 11},
    };
    for (const Case& c : cases) {
        std::string name = *c.rename ? c.rename : cloneOf(c.kind);
        SCOPED_TRACE(name);
        TouchWorld w;
        w.put(c.kind, kX, kY, c.rename);
        // Taken after put(), so the comparison at the end of the case covers the touch alone.
        auto mark = w.soundMark();
        w.touch(kX, kY);
        EXPECT_EQ(w.inCell(name, kX, kY), nullptr);
        auto drops = w.named(itemOf(c.item));
        ASSERT_EQ(drops.size(), 1u);
        engine::GameObject* drop = drops[0];
        // Without a parent the drop cannot be broken by a later touch, as
        // ObjectsWithoutAParentAreNotBroken shows for a wood item.
        EXPECT_EQ(drop->parent(), nullptr);
        // Thrown out of the block's centre, a little below it (at most one physics step ago),
        // and pushed upwards.
        EXPECT_NEAR(drop->position().x, kX, 0.05f);
        EXPECT_NEAR(drop->position().y, kY - 0.3f, 0.15f);
        // The position has to be checked before this and the speed after it: an item moving up at
        // more than 1 unit a second soon leaves the 0.15 tolerance above.
        w.settle();
        EXPECT_GT(drop->getComponent<engine::RigidBody>()->velocity().y, 1.0f);
        EXPECT_EQ(w.soundsSince(mark), std::vector<int>{c.sound});
    }
}

TEST(TouchBreak, DropPushGoesEitherWay) {
    // The sideways push is drawn anew for every drop.
    TouchWorld w;
    // If both sides are equally likely, 16 drops all go the same way about once in 32768 runs (2 /
    // 2^16). A speed of exactly zero counts as rightward.
    int leftward = 0, rightward = 0;
    for (int i = 0; i < 16; ++i) {
        w.put(kind::wool, kX, kY);
        w.touch(kX, kY);
        w.settle();
        auto drops = w.named(itemOf(kind::wool));
        ASSERT_EQ(drops.size(), 1u);
        float vx = drops[0]->getComponent<engine::RigidBody>()->velocity().x;
        (vx < 0 ? leftward : rightward)++;
        // Cleared away so that the next round finds a single drop again.
        w.h.scene().destroy(*drops[0]);
    }
    EXPECT_GT(leftward, 0);
    EXPECT_GT(rightward, 0);
}

TEST(TouchBreak, ReachIsStrictlyUnderThreePointThree) {
    // Measured from the player to the object's own position, wherever the object stands.
    struct Case {
        float blockX;
        bool broken;
    };
    for (Case c : {Case{3.3f, false}, Case{3.29f, true}, Case{-3.3f, false}, Case{-3.29f, true}}) {
        TouchWorld w;
        // Player and block share a row, so the distance is simply the size of blockX. The block
        // stands off the 1.6 grid: 3.3 would round to the cell at 3.2, which is within reach, so
        // the refusal shows that the raw position is measured and not the cell.
        w.putPlayer(0, kY);
        auto& b = w.put(kind::wool, c.blockX, kY);
        auto mark = w.soundMark();
        w.touch(c.blockX, kY);
        EXPECT_EQ(b.live(), !c.broken) << c.blockX;
        EXPECT_EQ(w.count(itemOf(kind::wool)), c.broken ? 1 : 0) << c.blockX;
        // Out of reach is silent, and places nothing over the block either.
        EXPECT_EQ(w.soundsSince(mark).size(), c.broken ? 1u : 0u) << c.blockX;
    }
}

TEST(TouchBreak, ObjectsWithoutAParentAreNotBroken) {
    TouchWorld w;
    // With wool in hand, a touch taken for one on an empty cell would place a block, and the wool
    // count below would show it.
    w.select(kind::wool);
    auto& loose = w.h.scene().instantiate(*w.d->blocks[kind::stone], {kX, kY, 0});
    // A stone block does break in DropsTheItemOfItsKind; here instantiate() is given no parent,
    // and that is what keeps it standing.
    loose.setActive(true);
    auto& item = w.h.scene().instantiate(*w.d->items[kind::wood], {kX - at(2), kY, 0});
    item.setActive(true);
    // Without gravity the item stays in its cell, on the far side of the player, until the second
    // touch gets there.
    item.getComponent<engine::RigidBody>()->setGravityScale(0);
    auto mark = w.soundMark();
    w.touch(kX, kY);
    w.touch(kX - at(2), kY);
    EXPECT_TRUE(loose.live());
    EXPECT_TRUE(item.live());
    EXPECT_EQ(w.count(itemOf(kind::stone)), 0);
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 0);  // nor is anything placed over them
    EXPECT_TRUE(w.soundsSince(mark).empty());
}

TEST(TouchBreak, TouchingThePlayerDoesNothing) {
    TouchWorld w;
    // The selected wool would give away a touch that passed through the player and counted as one
    // on an empty cell.
    w.select(kind::wool);
    engine::Vec3 p = w.d->player->position();
    auto mark = w.soundMark();
    w.touch(p.x, p.y);
    EXPECT_TRUE(w.d->player->live());
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 0);
    EXPECT_TRUE(w.soundsSince(mark).empty());
}

TEST(TouchBreak, StayingAndUnknownObjects) {
    // The three ways a touch can end without an item: the object stays but is heard, it goes and
    // is heard, or nothing happens at all.
    enum Outcome { StaysWithSound, RemovedWithSound, NoEffect };
    struct Case {
        int kind;
        // The name decides, not the kind: the same stone block is heard as "zombie1(Clone)",
        // ignored as "boulder(Clone)", and ignored again when "(Clone)" is left off.
        const char* rename;
        Outcome outcome;
    };
    const Case cases[] = {
        {kind::surfaceGrass, "grassNotCollect(Clone)", StaysWithSound},
        {kind::fence2, "", StaysWithSound},
        {kind::stoneFence2, "", StaysWithSound},
        {kind::stone, "zombie1(Clone)", StaysWithSound},
        {kind::trava, "", RemovedWithSound},
        {kind::grana, "granaDead(Clone)", RemovedWithSound},
        {kind::stone, "boulder(Clone)", NoEffect},
        {kind::hatchling, "", NoEffect},   // a hatchling is not in the break table
        {kind::stone, "stone", NoEffect},  // names are compared exactly
    };
    for (const Case& c : cases) {
        TouchWorld w;
        auto& b = w.put(c.kind, kX, kY, c.rename);
        std::string name = b.name;
        SCOPED_TRACE(name);
        auto mark = w.soundMark();
        w.touch(kX, kY);
        EXPECT_EQ(b.live(), c.outcome != RemovedWithSound);
        EXPECT_EQ(w.soundsSince(mark),
                  c.outcome == NoEffect ? std::vector<int>{} : std::vector<int>{kBroken});
        // Holds for the removed plants too: trava and granaDead vanish and leave nothing to pick
        // up.
        EXPECT_EQ(w.drops(), 0);
    }
}

TEST(TouchBreak, SurfaceOfTheTerrainStays) {
    TouchWorld w;
    // A real surface block, at the blueprint's west edge where nothing stands on it.
    float surfaceY = at(2);
    // Two cells up is 3.2 units, just inside the breaking reach of 3.3, so the block stays because
    // of what it is and not because of distance.
    w.putPlayer(at(-7), surfaceY + at(2));
    auto* surface = w.inCell("grassNotCollect(Clone)", at(-7), surfaceY);
    ASSERT_NE(surface, nullptr);
    auto mark = w.soundMark();
    w.touch(at(-7), surfaceY);
    EXPECT_TRUE(surface->live());
    EXPECT_EQ(w.count(itemOf(kind::grass)), 0);
    EXPECT_EQ(w.soundsSince(mark), std::vector<int>{kBroken});
}

// Breaking grass, dirt, snow or sand also clears the plant in the cell above. The ground gives its
// item in each case; the plant gives one only where plantItem names a kind.
TEST(TouchBreak, GroundTakesItsPlantAlong) {
    struct Case {
        int ground;
        const char* groundName;
        int plant;
        const char* plantName;
        int plantItem;  // -1: removed without an item
    };
    const Case cases[] = {
        {kind::grass, "", kind::grana, "", kind::grana},
        {kind::grass, "dirt(Clone)", kind::psenica, "", kind::psenica},
        {kind::grass, "grassSnow(Clone)", kind::carrot, "", kind::carrot},
        {kind::sand, "", kind::granaDesert, "", kind::granaDesert},
        {kind::grass, "", kind::trava, "", -1},
        {kind::grass, "dirt(Clone)", kind::grana, "granaDead(Clone)", -1},
    };
    for (const Case& c : cases) {
        TouchWorld w;
        auto& ground = w.put(c.ground, kX, kY, c.groundName);
        auto& plant = w.put(c.plant, kX, kY + at(1), c.plantName);
        SCOPED_TRACE(plant.name + " on " + ground.name);
        w.touch(kX, kY);
        EXPECT_FALSE(ground.live());
        EXPECT_FALSE(plant.live());
        EXPECT_EQ(w.count(itemOf(c.ground)), 1);
        if (c.plantItem >= 0) {
            auto items = w.named(itemOf(c.plantItem));
            // One and not two: nothing here sets grow on the crops, so the second item of a ripe
            // harvest does not come into play.
            ASSERT_EQ(items.size(), 1u);
            // The plant's item comes out of the ground block, not from where the plant stood: its
            // own cell is 1.6 higher, which would put the item near kY + 1.3, far outside the
            // tolerance.
            EXPECT_NEAR(items[0]->position().y, kY - 0.3f, 0.15f);
            w.settle();
            EXPECT_GT(items[0]->getComponent<engine::RigidBody>()->velocity().y, 1.0f);
        }
    }
}

// The counterpart of GroundTakesItsPlantAlong: an ordinary block in the cell above is left hanging
// in the air, so the ground has to check what stands on it before removing it.
TEST(TouchBreak, OtherThingsAboveTheGroundStay) {
    TouchWorld w;
    auto& ground = w.put(kind::grass, kX, kY);
    auto& above = w.put(kind::wool, kX, kY + at(1));
    w.touch(kX, kY);
    EXPECT_FALSE(ground.live());
    EXPECT_TRUE(above.live());
    EXPECT_EQ(w.count(itemOf(kind::wool)), 0);
}

// Stone does not count as ground for plants, so breaking it leaves the cell above alone, even when
// a plant that grass would take along stands there.
TEST(TouchBreak, PlantOnAStoneBlockStaysWhenTheStoneBreaks) {
    TouchWorld w;
    w.put(kind::stone, kX, kY);
    auto& plant = w.put(kind::grana, kX, kY + at(1));
    w.touch(kX, kY);
    EXPECT_TRUE(plant.live());
    EXPECT_EQ(w.count(itemOf(kind::grana)), 0);
    EXPECT_EQ(w.count(itemOf(kind::stone)), 1);
}

TEST(TouchBreak, RipeCropGivesASecondItemAboutHalfTheTime) {
    struct Case {
        int crop;
        bool ripe;
    };
    for (Case c : {Case{kind::carrot, true}, Case{kind::psenica, true}, Case{kind::carrot, false},
                   Case{kind::psenica, false}}) {
        SCOPED_TRACE(std::string(game::kMaterials[c.crop].name) + (c.ripe ? " ripe" : " young"));
        // One world serves all 60 tries, so the draws follow one another in a single sequence
        // instead of starting over with each crop.
        TouchWorld w(42);
        constexpr int kTries = 60;
        int items = 0, doubles = 0;
        for (int i = 0; i < kTries; ++i) {
            auto& crop = w.put(c.crop, kX, kY);
            w.h.frames(1);  // its start: young
            // Set after the frame that runs the crop's start, which makes it young and would undo
            // an earlier value. The lookup gives null for the other kind of crop, so both lines
            // can run for either.
            if (auto* k = crop.getComponent<game::carrot>()) k->grow = c.ripe;
            if (auto* p = crop.getComponent<game::psenica>()) p->grow = c.ripe;
            w.touch(kX, kY);
            ASSERT_FALSE(crop.live());
            auto got = w.named(itemOf(c.crop));
            items += static_cast<int>(got.size());
            if (got.size() == 2) ++doubles;
            // What is left lying would be counted again by named() in the next try.
            for (auto* o : got) w.h.scene().destroy(*o);
        }
        if (c.ripe) {
            // 60 fair draws: 30 +- 4 standard deviations.
            EXPECT_GE(doubles, 15);
            // One standard deviation is the root of 60 * 0.5 * 0.5, about 3.87; four of them make
            // 15.5, which gives the bounds 15 and 45.
            EXPECT_LE(doubles, 45);
            // A single harvest adds one item and a double adds two: with 28 doubles the total must
            // be 88.
            EXPECT_EQ(items, kTries + doubles);
        } else {
            EXPECT_EQ(items, kTries);
        }
    }
}

TEST(TouchBreak, SecondHarvestItemIsNotPushed) {
    // Find a try that gives two carrots and look at both.
    TouchWorld w(3);
    for (int i = 0; i < 40; ++i) {
        auto& crop = w.put(kind::carrot, kX, kY);
        w.h.frames(1);
        crop.getComponent<game::carrot>()->grow = true;
        w.touch(kX, kY);
        w.settle();
        // The two carrots are told apart by index alone, so named() has to list the pushed drop
        // before the extra one.
        auto got = w.named(itemOf(kind::carrot));
        if (got.size() == 2) {
            float vy0 = got[0]->getComponent<engine::RigidBody>()->velocity().y;
            float vy1 = got[1]->getComponent<engine::RigidBody>()->velocity().y;
            EXPECT_GT(vy0, 1.0f);  // the drop, pushed
            EXPECT_LT(vy1, 1.0f);  // the extra one just falls
            // The first double harvest settles the test. The failure at the end is reached only
            // when all 40 tries gave something else, about one chance in 2^40 at even odds.
            return;
        }
        for (auto* o : got) w.h.scene().destroy(*o);
    }
    FAIL() << "no double harvest in 40 tries";
}

TEST(TouchBreak, ChestSpillsItsContents) {
    TouchWorld w;
    auto& c = w.put(kind::chest, kX, kY);
    // The chest gets a frame to start up before the test fills its slots.
    w.h.frames(1);
    auto* ch = c.getComponent<game::chest>();
    ASSERT_NE(ch, nullptr);
    // A slot is spread over three parallel arrays, so name, index and count have to be set
    // together under the same index.
    ch->itemName[0] = "wood";
    ch->itemIndex[0] = kind::wood;
    ch->itemValue[0] = 3;
    // Slots 1 to 4 stay empty, so the spill has to go on past a gap to reach this one.
    ch->itemName[5] = "stone";
    ch->itemIndex[5] = kind::stone;
    ch->itemValue[5] = 1;
    w.touch(kX, kY);
    EXPECT_FALSE(c.live());
    EXPECT_EQ(w.count(itemOf(kind::chest)), 1);
    // A count of 3 comes out as three separate objects, not as one item worth three.
    EXPECT_EQ(w.count(itemOf(kind::wood)), 3);
    EXPECT_EQ(w.count(itemOf(kind::stone)), 1);
}

TEST(TouchBreak, FenceTakesItsConnectorsAlong) {
    for (int post : {kind::fence, kind::stoneFence}) {
        SCOPED_TRACE(game::kMaterials[post].name);
        int connector = post == kind::fence ? kind::fence2 : kind::stoneFence2;
        TouchWorld w;
        // Clear of the row while placing, closer while breaking.
        w.putPlayer(kX, kY + at(2));
        w.select(post);
        // Three posts in a row, joined by two connectors.
        w.touch(kX - at(1), kY);
        // The outer posts are two cells apart and do not join each other. Placing the middle one
        // last creates both connectors at once, half a cell to either side of it.
        w.touch(kX + at(1), kY);
        w.touch(kX, kY);
        ASSERT_EQ(w.count(cloneOf(connector)), 2);
        // From two cells up the outer posts are about 3.58 away (1.6 across, 3.2 down): inside the
        // placing reach of 4 but outside the breaking reach of 3.3. From one cell up they are
        // about 2.26 away.
        w.putPlayer(kX, kY + at(1));
        // The left post takes its own connector only.
        w.touch(kX - at(1), kY);
        EXPECT_EQ(w.count(cloneOf(post)), 2);
        EXPECT_EQ(w.count(cloneOf(connector)), 1);
        EXPECT_NE(w.inCell(cloneOf(connector), kX + 0.8f, kY), nullptr);
        // The middle post takes the other one.
        w.touch(kX, kY);
        EXPECT_EQ(w.count(cloneOf(connector)), 0);
        // One item for each of the two broken posts; the right one still stands, and the
        // connectors vanish without an item.
        EXPECT_EQ(w.count(itemOf(post)), 2);
        EXPECT_EQ(w.count(itemOf(connector)), 0);
    }
}

TEST(TouchBreak, ScenePlacedGroundBreaks) {
    // The dirt mound and snow the scene brings with it, and the dead sapling on the mound.
    TouchWorld w;
    auto dirt = w.named("dirt(Clone)");
    auto snow = w.named("grassSnow(Clone)");
    auto dead = w.named("granaDead(Clone)");
    ASSERT_FALSE(dirt.empty());
    ASSERT_FALSE(snow.empty());
    ASSERT_EQ(dead.size(), 1u);
    // Copied before the touch, because the sapling is gone once the mound under it breaks.
    engine::Vec3 d = dead[0]->position();
    engine::GameObject* under = w.inCell("dirt(Clone)", d.x, d.y - at(1));
    ASSERT_NE(under, nullptr);
    // Beside the sapling and one cell above the dirt, the player is about 2.26 from the block,
    // well within reach.
    w.putPlayer(d.x + at(1), d.y);
    w.touch(d.x, d.y - at(1));
    EXPECT_FALSE(under->live());
    EXPECT_FALSE(dead[0]->live());
    EXPECT_EQ(w.count(itemOf(kind::grass)), 1);
    EXPECT_EQ(w.count(itemOf(kind::grana)), 0);

    engine::Vec3 s = snow[0]->position();
    // The camp stands on the snow: clear the cell above this one, so that only the ground's own
    // rule is at work.
    for (auto* o : w.h.scene().worldObjects())
        if (o->live() && o != snow[0] && std::abs(o->position().x - s.x) < 0.01f &&
            std::abs(o->position().y - (s.y + at(1))) < 0.01f)
            w.h.scene().destroy(*o);
    w.h.frames(1);
    w.putPlayer(s.x, s.y + at(2));
    w.touch(s.x, s.y);
    EXPECT_FALSE(snow[0]->live());
    // The item from the dirt still lies there, and snow drops the same grass item, so the count
    // goes from 1 to 2.
    EXPECT_EQ(w.count(itemOf(kind::grass)), 2);
}
