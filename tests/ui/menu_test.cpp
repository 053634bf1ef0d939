/*
 * Runs the menu scene through GameHarness and checks what its buttons do. Stored settings and save
 * files are put in place before the scene loads, a frame or two runs, then objects are tapped by
 * name. Results are read from the stored settings, the current scene's name and the state of the
 * components. Settings outlive scene loads, so a value written in the menu can be checked after
 * the game scene has opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/ui.hpp"
#include "support/file_bytes.hpp"
#include "support/game_harness.hpp"
#include "ui/left_right_ui.hpp"
#include "ui/menu_button_ui.hpp"
#include "ui/select_menu_ui.hpp"
#include "ui/sound_toggle_ui.hpp"
#include "world/spawner_block.hpp"

using testing_support::GameHarness;

namespace {
// True when the button exists, has children and all of its direct children are active. Without the
// childCount check a button with no children would pass the loop and count as highlighted.
bool highlighted(GameHarness& h, int n) {
    auto* b = h.find("character" + std::to_string(n));
    if (!b) return false;
    for (auto* c : b->children())
        if (!c->activeSelf()) return false;
    return b->childCount() > 0;
}
// The tint of the colour preview. The lookup is not checked for null, so the menu has to be loaded
// first.
engine::Color swatch(GameHarness& h) {
    return h.find("colorSwatch")->getComponent<engine::Image>()->color;
}
}  // namespace

TEST(MainMenu, LoadGameIsDimmedAndInertWithoutASave) {
    GameHarness h;
    h.load("Menu");
    h.frames(1);
    auto* load = h.find("loadGame");
    // The dimming is the image's own alpha: 0.5 without a save, 1 with one.
    EXPECT_FLOAT_EQ(load->getComponent<engine::Image>()->color.a, 0.5f);
    EXPECT_FALSE(load->getComponent<game::menuButtonUI>()->haveLoadGame);
    ASSERT_TRUE(h.tap("loadGame"));
    h.frames(2);
    EXPECT_EQ(h.scene().name(), "Menu");
    // The key must be absent altogether, so even a stored 0 would fail here.
    EXPECT_FALSE(h.settings().hasKey("loadGame"));
}

TEST(MainMenu, LoadGameContinuesAStoredGame) {
    GameHarness h;
    // Continuing takes both the save1 marker and the world file; the marker alone is cleared as
    // stale, as the next test shows. Both are written before the menu loads.
    h.settings().setString("save1", "1");
    testing_support::writeRaw(h.dataDir() / "world.json",
                              R"({"version": 1, "seed": 5, "house": 2, "character": 1})");
    h.load("Menu");
    h.frames(1);
    EXPECT_FLOAT_EQ(h.find("loadGame")->getComponent<engine::Image>()->color.a, 1.0f);
    ASSERT_TRUE(h.tap("loadGame"));
    EXPECT_EQ(h.scene().name(), "Staza1");
    EXPECT_EQ(h.settings().getInt("loadGame", 0), 1);
}

// "loadGame" = 1 makes the game skip its terrain for the stored one. Left behind with no stored
// game to continue (a marker with its file gone, or a dangling link), it would start a world
// with no ground: the menu's check puts it back first, and PLAY gets a whole world.
TEST(MainMenu, AStaleContinueNeverStartsAnEmptyWorld) {
    // One way for the stored game to be missing; file receives the path of world.json and sets up
    // what is found there.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> file;
    };
    const Case cases[] = {
        {"no_file", [](const std::filesystem::path&) {}},
        {"a_dangling_link",
         [](const std::filesystem::path& f) {
             // The link itself exists but its target is never created, so a check has to follow
             // the link to see that there is no save.
             std::filesystem::create_symlink(f.parent_path() / "gone.json", f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        h.settings().setString("save1", "1");
        h.settings().setInt("loadGame", 1);
        c.file(h.dataDir() / "world.json");
        h.load("Menu");
        h.frames(1);
        EXPECT_FALSE(h.find("loadGame")->getComponent<engine::Button>()->interactable);
        EXPECT_EQ(h.settings().getString("save1", ""), "") << "the stale marker goes";
        EXPECT_EQ(h.settings().getInt("loadGame", 0), 0);
        ASSERT_TRUE(h.tap("play"));
        EXPECT_EQ(h.scene().name(), "Staza1") << "no question: there is nothing to replace";
        EXPECT_FALSE(h.component<game::SpawnerBlock>("SpawnerBlock")->generatedCells().empty())
            << "the world has its ground";
    }
}

TEST(MainMenu, ColoursCycleBothWays) {
    GameHarness h;
    h.load("Menu");
    h.frames(1);
    EXPECT_EQ(swatch(h), game::leftRightUI::colour(1));
    // Starting from colour 1, four taps to the right give 2, 3, 4 and then wrap to 1.
    const int rights[] = {2, 3, 4, 1};
    for (int expected : rights) {
        ASSERT_TRUE(h.tap("Right"));
        EXPECT_EQ(h.settings().getInt("stickColor", 0), expected);
        EXPECT_EQ(swatch(h), game::leftRightUI::colour(expected));
        // The left arrow holds its own col, which has to follow taps on the right one. The Left
        // taps below could not show a stale value, because the cycle has come back to 1 by then.
        EXPECT_EQ(h.find("Left")->getComponent<game::leftRightUI>()->col, expected);
    }
    ASSERT_TRUE(h.tap("Left"));
    EXPECT_EQ(h.settings().getInt("stickColor", 0), 4);
    ASSERT_TRUE(h.tap("Left"));
    EXPECT_EQ(h.settings().getInt("stickColor", 0), 3);
}

// A damaged stored colour (99, -5) must not leave the arrows dead: it reads as colour 1.
TEST(MainMenu, AStoredColourOutsideTheRangeCountsAsTheFirstColour) {
    struct Case {
        int stored;
        const char* press;
        int after;
    };
    // Each stored value is read as 1 before the step: Right gives 2, and Left wraps to 4. Plain
    // arithmetic on the stored number would give 100 for 99 and Right, or 8 for 9 and Left.
    for (Case c :
         {Case{99, "Right", 2}, Case{-5, "Right", 2}, Case{9, "Left", 4}, Case{0, "Left", 4}}) {
        GameHarness h;
        h.settings().setInt("stickColor", c.stored);
        h.load("Menu");
        h.frames(1);
        ASSERT_TRUE(h.tap(c.press));
        EXPECT_EQ(h.settings().getInt("stickColor", 0), c.after) << c.stored << " " << c.press;
    }
}

TEST(MainMenu, CharacterChoiceHighlightsAndSurvivesARestart) {
    GameHarness h;
    h.load("Menu");
    h.frames(1);
    EXPECT_TRUE(highlighted(h, 1));
    EXPECT_FALSE(highlighted(h, 2));
    ASSERT_TRUE(h.tap("character2"));
    EXPECT_FALSE(highlighted(h, 1));
    EXPECT_TRUE(highlighted(h, 2));
    EXPECT_FALSE(highlighted(h, 3));
    EXPECT_EQ(h.settings().getInt("globalSelected", 0), 2);
    // Moves the colour from 1 to 2, so the swatch after the restart shows that the colour was kept
    // as well as the character.
    ASSERT_TRUE(h.tap("Right"));
    h.restart();
    h.load("Menu");
    h.frames(1);
    EXPECT_TRUE(highlighted(h, 2));
    EXPECT_FALSE(highlighted(h, 1));
    EXPECT_EQ(swatch(h), game::leftRightUI::colour(2));
}

TEST(MainMenu, YesKeepsTheCharacterAndResetsTheRest) {
    GameHarness h;
    h.settings().setInt("globalSelected", 3);
    h.settings().setInt("stickColor", 4);
    h.settings().setInt("houseCompleted", 2);
    h.settings().setInt("houseCompletedMax", 5);
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(h.tap("newGameButton"));
    ASSERT_NE(h.find("newGameSure"), nullptr);
    ASSERT_TRUE(h.tap("yesButton"));
    EXPECT_EQ(h.scene().name(), "Staza1");
    EXPECT_EQ(h.settings().getInt("globalSelected", 0), 3);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(h.settings().getInt("loadGame", -1), 0);
    EXPECT_FALSE(h.settings().hasKey("stickColor"));
    EXPECT_FALSE(h.settings().hasKey("houseCompleted"));
}

TEST(MainMenu, NoClosesTheConfirmation) {
    GameHarness h;
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(h.tap("newGameButton"));
    ASSERT_TRUE(h.tap("noButton"));
    // A closed dialog is no longer found by name, so null stands for closed here and in the how-to
    // test.
    EXPECT_EQ(h.find("newGameSure"), nullptr);
    EXPECT_EQ(h.scene().name(), "Menu");
}

TEST(MainMenu, HowToPlayOpensAndCloses) {
    GameHarness h;
    h.load("Menu");
    h.frames(1);
    EXPECT_EQ(h.find("howTo"), nullptr);
    ASSERT_TRUE(h.tap("howToPlayButton"));
    ASSERT_NE(h.find("howTo"), nullptr);
    ASSERT_TRUE(h.tap("howToClose"));
    EXPECT_EQ(h.find("howTo"), nullptr);
}

TEST(MainMenu, SoundSwitchWritesTheSetting) {
    GameHarness h;
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(h.tap("soundToggle"));
    // With nothing stored the sound counts as on, so the first tap writes 0. The fallback of -1
    // keeps a missing key from passing for either state.
    EXPECT_EQ(h.settings().getInt("globalSound", -1), 0);
    ASSERT_TRUE(h.tap("soundToggle"));
    EXPECT_EQ(h.settings().getInt("globalSound", -1), 1);
}

TEST(MainMenu, ExitQuits) {
    GameHarness h;
    h.load("Menu");
    h.frames(1);
    ASSERT_TRUE(h.tap("exitButton"));
    // Quitting shows up as a flag on the platform, which the test can read after the tap.
    EXPECT_TRUE(h.engine().platform.quitRequested);
}

// The builder choice is drawn solid: the menu's backdrop (bushes, grass) never shows through it.
TEST(MainMenu, TheBuilderPanelIsOpaque) {
    GameHarness h;
    h.load("Menu");
    h.frames(2);
    auto* img = h.component<engine::Image>("characterChoice");
    ASSERT_NE(img, nullptr);
    // Opacity needs two things: a tint with full alpha, and sprite pixels that are opaque
    // themselves, which the loop below counts.
    EXPECT_FLOAT_EQ(img->color.a, 1.0f);
    const engine::SpriteAtlas& atlas = testing_support::sharedAtlas();
    const engine::SpriteRegion* r = atlas.region(img->sprite);
    ASSERT_NE(r, nullptr);
    // Everything but the rounded corners' few pixels.
    constexpr int kCorner = 3;
    int seeThrough = 0;
    for (int y = 0; y < r->h; ++y)
        for (int x = 0; x < r->w; ++x) {
            // Both coordinates must lie within kCorner of an edge, which leaves out a 3x3 block at
            // each corner. In a region 10 wide, x from 0 to 2 and from 7 to 9 qualifies; an edge
            // pixel at x = 5 is still checked. The top byte of a pixel is its alpha.
            bool corner =
                (x < kCorner || x >= r->w - kCorner) && (y < kCorner || y >= r->h - kCorner);
            if (!corner && (atlas.pixel(r->x + x, r->y + y) >> 24) != 0xFF) ++seeThrough;
        }
    EXPECT_EQ(seeThrough, 0);
}
