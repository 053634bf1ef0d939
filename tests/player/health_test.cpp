// Health: the slow drain, the bar, healing, and what a death leaves behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/settings_keys.hpp"
#include "control/touch_world.hpp"
#include "engine/ui.hpp"
#include "hub/camera_follow.hpp"
#include "player/player_fixture.hpp"

using touch_support::TouchWorld;

namespace {

std::string fileText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

float barScale(TouchWorld& w) {
    return w.s->healthBar->localScale().x;
}

}  // namespace

TEST(PlayerHealth, DrainsAThirdOfAPointEveryFiveSeconds) {
    TouchWorld w(1, false);
    w.h.seconds(4.9);
    EXPECT_FLOAT_EQ(w.s->health, 100.0f);
    w.h.seconds(56.0);  // twelve drains by 60 s
    EXPECT_NEAR(w.s->health, 96.4f, 1e-4f);
    EXPECT_NEAR(barScale(w), 0.964f, 1e-4f);
    // The time scale stops it.
    w.h.engine().time.timeScale = 0;
    w.h.frames(600);
    EXPECT_NEAR(w.s->health, 96.4f, 1e-4f);
}

TEST(PlayerHealth, EatingHealsUpToTheFullBar) {
    struct Case {
        float from, amount, to;
    };
    for (Case c :
         {Case{99.7f, 10, 100}, Case{50, 20, 70}, Case{95, 20, 100}, Case{0.5f, 30, 30.5f}}) {
        SCOPED_TRACE(c.from);
        TouchWorld w;
        w.s->health = c.from;
        w.s->addHealth(c.amount);
        EXPECT_FLOAT_EQ(w.s->health, c.to);
        EXPECT_FLOAT_EQ(barScale(w), c.to / 100.0f);
    }
}

TEST(PlayerHealth, TheBarShrinksWithAHurt) {
    TouchWorld w;
    w.s->health = 100;
    w.s->minusHealthWithBounce(20, nullptr);
    EXPECT_FLOAT_EQ(barScale(w), 0.8f);
    EXPECT_FLOAT_EQ(w.s->healthBar->localScale().y, 1.0f);
}

TEST(PlayerHealth, DeathHidesTheControlsAndShowsTheEndScreen) {
    TouchWorld w;
    w.h.frames(300);  // past the countdown: the controls are up
    ASSERT_TRUE(w.h.find("joystick")->activeInHierarchy());
    auto* follow = w.h.scene().mainCamera()->getComponent<game::cameraFollow>();
    w.s->health = 10;
    w.d->uiButtons[0]->setActive(true);  // an action button on show
    w.s->minusHealthWithBounce(20, nullptr);
    EXPECT_FALSE(w.s->live);
    EXPECT_EQ(w.s->health, 0.0f);
    EXPECT_EQ(barScale(w), 0.0f);
    // Nothing of the play controls shows any more (find sees only what is live).
    for (const char* name :
         {"healthPanel", "clockPanel", "inventoryShort", "jumpButton", "joystick", "eatButton",
          "throwButton", "sleepButton", "lighterButton", "attackButton"})
        EXPECT_EQ(w.h.find(name), nullptr) << name;
    EXPECT_FALSE(follow->follow);
    EXPECT_TRUE(w.d->gameEndUI->activeSelf());
    EXPECT_EQ(w.d->gameEndTitle->text, "YOU DIED");
    // The camera stays where it was; touches on the world do nothing.
    engine::Vec3 cam = w.h.scene().mainCamera()->position();
    w.d->player->setPosition(engine::Vec3{cam.x + 10, cam.y, 0});
    w.h.frames(30);
    EXPECT_FLOAT_EQ(w.h.scene().mainCamera()->position().x, cam.x);
}

// A death wipes the house counter, the colour and the sound switches: its screen says so, and
// a house left unfinished says nothing of the kind.
TEST(PlayerHealth, TheDeathScreenSaysWhatTheDeathReset) {
    const std::string reset = "Your house counter, colour and sound are reset.";
    {
        TouchWorld w;
        w.h.frames(300);
        w.s->playerDied();
        w.h.frames(2);
        auto* line = w.h.component<engine::Text>("gameEndUIReset");
        ASSERT_NE(line, nullptr) << "not shown";
        EXPECT_EQ(line->text, reset);
    }
    {
        TouchWorld w;
        w.h.frames(300);
        ASSERT_TRUE(w.h.tap("doneButton"));
        ASSERT_TRUE(w.d->gameEndUI->activeInHierarchy());
        EXPECT_EQ(w.h.find("gameEndUIReset"), nullptr);
    }
}

