// The menu switches effects and music separately: "globalSound" stays the effects' switch and
// "globalMusic" the background tune's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/settings_keys.hpp"
#include "engine/audio.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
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

// A pixel of the atlas (alpha, red, green, blue from the top byte down) that reads as red.
bool isRed(std::uint32_t p) {
    return ((p >> 24) & 0xFF) > 128 && ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 120;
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

// Off, each switch shows its icon crossed out; on, plain. The music's cross is the sound's.
TEST(SoundSwitches, EachShowsACrossWhenOff) {
    struct Case {
        const char* button;
        const char* key;
        const char* on;
        const char* off;
    };
    const Case cases[] = {{"soundToggle", "globalSound", "icon:soundOn", "icon:soundOff"},
                          {"musicToggle", "globalMusic", "icon:musicOn", "icon:musicOff"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameHarness h;
        h.load("Menu");
        h.frames(2);
        auto icon = [&] {
            auto* img = h.component<engine::Image>(std::string(c.button) + "Icon");
            return img ? img->sprite : engine::kNoSprite;
        };
        ASSERT_NE(h.engine().sprite(c.off), engine::kNoSprite);
        EXPECT_EQ(icon(), h.engine().sprite(c.on));
        ASSERT_TRUE(h.tap(c.button));
        EXPECT_EQ(icon(), h.engine().sprite(c.off));
        // The stored choice shows again on the next visit to the menu.
        h.load("Menu");
        h.frames(2);
        EXPECT_EQ(icon(), h.engine().sprite(c.off));
        ASSERT_TRUE(h.tap(c.button));
        EXPECT_EQ(icon(), h.engine().sprite(c.on));
        EXPECT_EQ(h.settings().getInt(c.key, -1), 1);
    }
    // A red cross on the right of each off icon, none on the on icons.
    const engine::SpriteAtlas& atlas = testing_support::sharedAtlas();
    auto redOnTheRight = [&](const char* name) {
        const auto* r = atlas.region(atlas.find(name));
        int red = 0;
        for (int y = 0; r && y < r->h; ++y)
            for (int x = r->w / 2; x < r->w; ++x) red += isRed(atlas.pixel(r->x + x, r->y + y));
        return red;
    };
    for (const Case& c : cases) {
        EXPECT_GE(redOnTheRight(c.off), 12) << c.off;
        EXPECT_EQ(redOnTheRight(c.on), 0) << c.on;
    }
}
