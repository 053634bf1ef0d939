// What the character's touches do: overlaps set where it stands and what is in reach, solid
// contacts hurt it, offer the bed, strike zombies and pick up dropped items.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "base/numbers.hpp"
#include "control/touch_world.hpp"
#include "player/player_fixture.hpp"
#include "creatures/zombie.hpp"
#include "engine/physics.hpp"

using touch_support::TouchWorld;

namespace {

// An object far from the character (so that physics never makes it touch), named as the rule
// looks for it, with a collider like a block's.
engine::GameObject& thing(TouchWorld& w, const std::string& name, const std::string& tag = "",
                          engine::Vec2 at = {40, 30}) {
    auto& o = w.h.scene().create(name);
    o.tag = tag;
    o.setPosition(at.x, at.y);
    o.addComponent<engine::BoxCollider>(engine::Vec2{1.6f, 1.6f}, true);
    return o;
}

bool shown(TouchWorld& w, const char* name) {
    auto* b = w.h.find(name);
    return b && b->activeInHierarchy();
}

std::vector<engine::GameObject*> zombies(TouchWorld& w) {
    return w.named("zombie1(Clone)");
}

}  // namespace

TEST(PlayerContacts, OverlapsSetWhatTheCharacterStandsOnAndReaches) {
    struct Case {
        const char* name;
        const char* tag;
        bool ground, chest, ladder, tnt;
    };
    const Case cases[] = {
        {"stone(Clone)", "block", true, false, false, false},
        {"chest(Clone)", "", false, true, false, false},
        // The ground test comes first: a tagged block is only ground, whatever its name.
        {"chest(Clone)", "block", true, false, false, false},
        {"merdevine(Clone)", "", false, false, true, false},
        {"merdevine(Clone)", "block", true, false, false, false},
        // The TNT rule applies on its own, after the first four.
        {"tnt(Clone)", "block", true, false, false, true},
        {"door(Clone)", "", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " tagged '" + c.tag + "'");
        TouchWorld w;
        w.s->colGround = false;
        auto& o = thing(w, c.name, c.tag);
        w.s->onTriggerStay(o);
        EXPECT_EQ(w.s->colGround, c.ground);
        EXPECT_EQ(w.s->chestCol == &o, c.chest);
        EXPECT_EQ(w.s->penjanje, c.ladder);
        EXPECT_EQ(w.s->tntButton, c.tnt);
        EXPECT_EQ(w.s->tntObject == &o, c.tnt);
        EXPECT_EQ(shown(w, "lighterButton"), c.tnt);
        EXPECT_TRUE(w.s->live);
    }
}

TEST(PlayerContacts, EndingAnOverlapClearsWhatItSet) {
    TouchWorld w;
    auto& ground = thing(w, "stone(Clone)", "block");
    auto& other = thing(w, "grass(Clone)", "block", {44, 30});
    auto& chestObj = thing(w, "chest(Clone)");
    auto& ladder = thing(w, "merdevine(Clone)");
    auto& tnt = thing(w, "tnt(Clone)", "block");
    for (auto* o : {&ground, &chestObj, &ladder, &tnt}) w.s->onTriggerStay(*o);
    ASSERT_TRUE(w.s->colGround && w.s->chestCol && w.s->penjanje && w.s->tntButton);

    // Leaving one block clears the ground even while another is still under the feet.
    w.s->onTriggerStay(other);
    w.s->onTriggerExit(ground);
    EXPECT_FALSE(w.s->colGround);
    w.s->onTriggerExit(chestObj);
    EXPECT_EQ(w.s->chestCol, nullptr);
    w.s->onTriggerExit(ladder);
    EXPECT_FALSE(w.s->penjanje);
    w.s->onTriggerExit(tnt);
    EXPECT_FALSE(w.s->tntButton);
    EXPECT_EQ(w.s->tntObject, nullptr);
    EXPECT_FALSE(shown(w, "lighterButton"));
}

