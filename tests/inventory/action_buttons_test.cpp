/*
 * Drives the HUD's eat, attack, sleep and done handlers by calling them directly, without taps,
 * and checks the player state, sounds, hand picture, banner and fade they leave behind. Eating and
 * attacking run in a TouchWorld, sleeping and finishing in a DayGame, and a test sets up the slot,
 * bed or clock before the press. Direct effects are checked straight after the call, while the
 * start and end of a swing or a sleep need frames or seconds to pass first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/catalogue.hpp"
#include "control/day_night_game.hpp"
#include "control/touch_world.hpp"
#include "engine/render.hpp"

using days_support::DayGame;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

constexpr int kEatingSound = 4;
// Expected for each refusal tested below, also for a missing bed or a player already asleep.
const std::string kCannotSleep = "You can't sleep, it's still day";

game::buttonUI& buttonsOf(TouchWorld& w) {
    return *w.h.component<game::buttonUI>("HUD");
}

// The sprite in the character's hand, and whether it is shown.
engine::SpriteId handSprite(TouchWorld& w) {
    // A missing hand or renderer reads as kNoSprite, so a comparison fails with a message instead
    // of ending the run on a null pointer.
    engine::GameObject* hand = w.s->handItem();
    auto* sr = hand ? hand->getComponent<engine::SpriteRenderer>() : nullptr;
    return sr ? sr->sprite : engine::kNoSprite;
}
bool handShown(TouchWorld& w) {
    engine::GameObject* hand = w.s->handItem();
    // Parents count too: a hand under an inactive parent is not shown.
    return hand && hand->activeInHierarchy();
}

}  // namespace

// ---- Eating ----

TEST(ActionButtonEat, FoodHealsUpToFullAndStaysInTheSlot) {
    struct Case {
        int kind;
        float before, after;
    };
    // Health stops at 100: bread at 95 and an apple at 99.7 both end there. The cases starting at
    // 50 show the plain gain, such as 10 for an apple and 30 for chickenEat.
    const Case cases[] = {
        {kind::bread, 95.0f, 100.0f},     {kind::apple, 99.7f, 100.0f},
        {kind::apple, 50.0f, 60.0f},      {kind::appleGolden, 50.0f, 70.0f},
        {kind::egg, 50.0f, 65.0f},        {kind::carrot, 50.0f, 70.0f},
        {kind::chickenEat, 50.0f, 80.0f},
    };
    // One world serves all the cases, so slot, health and sound mark are set afresh in each pass.
    TouchWorld w;
    w.d->globalSound = true;
    // The eating sound has to come from the object of this name.
    const std::string controller = w.h.scene().mainCamera()->name;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::kMaterials[c.kind].name) + " at " +
                     std::to_string(c.before));
        w.select(c.kind, 3);
        w.s->health = c.before;
        auto mark = w.soundMark();
        buttonsOf(w).onClickEat();
        EXPECT_FLOAT_EQ(w.s->health, c.after);
        EXPECT_EQ(w.soundsSince(mark), std::vector<int>{kEatingSound});
        const auto& played = w.h.engine().audio.played;
        // EXPECT does not stop the test, so without this check a missing sound could lead to
        // back() on an empty list.
        if (played.size() > mark) {
            EXPECT_EQ(played.back().source, controller);
        }
        EXPECT_EQ(w.s->inventory.itemName[0], game::kMaterials[c.kind].name);
        // Still the three selected above: eating takes nothing from the slot.
        EXPECT_EQ(w.s->inventory.itemValue[0], 3);
    }
}

TEST(ActionButtonEat, NothingToEatDoesNothingSilently) {
    TouchWorld w;
    // Sound is on, so silence can only come from there being nothing to eat.
    w.d->globalSound = true;
    struct Case {
        const char* label;
        int kind;  // -1: an empty slot
    };
    for (Case c :
         {Case{"wood", kind::wood}, Case{"a sword", kind::woodSword}, Case{"an empty slot", -1}}) {
        SCOPED_TRACE(c.label);
        if (c.kind >= 0) {
            w.select(c.kind, 2);
        } else {
            // An empty slot is made by selecting with a count of 0 and then clearing the name.
            w.select(kind::wood, 0);
            w.s->inventory.itemName[0] = "";
        }
        w.s->health = 50.0f;
        auto mark = w.soundMark();
        buttonsOf(w).onClickEat();
        EXPECT_FLOAT_EQ(w.s->health, 50.0f);
        EXPECT_TRUE(w.soundsSince(mark).empty());
    }
}

TEST(ActionButtonEat, WithTheSoundOffHealsSilently) {
    TouchWorld w;
    // The switch may silence the eating but not stop it: the apple still heals from 50 to 60.
    w.d->globalSound = false;
    w.select(kind::apple, 1);
    w.s->health = 50.0f;
    auto mark = w.soundMark();
    buttonsOf(w).onClickEat();
    EXPECT_FLOAT_EQ(w.s->health, 60.0f);
    EXPECT_TRUE(w.soundsSince(mark).empty());
}

// ---- Attacking ----

TEST(ActionButtonAttack, ASwordSwingsWithItsOwnPicture) {
    struct Case {
        int kind;
        std::size_t picture;  // in the controller's sword pictures
    };
    for (Case c : {Case{kind::woodSword, 0}, Case{kind::stoneSword, 1}}) {
        SCOPED_TRACE(game::kMaterials[c.kind].name);
        // A fresh world for each sword, so no swing or picture carries over.
        TouchWorld w;
        w.select(c.kind);
        // Guards the index used below; ASSERT ends the test before anything is read past the list.
        ASSERT_GT(w.d->swordsSprite.size(), c.picture);
        buttonsOf(w).onClickAttack();
        EXPECT_TRUE(w.s->attack);
        w.h.frames(2);  // the swing starts, and the sword comes out with it
        EXPECT_EQ(w.s->anim->currentState(), "fight");
        EXPECT_TRUE(handShown(w));
        EXPECT_EQ(handSprite(w), w.d->swordsSprite[c.picture]);
        // The swing's end ends the attack.
        w.h.seconds(0.5);
        EXPECT_FALSE(w.s->attack);
        EXPECT_NE(w.s->anim->currentState(), "fight");
        EXPECT_FALSE(handShown(w));
    }
}

TEST(ActionButtonAttack, ASecondPressDuringTheSwingDoesNothing) {
    TouchWorld w;
    w.select(kind::stoneSword);
    buttonsOf(w).onClickAttack();
    w.h.seconds(0.1);
    float swingTime = w.s->anim->stateTime();
    ASSERT_EQ(w.s->anim->currentState(), "fight");

    // Another sword is chosen in mid-swing. If the second press counted, the picture would change
    // to index 0 and the state time would fall back towards zero.
    w.select(kind::woodSword);
    buttonsOf(w).onClickAttack();
    w.h.frames(1);
    EXPECT_EQ(handSprite(w), w.d->swordsSprite[1]);  // still the first press's sword
    EXPECT_GT(w.s->anim->stateTime(), swingTime);    // the swing was not started again

    // Together with the 0.1 seconds and the single frame above, this comes to a little over 0.45
    // seconds since the first press.
    w.h.seconds(0.35);  // the first press's swing is over
    EXPECT_FALSE(w.s->attack);

    buttonsOf(w).onClickAttack();  // and now a press swings again
    EXPECT_TRUE(w.s->attack);
    w.h.frames(1);
    EXPECT_EQ(w.s->anim->currentState(), "fight");
    // The wooden sword chosen in mid-swing takes effect with this new swing.
    EXPECT_EQ(handSprite(w), w.d->swordsSprite[0]);
}

TEST(ActionButtonAttack, WithoutASwordTheSwingIsEmptyHandedAndEnds) {
    // The attack button stays up when an egg is chosen after a sword: a press then must not leave
    // the attack on for good (it would stop every later swing and every zombie's bite).
    TouchWorld w;
    w.select(kind::egg);
    // Remembered to show that the press leaves the hand's picture alone as well as keeping the
    // hand hidden.
    engine::SpriteId before = handSprite(w);
    buttonsOf(w).onClickAttack();
    EXPECT_TRUE(w.s->attack);
    w.h.frames(2);
    EXPECT_EQ(w.s->anim->currentState(), "fight");
    EXPECT_FALSE(handShown(w));
    EXPECT_EQ(handSprite(w), before);
    w.h.seconds(0.5);
    EXPECT_FALSE(w.s->attack);
}

// ---- Sleeping ----

TEST(ActionButtonSleep, LiesDownOnTheBedFromEitherSide) {
    struct Case {
        const char* label;
        float bedScaleX;
        float offsetX;
    };
    // A negative x scale mirrors the bed and moves the lying place to its other side: 0.35 to the
    // right of the bed's position, or 0.35 to the left.
    for (Case c : {Case{"bed as placed", 1.0f, 0.35f}, Case{"mirrored bed", -1.0f, -0.35f}}) {
        SCOPED_TRACE(c.label);
        DayGame g;
        engine::GameObject* bed = g.campBed();
        ASSERT_NE(bed, nullptr);
        bed->setLocalScale({c.bedScaleX, 1.0f});
        g.s->bedToSleep = bed;
        // An attack still running has to be ended by lying down.
        g.s->attack = true;
        // Just past 18, the clock value that is still refused in the next test.
        g.d->weatherTime = 18.5f;
        g.buttons()->onClickSleep();
        EXPECT_TRUE(g.s->sleep);
        EXPECT_FALSE(g.s->attack);
        engine::Vec3 p = g.d->player->position();
        EXPECT_NEAR(p.x, bed->position().x + c.offsetX, 1e-4);
        EXPECT_NEAR(p.y, bed->position().y + 1.5f, 1e-4);
        EXPECT_TRUE(g.fadeShown());
        EXPECT_FALSE(g.bannerShown());
        g.h.frames(1);
        EXPECT_EQ(g.s->anim->currentState(), "sleep");
        // Nothing wakes the player here: the sleep has to end by itself within this time.
        g.h.seconds(4.2);
        EXPECT_FALSE(g.s->sleep);
    }
}

TEST(ActionButtonSleep, RefusedWithAMessage) {
    struct Case {
        const char* label;
        bool bed;
        bool asleep;
        float weatherTime;
    };
    // Each case spoils one condition. 18.0 itself is too early, while 18.5 was enough in the test
    // above.
    const Case cases[] = {
        {"clock at 18", true, false, 18.0f},
        {"no bed", false, false, 25.0f},
        {"already asleep", true, true, 25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DayGame g;
        g.s->bedToSleep = c.bed ? g.campBed() : nullptr;
        g.s->sleep = c.asleep;
        g.d->weatherTime = c.weatherTime;
        engine::Vec3 before = g.d->player->position();
        g.buttons()->onClickSleep();
        EXPECT_TRUE(g.bannerShown());
        EXPECT_EQ(g.bannerText(), kCannotSleep);
        // A refusal neither starts a sleep nor ends one that is running.
        EXPECT_EQ(g.s->sleep, c.asleep);
        EXPECT_FALSE(g.fadeShown());
        EXPECT_FLOAT_EQ(g.d->player->position().x, before.x);
    }
}

TEST(ActionButtonSleep, ABannerAlreadyUpIsLeftAsItIs) {
    DayGame g;
    g.s->bedToSleep = g.campBed();
    // At 10 the press is refused and has a message of its own to show, which must not replace the
    // one already up.
    g.d->weatherTime = 10.0f;
    g.d->BlockPostError("Another message");
    g.buttons()->onClickSleep();
    EXPECT_TRUE(g.bannerShown());
    EXPECT_EQ(g.bannerText(), "Another message");
}

TEST(ActionButtonSleep, PressedAgainWhileAsleepOnlyTellsSo) {
    DayGame g;
    g.scoreChallenge();
    g.s->bedToSleep = g.campBed();
    g.d->dan = true;
    g.d->dayCount = 1;
    g.d->weatherTime = 20.0f;
    g.buttons()->onClickSleep();
    g.h.seconds(1.0);
    // One second in, the sleep is still running, so this press is refused.
    g.buttons()->onClickSleep();
    EXPECT_TRUE(g.bannerShown());
    EXPECT_EQ(g.bannerText(), kCannotSleep);
    EXPECT_TRUE(g.s->sleep);
    // One sleep, one new day.
    g.h.seconds(4.5);
    EXPECT_FALSE(g.s->sleep);
    // A second press that counted as another sleep would make this 3.
    EXPECT_EQ(g.d->dayCount, 2);
    EXPECT_EQ(g.day(), "DAY 2");
}

// ---- Done ----

TEST(ActionButtonDone, AfterTheFinishNothingChanges) {
    DayGame g;
    g.h.seconds(4.2);
    g.d->CheckFinish();
    ASSERT_TRUE(g.d->finished);
    // Read after the finish, so its own scoring is already included and any later change must come
    // from the button.
    int scored = g.h.settings().getInt("houseCompletedMax", 0);
    int done = g.h.settings().getInt("houseCompleted", 0);
    // Closed by hand: a second finish check would open its screen again.
    g.d->gameEndUI->setActive(false);
    g.d->gameCompletedUI->setActive(false);
    g.buttons()->OnClickDone();
    g.h.frames(2);
    EXPECT_TRUE(g.d->finished);
    EXPECT_EQ(g.h.settings().getInt("houseCompletedMax", 0), scored);
    EXPECT_EQ(g.h.settings().getInt("houseCompleted", 0), done);
    EXPECT_FALSE(g.d->gameEndUI->activeSelf());
    EXPECT_FALSE(g.d->gameCompletedUI->activeSelf());
}
