// Dialogs take every tap outside their panel, Escape (Back on Android) closes the topmost panel
// and otherwise pauses, and the end screens lead back to the menu.
#include <gtest/gtest.h>

#include "base/settings_keys.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "inventory/craft_screen.hpp"
#include "support/game_harness.hpp"

using engine::Key;
using testing_support::GameHarness;

namespace {

bool showing(GameHarness& h, const std::string& name) {
    auto* o = h.find(name);
    return o && o->activeInHierarchy();
}

struct Playing {
    GameHarness h;
    game::display* d;
    Playing() {
        h.load("Staza1");
        h.seconds(4.5);  // past the countdown
        d = game::display::of(h.scene());
    }
};

}  // namespace

TEST(Dialogs, TheNewGameConfirmationTakesEveryTapOutsideIt) {
    GameHarness h;
    h.load("Menu");
    h.frames(2);
    const int colour = h.settings().getInt(game::keys::stickColor, 1);
    const int sound = h.settings().getInt(game::keys::globalSound, 1);
    ASSERT_TRUE(h.tap("newGameButton"));
    ASSERT_TRUE(showing(h, "newGameSure"));
    // What lies under the dialog does nothing: the colour arrows, the sound switch, the
    // builders, the menu's own buttons.
    for (const char* under : {"Left", "Right", "soundToggle", "character2", "play", "exitButton"})
        ASSERT_TRUE(h.tap(under)) << under;
    EXPECT_EQ(h.settings().getInt(game::keys::stickColor, 1), colour);
    EXPECT_EQ(h.settings().getInt(game::keys::globalSound, 1), sound);
    EXPECT_EQ(h.settings().getInt(game::keys::globalSelected, 1), 1);
    EXPECT_EQ(h.scene().name(), "Menu");
    EXPECT_FALSE(h.engine().platform.quitRequested);
    EXPECT_TRUE(showing(h, "newGameSure"));
    // Its own buttons still work: No closes it, shade and all.
    ASSERT_TRUE(h.tap("noButton"));
    EXPECT_FALSE(showing(h, "newGameSure"));
    ASSERT_TRUE(h.tap("Right"));
    EXPECT_NE(h.settings().getInt(game::keys::stickColor, 1), colour);
}

TEST(Dialogs, EscapeClosesTheMenusTopmostPanel) {
    GameHarness h;
    h.load("Menu");
    h.frames(2);
    for (const char* open : {"newGameButton", "howToPlayButton"}) {
        ASSERT_TRUE(h.tap(open));
        const char* panel = std::string(open) == "newGameButton" ? "newGameSure" : "howTo";
        ASSERT_TRUE(showing(h, panel)) << panel;
        h.key(Key::Escape);
        EXPECT_FALSE(showing(h, panel)) << panel;
        EXPECT_EQ(h.scene().name(), "Menu");
    }
    // With nothing open, Escape leaves the menu as it is.
    h.key(Key::Escape);
    EXPECT_EQ(h.scene().name(), "Menu");
    EXPECT_FALSE(h.engine().platform.quitRequested);
}

TEST(Dialogs, EscapeClosesAnOpenCraftingPanelBeforeItPauses) {
    Playing p;
    auto* craft = p.h.component<game::craftScreen>("HUD");
    ASSERT_NE(craft, nullptr);
    craft->onClickCraft();
    p.h.frames(1);
    ASSERT_TRUE(craft->isOpen());
    p.h.key(Key::Escape);
    EXPECT_FALSE(craft->isOpen());
    EXPECT_FLOAT_EQ(p.h.engine().time.timeScale, 1.0f);
    EXPECT_FALSE(p.d->pauseUI->activeSelf());
    // Nothing open: Escape pauses, and again continues.
    p.h.key(Key::Escape);
    EXPECT_FLOAT_EQ(p.h.engine().time.timeScale, 0.0f);
    EXPECT_TRUE(p.d->pauseUI->activeSelf());
    p.h.key(Key::Escape);
    EXPECT_FLOAT_EQ(p.h.engine().time.timeScale, 1.0f);
    EXPECT_FALSE(p.d->pauseUI->activeSelf());
}

TEST(Dialogs, ThePauseShadeTakesTapsMeantForTheGame) {
    Playing p;
    auto* camera = p.h.scene().mainCamera()->getComponent<engine::Camera>();
    const float size = camera->orthographicSize;
    ASSERT_TRUE(p.h.tap("pauseButton"));
    // The zoom buttons lie under the shade.
    ASSERT_TRUE(p.h.tap("zoomInButton"));
    ASSERT_TRUE(p.h.tap("zoomOutButton"));
    p.h.frames(30);
    EXPECT_FLOAT_EQ(camera->orthographicSize, size);
    EXPECT_TRUE(p.d->pauseUI->activeSelf());
}

TEST(Dialogs, TheEndScreenHasAMenuButtonBesideNext) {
    {
        Playing p;
        p.d->CheckFinish();
        p.h.frames(2);
        const std::string screen =
            p.d->gameCompletedUI->activeSelf() ? "gameCompletedUI" : "gameEndUI";
        ASSERT_TRUE(showing(p.h, screen));
        ASSERT_TRUE(showing(p.h, screen + "MenuButton"));
        ASSERT_TRUE(p.h.tap(screen + "MenuButton"));
        p.h.frames(2);
        EXPECT_EQ(p.h.scene().name(), "Menu");
        EXPECT_FLOAT_EQ(p.h.engine().time.timeScale, 1.0f);
    }
}