TEST(PlayerContacts, TheTntButtonShowsOnceAndHidesOnLeaving) {
    TouchWorld w;
    auto& tnt = thing(w, "tnt(Clone)", "block");
    auto& second = thing(w, "tnt(Clone)", "block", {44, 30});
    w.s->onTriggerStay(tnt);
    // Further steps of the overlap, and a second TNT in reach, change nothing.
    w.s->onTriggerStay(tnt);
    w.s->onTriggerStay(second);
    EXPECT_EQ(w.s->tntObject, &tnt);
    EXPECT_TRUE(shown(w, "lighterButton"));
    w.s->onTriggerExit(tnt);
    EXPECT_FALSE(shown(w, "lighterButton"));
    EXPECT_EQ(w.s->tntObject, nullptr);
}

TEST(PlayerContacts, TheDeadlyZoneEndsTheGameAtEveryStepAndTheTntRuleStillApplies) {
    TouchWorld w;
    auto& zone = thing(w, "DeleteChecker");
    w.s->onTriggerStay(zone);
    EXPECT_FALSE(w.s->live);
    EXPECT_TRUE(w.d->gameEndUI->activeSelf());
    // Again at the next step: the same result, no harm.
    w.s->onTriggerStay(zone);
    EXPECT_FALSE(w.s->live);
    EXPECT_EQ(w.s->health, 0.0f);
    auto& tnt = thing(w, "tnt(Clone)", "block");
    w.s->onTriggerStay(tnt);
    EXPECT_TRUE(w.s->tntButton);
}

TEST(PlayerContacts, SolidContactsHurtByTheirKind) {
    struct Case {
        const char* name;
        float health;  // after one contact from 100
    };
    const Case cases[] = {
        {"lava(Clone)", 85}, {"cactus(Clone)", 97}, {"zombie1(Clone)", 80},
        {"door(Clone)", 100}, {"stone(Clone)", 100}, {"bed(Clone)", 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchWorld w;
        w.s->health = 100;
        auto& o = thing(w, c.name);
        w.s->onCollisionEnter(o);
        EXPECT_FLOAT_EQ(w.s->health, c.health);
    }
}

TEST(PlayerContacts, LavaTwiceInARowHurtsTwice) {
    TouchWorld w;
    w.s->health = 100;
    auto& lava = thing(w, "lava(Clone)");
    w.s->onCollisionEnter(lava);
    w.s->onCollisionExit(lava);
    w.s->onCollisionEnter(lava);
    EXPECT_FLOAT_EQ(w.s->health, 70);
}

TEST(PlayerContacts, LavaAtFifteenHealthKills) {
    TouchWorld w;
    w.s->health = 15;
    w.s->onCollisionEnter(thing(w, "lava(Clone)"));
    EXPECT_FALSE(w.s->live);
    EXPECT_EQ(w.s->health, 0.0f);
}

TEST(PlayerContacts, TheCampLavaBurnsOnceForEachTouch) {
    // The real pool, through the physics: dropped onto it, the character is hurt and pushed off
    // its middle; resting on it hurts no more; a second landing hurts again.
    TouchWorld w;
    auto pool = w.named("lava(Clone)");
    ASSERT_FALSE(pool.empty());
    auto* rb = w.d->player->getComponent<engine::RigidBody>();
    rb->setGravityScale(2.5f);
    engine::Vec3 p = pool.front()->position();
    // Just above the pool: a released character sinks slowly onto it.
    auto land = [&] {
        w.putPlayer(p.x, p.y + 0.8f + player_testing::kHalfHeight + 0.05f);
        w.h.seconds(1.0);
    };
    land();
    EXPECT_FLOAT_EQ(w.s->health, 85);
    w.h.seconds(1.0);
    EXPECT_FLOAT_EQ(w.s->health, 85);
    land();
    EXPECT_FLOAT_EQ(w.s->health, 70);
}

TEST(PlayerContacts, AHurtPushesAwayFromItsCauseUntilTheNextFrame) {
    struct Case {
        float causeDx;  // the cause's x relative to the character
        float direction;
    };
    for (Case c : {Case{1.0f, -1.0f}, Case{-1.0f, 1.0f}, Case{0.0f, 1.0f}}) {
        SCOPED_TRACE(c.causeDx);
        TouchWorld w;
        w.h.frames(2);
        engine::Vec3 p = w.d->player->position();
        auto& cactus = thing(w, "cactus(Clone)", "", {p.x + c.causeDx, p.y + 20});
        w.s->onCollisionEnter(cactus);
        w.h.frames(1);
        float moved = w.d->player->position().x - p.x;
        EXPECT_GT(moved * c.direction, 0.1f);
        // The joystick is released: the character is held still again.
        float x = w.d->player->position().x;
        w.h.frames(3);
        EXPECT_NEAR(w.d->player->position().x, x, 1e-4f);
    }
}

TEST(PlayerContacts, AHurtSoundsOnlyWithTheSoundOn) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        TouchWorld w;
        w.d->globalSound = sound;
        auto mark = w.soundMark();
        w.s->onCollisionEnter(thing(w, "cactus(Clone)"));
        EXPECT_FLOAT_EQ(w.s->health, 97);
        auto played = w.soundsSince(mark);
        if (sound) {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_TRUE(played[0] == 8 || played[0] == 9) << played[0];
        } else {
            EXPECT_TRUE(played.empty());
        }
    }
}

