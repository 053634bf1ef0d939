/*
 * Checks the layout and behaviour of the 40 inventory slots: which panel holds them, when they
 * appear, how a tap moves the selection frame, and how the toggle button opens and closes the long
 * inventory. The fixture loads the scene, verifies the objects the tests index into, and runs past
 * the countdown before a test body starts. One test avoids the fixture because it looks at the
 * state before the countdown ends. Selection is read from globalItemSelected, which also decides
 * what the player drops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "inventory/inventory_ui.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

// d and bar point into the scene owned by h, and a fresh fixture per test keeps selection and
// panel state from leaking between tests.
class InventoryScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        h.load("Staza1");
        d = game::display::of(h.scene());
        ASSERT_NE(d, nullptr);
        // A failed ASSERT here ends SetUp and skips the test body, so indexing slots 0 to 39 is
        // safe from running past the end.
        ASSERT_EQ(d->inventoryShortButtons.size(), 40u);
        ASSERT_NE(d->invSelect, nullptr);
        ASSERT_NE(d->longInventory, nullptr);
        // The bar is found as the parent of slot 0, which works even while it is still inactive.
        bar = d->inventoryShortButtons[0]->parent();
        h.seconds(4.5);  // the countdown shows the bar
    }
    // Halves the screen rectangle: x = 100 with w = 40 gives a centre of 120.
    engine::Vec2 centreOf(const engine::GameObject& o) {
        engine::Rect r = h.engine().uiScreenRect(o);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    GameHarness h{9};
    game::display* d = nullptr;
    engine::GameObject* bar = nullptr;
};

}  // namespace

TEST_F(InventoryScreens, CountdownShowsTheBarButNotTheLongInventory) {
    EXPECT_TRUE(bar->activeInHierarchy());
    EXPECT_TRUE(h.find("joystick") != nullptr);
    EXPECT_FALSE(d->longInventory->activeSelf());
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* b = d->inventoryShortButtons[i];
        // Slots 0 to 9 sit on the bar and 10 to 39 in the long inventory; invNumber must match the
        // list position, since the tests treat both as one slot number.
        EXPECT_EQ(b->parent(), i < 10 ? bar : d->longInventory.get()) << i;
        EXPECT_EQ(b->getComponent<game::inventoryUI>()->invNumber, i);
    }
    EXPECT_EQ(d->invSelect->parent(), bar);
    EXPECT_EQ(h.find("inventoryButton")->parent(), bar);
}

TEST(InventoryScreensStart, BarAndJoystickWaitForTheCountdown) {
    GameHarness h(9);
    h.load("Staza1");
    h.frames(5);
    auto* d = game::display::of(h.scene());
    EXPECT_FALSE(d->inventoryShortButtons[0]->parent()->activeSelf());
    // find does not return the hidden joystick, so its existence is confirmed through the player's
    // joy pointer instead.
    EXPECT_EQ(h.find("joystick"), nullptr) << "hidden";
    auto* s = d->player->getComponent<game::stick>();
    ASSERT_NE(s->joy, nullptr);
    EXPECT_EQ(s->joy->gameObject().name, "joystick");
}

TEST_F(InventoryScreens, TappingASlotSelectsItAndMovesTheFrame) {
    struct Case {
        int slot;
        bool longPanel;
    };
    // The order makes the panel change twice: it opens before slot 10 and closes before slot 6.
    // The frame therefore has to move from the bar to the long inventory and back.
    for (Case c : {Case{3, false}, Case{9, false}, Case{0, false}, Case{10, true}, Case{27, true},
                   Case{39, true}, Case{6, false}}) {
        if (d->longInventory->activeSelf() != c.longPanel) {
            ASSERT_TRUE(h.tap("inventoryButton"));
        }
        std::string name = "invSlot" + std::to_string(c.slot);
        ASSERT_TRUE(h.tap(name)) << name;
        EXPECT_EQ(d->globalItemSelected, c.slot) << name;
        engine::GameObject* button = d->inventoryShortButtons[c.slot];
        EXPECT_EQ(d->invSelect->parent(), button->parent()) << name;
        EXPECT_TRUE(d->invSelect->activeInHierarchy()) << name;
        engine::Vec2 frame = centreOf(*d->invSelect), slot = centreOf(*button);
        EXPECT_NEAR(frame.x, slot.x, 0.5f) << name;
        EXPECT_NEAR(frame.y, slot.y, 0.5f) << name;
        // The frame is drawn over the slot (after it) and lets taps through to it.
        const auto& siblings = button->parent()->children();
        // Gives an object's index among its siblings; a higher index is drawn later, hence on top.
        auto order = [&](const engine::GameObject* o) {
            return std::find(siblings.begin(), siblings.end(), o) - siblings.begin();
        };
        EXPECT_GT(order(d->invSelect), order(button)) << name;
    }
}

TEST_F(InventoryScreens, SelectedSlotDecidesWhatIsDropped) {
    ASSERT_TRUE(h.tap("invSlot8"));
    auto* s = d->player->getComponent<game::stick>();
    int before = d->blocksFolder->childCount();
    s->DropItem();
    // Must stop on failure, because the next line reads the new child at index before, the old
    // count.
    ASSERT_EQ(d->blocksFolder->childCount(), before + 1);
    EXPECT_EQ(d->blocksFolder->child(before)->name, "doorItem(Clone)");
}

TEST_F(InventoryScreens, InventoryButtonTogglesTheLongInventory) {
    auto* s = d->player->getComponent<game::stick>();
    engine::GameObject& crafting = h.scene().create("craftingSelf");
    s->craftingInventorySelf = &crafting;
    ASSERT_TRUE(h.tap("inventoryButton"));
    EXPECT_TRUE(d->longInventory->activeSelf());
    EXPECT_TRUE(crafting.activeSelf()) << "opening leaves the crafting panel alone";
    ASSERT_TRUE(h.tap("invSlot15"));
    EXPECT_EQ(d->globalItemSelected, 15) << "long inventory slots take taps";
    ASSERT_TRUE(h.tap("inventoryButton"));
    EXPECT_FALSE(d->longInventory->activeSelf());
    EXPECT_FALSE(crafting.activeSelf()) << "closing closes the crafting panel too";
    // Slot 15 stays selected although the panel holding it is now closed.
    EXPECT_EQ(d->globalItemSelected, 15);
    ASSERT_TRUE(h.tap("inventoryButton"));
    EXPECT_TRUE(d->longInventory->activeSelf());
    EXPECT_FALSE(crafting.activeSelf()) << "and does not bring it back";
}
