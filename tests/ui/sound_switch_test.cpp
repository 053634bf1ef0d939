// The menu switches effects and music separately: "globalSound" stays the effects' switch and
// "globalMusic" the background tune's.
#include <gtest/gtest.h>

#include "base/settings_keys.hpp"
#include "control/display.hpp"
#include "engine/audio.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

// Whether the game scene's looping tune plays after it starts.
bool tunePlays(GameHarness& h) {
    h.load("Staza1");
    h.seconds(0.5);
    for (auto* src : h.scene().mainCamera()->getComponents<engine::AudioSource>())
        if (src->loop && src->isPlaying()) return true;
    return false;
}

}  // namespace

TEST(SoundSwitches, EachMenuSwitchWritesOnlyItsOwnKey) {
    GameHarness h;
    h.load("Menu");
    h.frames(2);
    ASSERT_TRUE(h.tap("musicToggle"));
    EXPECT_EQ(h.settings().getInt("globalMusic", -1), 0);
    EXPECT_EQ(h.settings().getInt("globalSound", 1), 1);
    ASSERT_TRUE(h.tap("soundToggle"));
    EXPECT_EQ(h.settings().getInt("globalSound", -1), 0);
    EXPECT_EQ(h.settings().getInt("globalMusic", -1), 0);
    ASSERT_TRUE(h.tap("musicToggle"));
    EXPECT_EQ(h.settings().getInt("globalMusic", -1), 1);
    EXPECT_EQ(h.settings().getInt("globalSound", -1), 0);
}

TEST(SoundSwitches, TheTuneFollowsTheMusicSwitchAndNotTheEffects) {
    struct Case {
        int sound, music;
        bool tune;
    };
    for (Case c : {Case{1, 1, true}, Case{0, 1, true}, Case{1, 0, false}, Case{0, 0, false}}) {
        GameHarness h;
        h.settings().setInt("globalSound", c.sound);
        h.settings().setInt("globalMusic", c.music);
        EXPECT_EQ(tunePlays(h), c.tune) << "sound " << c.sound << " music " << c.music;
        // The effects keep following "globalSound".
        EXPECT_EQ(game::display::of(h.scene())->globalSound, c.sound == 1);
    }
}