TEST(PlayerContacts, TwoZombiesWithinATenthOfASecondHurtOnce) {
    TouchWorld w;
    w.s->health = 100;
    auto& a = thing(w, "zombie1(Clone)");
    auto& b = thing(w, "zombie1(Clone)", "", {44, 30});
    w.s->onCollisionEnter(a);
    w.h.seconds(0.05);
    w.s->onCollisionEnter(b);
    EXPECT_FLOAT_EQ(w.s->health, 80);
    w.h.seconds(0.1);
    EXPECT_FALSE(w.s->udaren);
    w.s->onCollisionEnter(b);
    EXPECT_FLOAT_EQ(w.s->health, 60);
}

TEST(PlayerContacts, ASwingStrikesTheZombieByTheSword) {
    struct Case {
        const char* selected;
        float zombieHealth;
        bool hitSound;
    };
    const Case cases[] = {
        {"stoneSword", 30, true},
        {"woodSword", 70, true},
        {"apple", 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        TouchWorld w;
        w.d->globalSound = false;  // the blow sounds whatever the setting
        auto zs = zombies(w);
        ASSERT_FALSE(zs.empty());
        auto* z = zs.front()->getComponent<game::zombie>();
        ASSERT_NE(z, nullptr);
        const game::Material* m = game::materialByName(c.selected);
        w.select(m->number);
        w.s->attack = true;
        w.s->health = 100;
        auto mark = w.soundMark();
        w.s->onCollisionEnter(*zs.front());
        EXPECT_FLOAT_EQ(z->health, c.zombieHealth);
        // A swing never hurts the swinger.
        EXPECT_FLOAT_EQ(w.s->health, 100);
        EXPECT_FALSE(w.s->udaren);
        auto played = w.soundsSince(mark);
        EXPECT_EQ(!played.empty() && played.back() == 19, c.hitSound);
    }
}

TEST(PlayerContacts, TheBedOffersSleepUntilLeftAwake) {
    TouchWorld w;
    auto& bed = thing(w, "bed(Clone)");
    w.s->onCollisionEnter(bed);
    EXPECT_TRUE(shown(w, "sleepButton"));
    EXPECT_EQ(w.s->bedToSleep, &bed);
    // Asleep, leaving the bed changes nothing.
    w.s->sleep = true;
    w.s->onCollisionExit(bed);
    EXPECT_TRUE(shown(w, "sleepButton"));
    EXPECT_EQ(w.s->bedToSleep, &bed);
    w.s->sleep = false;
    w.s->onCollisionExit(bed);
    EXPECT_FALSE(shown(w, "sleepButton"));
    EXPECT_EQ(w.s->bedToSleep, nullptr);
}

TEST(PlayerContacts, WalkingIntoADroppedItemPicksItUp) {
    // The names of the dropped items that are picked up.
    const char* const picked[] = {
        "grass", "chest", "leaves", "wood", "apple", "appleGolden", "stone", "lava", "water",
        "torch", "craftingTable", "grana", "sand", "egg", "wood2", "door", "carrot", "psenica",
        "merdevine", "stepenice", "bookshelf", "sign", "chickenEat", "bed", "noteblock", "barut",
        "tnt", "gold", "bedrock", "diamond", "iron", "ironBlock", "diamondBlock", "goldBlock",
        "coal", "fence", "anvil", "stoneFence", "cactus", "sandBlock", "seno", "ironBar",
        "leaves2", "granaDesert", "stoneBlock", "trapdoor", "stoneSword", "stonePickaxe",
        "woodSword", "woodPickaxe", "wool", "stoneBlock2", "glassBlue", "stepeniceStone",
        "woolGray", "stepeniceWhite", "stepeniceBlack", "door2", "woolOrange"};
    ASSERT_EQ(std::size(picked), 59u);
    TouchWorld w;
    auto before = w.s->inventory.itemName;
    for (const char* kind : picked) {
        SCOPED_TRACE(kind);
        auto& item = thing(w, std::string(kind) + "Item(Clone)");
        auto mark = w.soundMark();
        w.s->onCollisionEnter(item);
        EXPECT_TRUE(item.destroyed());
        // The pickup sound plays whatever the sound setting.
        EXPECT_EQ(w.soundsSince(mark), std::vector<int>{12});
    }
    EXPECT_EQ(w.s->inventory.itemName, before);
    for (const char* kind : {"bread", "glass", "brick", "chick", "sheep", "pig", "trava", "ice"}) {
        SCOPED_TRACE(kind);
        auto& item = thing(w, std::string(kind) + "Item(Clone)");
        w.s->onCollisionEnter(item);
        EXPECT_FALSE(item.destroyed());
    }
    // Only a full name counts.
    auto& bare = thing(w, "Item(Clone)");
    w.s->onCollisionEnter(bare);
    EXPECT_FALSE(bare.destroyed());
}

TEST(PlayerContacts, ADroppedItemIsPickedUpThroughThePhysics) {
    // A wood item dropped onto the character from above lands on it and is gone.
    TouchWorld w;
    w.h.frames(2);
    engine::Vec3 p = w.d->player->position();
    auto& item = w.h.scene().instantiate(*w.d->items[game::kind::wood], {p.x, p.y + 2.5f, 0});
    item.setActive(true);
    auto mark = w.soundMark();
    w.h.seconds(1.0);
    EXPECT_TRUE(item.destroyed());
    auto played = w.soundsSince(mark);
    EXPECT_NE(std::find(played.begin(), played.end(), 12), played.end());
}

TEST(PlayerContacts, ContactsWithObjectsRemovedInTheSameStepAreSafe) {
    // A zombie and a dropped item removed right after they touch: the references they left
    // read as gone, and nothing later names them.
    TouchWorld w;
    auto& bed = thing(w, "bed(Clone)");
    auto& chestObj = thing(w, "chest(Clone)");
    auto& tnt = thing(w, "tnt(Clone)", "block");
    w.s->onCollisionEnter(bed);
    w.s->onTriggerStay(chestObj);
    w.s->onTriggerStay(tnt);
    w.h.scene().destroy(bed);
    w.h.scene().destroy(chestObj);
    w.h.scene().destroy(tnt);
    w.h.frames(3);
    EXPECT_EQ(w.s->bedToSleep, nullptr);
    EXPECT_EQ(w.s->chestCol, nullptr);
    EXPECT_EQ(w.s->tntObject, nullptr);
    w.h.tap("inventoryButton");
    w.h.frames(2);
}
