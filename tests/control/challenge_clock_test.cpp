/*
 * Plays the timed challenge from the opening countdown through the clock to the scoring, and
 * checks the texts, the controls and the saved counters on the way. Challenge loads the Staza1
 * scene; the clock tests then run pastCountdown() and may set timerCount to jump near the end. The
 * scoring tests instead lay out a blueprint of known size and call CheckFinish() directly. A
 * finish adds to houseCompletedMax, and to houseCompleted as well when enough was built, so those
 * two settings show whether a round was scored once, twice or not at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/catalogue.hpp"
#include "control/counting_number.hpp"
#include "engine/audio.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"
#include "world/spawner_block.hpp"

using testing_support::GameHarness;

namespace {

// The pointers lead into the scene loaded here, so a test that loads another scene has to look its
// objects up again.
struct Challenge {
    GameHarness h;
    game::display* d;
    game::stick* s;
    explicit Challenge(unsigned seed = 2) : h(seed) {
        h.load("Staza1");
        d = game::display::of(h.scene());
        s = d->player->getComponent<game::stick>();
    }
    // The countdown ends at about 4.0 seconds, so this stops some 0.2 seconds into the clock's
    // first second. A further seconds(1.0) then crosses exactly one clock step.
    void pastCountdown() { h.seconds(4.2); }
    // Replaces the blueprint with n shadow wool blocks, the first k of them built.
    void blueprint(int n, int k) {
        // This ends only because destroying a child lowers childCount() at once; a destroy put off
        // to the end of the frame would loop here for ever.
        while (d->blockSenkaFolder->childCount() > 0)
            h.scene().destroy(*d->blockSenkaFolder->child(0));
        auto* spawner = h.find("SpawnerBlock")->getComponent<game::SpawnerBlock>();
        const engine::GameObject& wool = *d->blocks[game::kind::wool];
        for (int i = 0; i < n; ++i) {
            // Ten blocks to a row, each in a cell of its own: i = 23 gives column 3 - 5 = -2 and
            // row 20 + 2 = 22, which is (-3.2, 35.2).
            float x = static_cast<float>(i % 10 - 5) * 1.6f;
            float y = static_cast<float>(20 + i / 10) * 1.6f;
            spawner->createBlockSenka(wool, {x, y});
            // A built block gets the same x and y as its shadow, since the score depends on blocks
            // matching shadows.
            if (i < k) {
                auto& b = h.scene().instantiate(wool, {x, y, 0}, d->blocksFolder);
                b.setActive(true);
            }
        }
        h.frames(1);  // the checkers start
    }
};

}  // namespace

TEST(Countdown, TextsThenTheClockAndControls) {
    Challenge c;
    auto* number = c.h.find("countingNumber");
    ASSERT_NE(number, nullptr);
    auto* text = number->getComponent<engine::Text>();
    EXPECT_EQ(text->text, "3");
    EXPECT_FALSE(c.s->joy->gameObject().activeSelf());
    EXPECT_EQ(c.h.find("clockPanel"), nullptr);
    // One number a second: the texts in turn, then the panel goes and the controls come.
    std::vector<std::string> shown{text->text};
    double endedAt = 0;
    // endedAt is also the stop flag. If the number never goes away it stays 0 after 360 frames,
    // and the check for 4.0 fails. A text is stored only when it differs from the last one, so
    // each appears once however many frames it lasts.
    for (int i = 0; i < 60 * 6 && !endedAt; ++i) {
        c.h.frames(1);
        if (!number->activeInHierarchy())
            endedAt = c.h.engine().time.time;
        else if (text->text != shown.back())
            shown.push_back(text->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO!"}));
    EXPECT_NEAR(endedAt, 4.0, 0.1);
    EXPECT_TRUE(c.s->joy->gameObject().activeSelf());
    EXPECT_NE(c.h.find("clockPanel"), nullptr);
    EXPECT_NE(c.h.find("healthPanel"), nullptr);
    EXPECT_TRUE(c.d->inventoryShortButtons[0]->parent()->activeSelf());
    EXPECT_EQ(c.d->dayText->text, "DAY 1");
    // The panel keeps its day text until the first clock step, which takes 170 to 169, or 2:49.
    c.h.seconds(1.01);
    EXPECT_EQ(c.d->dayText->text, "02:49s");
}

TEST(ChallengeClock, Texts) {
    struct Case {
        int before;
        const char* text;
    };
    // The step takes one off before it writes the text: 61 becomes 60 and reads 01:00s, 1 becomes
    // 0 and reads 00:00s.
    for (Case k :
         {Case{170, "02:49s"}, Case{61, "01:00s"}, Case{10, "00:09s"}, Case{1, "00:00s"}}) {
        Challenge c;
        c.pastCountdown();
        c.d->timerCount = k.before;
        c.h.seconds(1.0);
        EXPECT_EQ(c.d->dayText->text, k.text) << k.before;
    }
}

TEST(ChallengeClock, FinishCheckRunsOneSecondAfterZero) {
    Challenge c;
    c.pastCountdown();
    c.d->timerCount = 1;
    c.h.seconds(1.0);
    EXPECT_EQ(c.d->dayText->text, "00:00s");
    EXPECT_FALSE(c.d->finished);
    // Reaching zero only shows the text; it is the step after it that scores.
    c.h.seconds(1.0);
    EXPECT_TRUE(c.d->finished);
    EXPECT_EQ(c.h.settings().getInt("houseCompletedMax", 0), 1);
}

TEST(ChallengeClock, FullGameScoresAt171SecondsAfterTheCountdown) {
    Challenge c;
    c.pastCountdown();
    // About 170.7 seconds after the countdown, the 170 steps down to zero are done but the 171st
    // is not. The next 0.6 seconds cross it.
    c.h.seconds(170.5);
    EXPECT_FALSE(c.d->finished);
    EXPECT_EQ(c.d->dayText->text, "00:00s");
    c.h.seconds(0.6);
    EXPECT_TRUE(c.d->finished);
}

TEST(ChallengeClock, FrozenAtTimeScaleZero) {
    Challenge c;
    c.pastCountdown();
    c.h.seconds(2.0);
    int left = c.d->timerCount;
    c.h.engine().time.timeScale = 0;
    c.h.frames(600);
    EXPECT_EQ(c.d->timerCount, left);
}

TEST(FinishCheck, Percentages) {
    struct Case {
        int n, k;
        const char* label;
        bool completed;
    };
    // The percentage is cut, not rounded: 53 of 100 gives 52% and 59 gives 58%, so reordering the
    // arithmetic or changing its type can alter a label. 80% fails and 85% passes. An empty
    // blueprint gives 0% and fails, with no division by zero showing.
    const Case cases[] = {{5, 4, "80%", false},    {20, 17, "85%", true}, {100, 53, "52%", false},
                          {100, 59, "58%", false}, {7, 7, "100%", true},  {0, 0, "0%", false}};
    for (const auto& k : cases) {
        Challenge c;
        c.blueprint(k.n, k.k);
        c.d->CheckFinish();
        EXPECT_TRUE(c.d->finished);
        EXPECT_TRUE(c.d->blockSenkaFolder->activeSelf());
        auto& texts = k.completed ? c.d->gameCompletedTextPercentage : c.d->gameEndTextPercentage;
        for (engine::Text* t : texts) EXPECT_EQ(t->text, k.label) << k.n << "/" << k.k;
        EXPECT_EQ(c.d->gameCompletedUI->activeSelf(), k.completed) << k.label;
        EXPECT_EQ(c.d->gameEndUI->activeSelf(), !k.completed) << k.label;
        EXPECT_EQ(c.h.settings().getInt("houseCompleted", 0), k.completed ? 1 : 0) << k.label;
        // A failed round counts as scored too.
        EXPECT_EQ(c.h.settings().getInt("houseCompletedMax", 0), 1) << k.label;
    }
}

TEST(FinishCheck, CountersAtTheTopOfTheirRangeStayThere) {
    const int top = 2147483647;  // the largest 32-bit count
    struct Case {
        int done, scored;
        bool completed;
        int doneAfter, scoredAfter;
    };
    // One more than top would overflow a signed int, so each counter must stop there by itself. In
    // the second row a pass lifts top - 1 to top while the other counter stays put; in the third a
    // failure leaves the 5 alone.
    const Case cases[] = {{top, top, true, top, top},
                          {top - 1, top, true, top, top},
                          {5, top, false, 5, top},
                          {top, top - 1, false, top, top}};
    for (const auto& k : cases) {
        Challenge c;
        c.h.settings().setInt("houseCompleted", k.done);
        c.h.settings().setInt("houseCompletedMax", k.scored);
        // One of four is 25%, well short of a pass.
        c.blueprint(4, k.completed ? 4 : 1);
        c.d->CheckFinish();
        EXPECT_EQ(c.h.settings().getInt("houseCompleted", 0), k.doneAfter) << k.done;
        EXPECT_EQ(c.h.settings().getInt("houseCompletedMax", 0), k.scoredAfter) << k.scored;
        c.h.load("Menu");
        c.h.frames(1);  // the load happens at the end of the frame
        ASSERT_EQ(c.h.scene().name(), "Menu");
        EXPECT_EQ(game::display::of(c.h.scene())->averageHouseText->text,
                  std::to_string(k.doneAfter) + "/" + std::to_string(k.scoredAfter));
    }
}

TEST(FinishCheck, HidesTheControlsAndQuietsTheTune) {
    Challenge c;
    c.pastCountdown();
    c.d->CheckFinish();
    // The same four things the end of the countdown brings out are put away again.
    EXPECT_EQ(c.h.find("clockPanel"), nullptr);
    EXPECT_EQ(c.h.find("healthPanel"), nullptr);
    EXPECT_FALSE(c.d->inventoryShortButtons[0]->parent()->activeSelf());
    EXPECT_FALSE(c.s->joy->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(c.d->aSource[1]->volume, 0.1f);
}

TEST(DoneButton, DuringTheLastSecondScoresOnce) {
    Challenge c;
    c.pastCountdown();
    c.d->timerCount = 1;
    c.h.seconds(1.0);  // 00:00s shown, the last step pending
    ASSERT_TRUE(c.h.tap("doneButton"));
    EXPECT_TRUE(c.d->finished);
    // Long enough for the pending last step to come due; it must not score the round again.
    c.h.seconds(2.0);
    EXPECT_EQ(c.h.settings().getInt("houseCompletedMax", 0), 1);
}

TEST(DoneButton, AtTheStartOfTheClockTheNextStepShowsOneMoreSecondAndStops) {
    Challenge c;
    c.pastCountdown();
    c.h.seconds(1.0);
    ASSERT_EQ(c.d->dayText->text, "02:49s");
    c.d->finished = false;
    c.d->CheckFinish();  // as the Done button does
    // The step already pending still takes 169 to 168 after the finish, and only then does the
    // clock stand still.
    c.h.seconds(1.0);
    EXPECT_EQ(c.d->dayText->text, "02:48s");
    c.h.seconds(5.0);
    EXPECT_EQ(c.d->dayText->text, "02:48s");
    EXPECT_EQ(c.h.settings().getInt("houseCompletedMax", 0), 1);
}

TEST(ActionButtons, FollowTheSelectedItem) {
    Challenge c;
    c.h.frames(2);
    auto& inv = c.s->inventory;
    // The buttons are refreshed by the direct call, so the checks need no frame in between.
    auto select = [&](const std::string& name) {
        inv.itemName[5] = name;
        c.d->globalItemSelected = 5;
        c.d->setActiveUIButtons();
    };
    engine::GameObject* eat = c.d->uiButtons[0];
    engine::GameObject* attack = c.d->uiButtons[4];
    struct Case {
        const char* item;
        bool eat, attack;
    };
    // The cases share one world and their order matters: wood comes straight after woodSword,
    // which shows that an ordinary item does hide the attack button.
    for (Case k :
         {Case{"apple", true, false}, Case{"bread", true, false}, Case{"chickenEat", true, false},
          Case{"woodSword", false, true}, Case{"wood", false, false}}) {
        select(k.item);
        EXPECT_EQ(eat->activeSelf(), k.eat) << k.item;
        EXPECT_EQ(attack->activeSelf(), k.attack) << k.item;
    }
    select("stoneSword");
    select("egg");  // an egg after a sword leaves the attack button shown
    EXPECT_TRUE(eat->activeSelf());
    EXPECT_TRUE(attack->activeSelf());
}

TEST(ReturnToMenu, WaitsInRealTimeEvenWhenPaused) {
    Challenge c;
    c.d->EncodeDataVoidTimer(0.5f, true);
    c.h.engine().time.timeScale = 0;
    // The timer's half second has to run on unscaled time, as the time scale is 0 for all 40
    // frames. Arriving at the menu must also put the scale back to 1, or the menu would stay
    // frozen.
    c.h.frames(40);
    EXPECT_EQ(c.h.scene().name(), "Menu");
    EXPECT_FLOAT_EQ(c.h.engine().time.timeScale, 1.0f);
}
