/*
 * Checks what a scene holds right after loading and the small rules around it: the player's place
 * and character, the sound switch, the menu's labels and play button, the ad timer and the wiping
 * of the settings. Most tests load a scene in a fresh harness and read the result from its display
 * object. Stored settings have to be written before the load, since that is when they take effect.
 */
#include <gtest/gtest.h>

#include "base/settings_keys.hpp"
#include "control/zoom_button.hpp"
#include "engine/render.hpp"
#include "hub/camera_follow.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

// No frame is run before the checks, so these are the values of the start step itself, with the
// countdown still at its full 170.
TEST(GameStart, PlayerStartsTwoCellsAboveTheSurface) {
    GameHarness h;
    h.load("Staza1");
    auto* d = game::display::of(h.scene());
    ASSERT_NE(d->player, nullptr);
    EXPECT_TRUE(d->player->activeSelf());
    EXPECT_EQ(d->player, d->characters[0]);  // first launch: character 1
    EXPECT_FLOAT_EQ(d->player->position().y, 6.4f);
    EXPECT_FLOAT_EQ(d->player->position().z, 0.0f);
    EXPECT_EQ(d->globalItemSelected, 0);
    EXPECT_EQ(d->timerCount, 170);
    EXPECT_EQ(d->dayCount, 1);
    EXPECT_TRUE(d->globalSound);
    auto* follow = h.scene().mainCamera()->getComponent<game::cameraFollow>();
    EXPECT_EQ(follow->player, d->player);
}

// With loadGame set there is no generated surface to stand on, so the height counts from row 0:
// two cells of 1.6 make 3.2.
TEST(GameStart, LoadedGameStartsOnRowTwoWithNoTerrain) {
    GameHarness h;
    h.settings().setInt("loadGame", 1);
    h.load("Staza1");
    auto* d = game::display::of(h.scene());
    EXPECT_FLOAT_EQ(d->player->position().y, 3.2f);
}

// The stored choice counts from 1 and the array from 0. Values outside 1 to 3 fall back to the
// first character, and the two that aren't chosen must be inactive.
TEST(GameStart, StoredCharacterChoice) {
    struct Case {
        int stored;
        int expectedIndex;
    };
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{7, 0}, Case{0, 0}}) {
        GameHarness h;
        h.settings().setInt("globalSelected", c.stored);
        h.load("Staza1");
        auto* d = game::display::of(h.scene());
        EXPECT_EQ(d->player, d->characters[c.expectedIndex]) << c.stored;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(d->characters[i]->activeSelf(), i == c.expectedIndex) << c.stored;
    }
}

// Any stored value but 1 means silence, even 2; with nothing stored, effects are on, as the first
// test shows.
TEST(GameStart, OnlySoundSettingOneTurnsEffectsOn) {
    for (auto [stored, on] : {std::pair{0, false}, {1, true}, {2, false}}) {
        GameHarness h;
        h.settings().setInt("globalSound", stored);
        h.load("Staza1");
        auto* d = game::display::of(h.scene());
        EXPECT_EQ(d->globalSound, on) << stored;
        // Compared by growth, so sounds played during loading don't matter.
        std::size_t before = h.engine().audio.played.size();
        d->playSound(2);
        EXPECT_EQ(h.engine().audio.played.size(), before + (on ? 1 : 0)) << stored;
    }
}

// Both effects go through the first audio source, so the second call leaves only its own clip
// there.
TEST(GameStart, PlaySoundReplacesTheClipOnTheEffectsPlayer) {
    GameHarness h;
    h.load("Staza1");
    auto* d = game::display::of(h.scene());
    d->playSound(2);
    d->playSound(3);
    ASSERT_GE(d->aSource.size(), 2u);
    EXPECT_EQ(d->aSource[0]->clip, d->soundClips[3]);
    EXPECT_EQ(h.engine().audio.played.back().clipIndex, 3);
    EXPECT_EQ(h.engine().audio.played.back().source, "Main Camera");
}

// The first case stores nothing: both numbers then read as 0.
TEST(Menu, HouseCounter) {
    struct Case {
        int done, scored;
        bool store;
        const char* label;
    };
    for (Case c :
         {Case{0, 0, false, "0/0"}, Case{3, 7, true, "3/7"}, Case{12, 40, true, "12/40"}}) {
        GameHarness h;
        if (c.store) {
            h.settings().setInt("houseCompleted", c.done);
            h.settings().setInt("houseCompletedMax", c.scored);
        }
        h.load("Menu");
        auto* d = game::display::of(h.scene());
        ASSERT_NE(d->averageHouseText, nullptr);
        EXPECT_EQ(d->averageHouseText->text, c.label);
    }
}

// globalGame is filled in by platform while the menu loads, and stays empty on desktop.
TEST(Menu, StorePageOnlyOnPhones) {
    for (auto [platform, expectEmpty] :
         {std::pair{"android", false}, {"ios", false}, {"desktop", true}}) {
        GameHarness h(1, platform);
        h.load("Menu");
        auto* d = game::display::of(h.scene());
        EXPECT_EQ(d->globalGame.empty(), expectEmpty) << platform;
    }
}

TEST(Menu, PlayButtonOpensTheGameScene) {
    GameHarness h;
    h.load("Menu");
    ASSERT_TRUE(h.tap("play"));
    EXPECT_EQ(h.scene().name(), "Staza1");
    EXPECT_EQ(h.scene().index(), 1);
}

// Checked just before and just after the limit, at 49.9 and 50.1 seconds. Becoming ready sets the
// timer back to 0.
TEST(AdTimer, ReadyFiftySecondsAfterTheLastAd) {
    GameHarness h;
    h.load("Staza1");
    auto* d = game::display::of(h.scene());
    h.seconds(49.9);
    EXPECT_FALSE(d->adReady);
    h.seconds(0.2);
    EXPECT_TRUE(d->adReady);
    EXPECT_FLOAT_EQ(d->adTimer, 0.0f);
    h.seconds(10);
    EXPECT_FLOAT_EQ(d->adTimer, 0.0f);  // does not run while an ad is pending
}

// The character is carried over the wipe; everything else goes.
TEST(Settings, WipeKeepsOnlyTheCharacter) {
    engine::Settings s;
    s.setInt("globalSelected", 3);
    s.setInt("houseCompleted", 5);
    s.setString("save1", "x");
    game::wipeSettings(s);
    EXPECT_EQ(s.values().size(), 1u);
    EXPECT_EQ(s.getInt("globalSelected", 0), 3);
    engine::Settings empty;
    game::wipeSettings(empty);
    // The fallback passed here is 0, so reading 1 proves that the wipe wrote the first character
    // even into an empty store.
    EXPECT_EQ(empty.getInt("globalSelected", 0), 1);
}