TEST(PlayerHealth, DeathLeavesOnlyTheCharacterChoice) {
    TouchWorld w;
    auto& st = w.h.settings();
    st.setInt(game::keys::globalSelected, 3);
    st.setInt(game::keys::houseCompleted, 4);
    st.setInt(game::keys::houseCompletedMax, 9);
    st.setInt(game::keys::globalSound, 0);
    st.setInt(game::keys::stickColor, 2);
    st.setString(game::keys::save1, "x");
    w.s->playerDied();
    ASSERT_EQ(st.values().size(), 1u);
    EXPECT_EQ(st.getInt(game::keys::globalSelected, 0), 3);
    // The file says the same.
    EXPECT_EQ(fileText(st.file()).find("houseCompleted"), std::string::npos);
    EXPECT_NE(fileText(st.file()).find("globalSelected"), std::string::npos);
    // A new game from the menu finds only the choice.
    w.h.load("Menu");
    w.h.frames(5);
    w.h.load("Staza1");
    w.h.frames(5);
    EXPECT_EQ(st.getInt(game::keys::houseCompletedMax, -1), -1);
    EXPECT_EQ(st.getInt(game::keys::globalSelected, 0), 3);
}

TEST(PlayerHealth, TheWipeAtDeathIsOneWrite) {
    // A crash while the wipe is written leaves the old file or the wiped one, never a third.
    TouchWorld w;
    auto& st = w.h.settings();
    st.setInt(game::keys::globalSelected, 2);
    st.setInt(game::keys::houseCompleted, 4);
    std::string before = fileText(st.file());
    int writes = 0;
    st.beforeRename = [&] {
        ++writes;
        return false;  // the process dies before the new file takes the old one's place
    };
    w.s->playerDied();
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(fileText(st.file()), before);
    st.beforeRename = nullptr;
}

TEST(PlayerHealth, TheDrainEndsInDeathAtZero) {
    TouchWorld w(1, false);
    w.s->health = 0.2f;
    w.h.seconds(5.1);  // 0.2 > 0: one more drain, below zero
    EXPECT_TRUE(w.s->live);
    EXPECT_LT(w.s->health, 0.0f);
    w.h.seconds(5.1);
    EXPECT_FALSE(w.s->live);
    EXPECT_EQ(w.s->health, 0.0f);
    // The drain has stopped for good.
    w.h.seconds(20);
    EXPECT_EQ(w.s->health, 0.0f);
}

TEST(PlayerHealth, DeathDuringTheCountdownKeepsTheControlsAway) {
    TouchWorld w(1, false);
    w.s->playerDied();
    w.h.seconds(6);  // the countdown has run out meanwhile
    EXPECT_EQ(w.h.find("joystick"), nullptr);
    EXPECT_EQ(w.h.find("clockPanel"), nullptr);
    EXPECT_EQ(w.h.find("countdown"), nullptr);
    EXPECT_TRUE(w.d->gameEndUI->activeSelf());
    EXPECT_EQ(w.d->timerCount, 170);
}

TEST(PlayerHealth, ADeadCharactersChallengeIsNotScoredWhenTheClockRunsOut) {
    TouchWorld w(1, false);
    w.h.seconds(6);  // the challenge runs
    w.s->playerDied();
    w.h.seconds(175);
    EXPECT_FALSE(w.d->finished);
    EXPECT_FALSE(w.d->gameCompletedUI->activeSelf());
    EXPECT_TRUE(w.d->gameEndUI->activeSelf());
    auto& st = w.h.settings();
    EXPECT_EQ(st.values().size(), 1u);
}

TEST(PlayerHealth, DoneAfterDeathIsOutOfReach) {
    // The clock panel with Done goes with the other controls: a tap finds nothing to press, and
    // nothing is scored.
    TouchWorld w(1, false);
    w.h.seconds(6);
    ASSERT_NE(w.h.find("doneButton"), nullptr);
    w.s->playerDied();
    EXPECT_FALSE(w.h.tap("doneButton"));
    w.h.frames(5);
    EXPECT_FALSE(w.d->finished);
    EXPECT_EQ(w.h.settings().values().size(), 1u);
}

TEST(PlayerHealth, DeathWhileAsleepIsSafe) {
    TouchWorld w(1, false);
    w.s->sleep = true;
    w.d->StartPlayerSleep();
    w.h.seconds(1);
    w.s->playerDied();
    w.h.seconds(5);
    EXPECT_FALSE(w.s->live);
    EXPECT_FALSE(w.s->sleep);
    EXPECT_TRUE(w.d->gameEndUI->activeSelf());
}
