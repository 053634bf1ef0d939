// The whole loop a player goes through, by taps on the real screens.
#include <gtest/gtest.h>

#include "engine/render.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "scenes/character_look.hpp"
#include "support/house_builder.hpp"
#include "ui/left_right_ui.hpp"

using testing_support::GameHarness;
using testing_support::HouseBuilder;

// Plays one game from the menu to a finished house, starts a second and leaves it through pause,
// checking that the menu's choices last across scene changes. All steps share one harness, so each
// builds on the state left by the one before. A failed ASSERT ends the test there.
TEST(GameLoop, MenuToACompletedHouseAndBack) {
    GameHarness h(7);
    h.load("Menu");
    h.frames(2);
    ASSERT_TRUE(h.tap("character2"));
    ASSERT_TRUE(h.tap("Right"));
    ASSERT_TRUE(h.tap("Right"));
    EXPECT_EQ(h.settings().getInt("stickColor", 0), 3);
    ASSERT_TRUE(h.tap("play"));
    ASSERT_EQ(h.scene().name(), "Staza1");
    h.seconds(4.3);

    auto* d = game::display::of(h.scene());
    // The array counts from zero, so character 2 is at index 1.
    EXPECT_EQ(d->player, d->characters[1]) << "character 2 plays";
    auto* look = d->player->getComponent<engine::SpriteRenderer>();
    EXPECT_EQ(look->sprite, h.engine().sprite(game::characterSprite(2, 3, "idle")));
    HouseBuilder b(h);
    for (const auto& c : b.cells()) {
        b.build(c);
        ASSERT_TRUE(b.filled(c)) << c.column << "," << c.row;
    }
    ASSERT_TRUE(h.tap("doneButton"));
    ASSERT_TRUE(d->gameCompletedUI->activeSelf());

    // Both games run in a scene named Staza1, so the generation number is what shows a reload.
    auto generation = h.engine().sceneGeneration();
    ASSERT_TRUE(h.tap("nextButton"));
    h.frames(5);
    ASSERT_EQ(h.engine().sceneGeneration(), generation + 1) << "a fresh game";
    ASSERT_EQ(h.scene().name(), "Staza1");
    // The display is looked up again because the old pointer belongs to the previous scene.
    d = game::display::of(h.scene());
    EXPECT_EQ(d->player, d->characters[1]);
    EXPECT_FALSE(d->finished);
    h.seconds(4.3);
    ASSERT_TRUE(h.tap("pauseButton"));
    ASSERT_TRUE(h.tap("backButton"));
    ASSERT_EQ(h.scene().name(), "Menu");
    h.frames(2);
    auto* label = game::display::of(h.scene())->averageHouseText.get();
    // The second game, left unfinished, must not alter this label.
    EXPECT_EQ(label->text, "1/1");
    auto swatch = h.find("colorSwatch")->getComponent<engine::Image>()->color;
    EXPECT_EQ(swatch, game::leftRightUI::colour(3));
    EXPECT_FLOAT_EQ(h.engine().time.timeScale, 1.0f);
}
