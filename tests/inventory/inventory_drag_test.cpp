/*
 * Drives the inventory through simulated presses, drags and taps, then checks slot contents,
 * icons, the selection, the moving-item marker and recorded ad calls. Each test builds its own
 * Screens, which loads the scene and runs it until the slots can be touched. Chest tests depend on
 * order: a chest is put in reach, the inventory button is tapped, and one more frame runs before
 * the chest panel can be found. Ad tests start on "android" and set both the loaded state and
 * adReady before tapping.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/admob.hpp"
#include "base/catalogue.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "inventory/chest.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

// d and s point into the scene held by h, so they are valid only while this object lives. h is
// declared first because the constructor body fills both pointers from it.
struct Screens {
    GameHarness h;
    game::display* d;
    game::stick* s;
    explicit Screens(const std::string& platform = "desktop") : h(1, platform) {
        h.load("Staza1");
        // Slots stay hidden until the start countdown ends, so a shorter run would leave the taps
        // below without a target.
        h.seconds(4.3);
        d = game::display::of(h.scene());
        s = d->player->getComponent<game::stick>();
    }
    // Relies on the child order of a slot button: child 0 carries the picture and child 1 the
    // count text. Reordering them breaks both readers.
    engine::SpriteId icon(const std::string& button) {
        return h.find(button)->child(0)->getComponent<engine::Image>()->sprite;
    }
    std::string count(const std::string& button) {
        return h.find(button)->child(1)->getComponent<engine::Text>()->text;
    }
    // Reads the expected sprite from the item object itself, so icon checks hold no hard-coded
    // sprite ids.
    engine::SpriteId itemIcon(int kind) {
        return d->items[static_cast<std::size_t>(kind)]
            ->getComponent<engine::SpriteRenderer>()
            ->sprite;
    }
    // A chest placed beside the player and in its reach.
    game::chest* chestInReach() {
        auto& c =
            h.scene().instantiate(*d->blocks[game::kind::chest], {30, 30, 0}, d->blocksFolder);
        c.setActive(true);
        h.frames(1);
        // Setting chestCol by hand is what puts the chest in reach for the screens; clearing it
        // later takes the chest away again.
        s->chestCol = &c;
        return c.getComponent<game::chest>();
    }
    // Counts only requests that really displayed an ad; one recorded with another result adds
    // nothing.
    int shows() {
        const auto& calls = h.ads().calls();
        return static_cast<int>(
            std::count_if(calls.begin(), calls.end(), [](const game::AdCall& c) {
                return c.call == "showInterstitial" && c.result == "shown";
            }));
    }
};

}  // namespace

TEST(InventoryDrag, TapSelectsAndTheMarkerShowsOnlyWhilePressed) {
    Screens w;
    ASSERT_TRUE(w.h.press("invSlot3"));
    EXPECT_TRUE(w.d->movObjectIndicator->activeSelf());
    EXPECT_EQ(w.d->movObjectIndex, 3);
    w.h.release();
    EXPECT_FALSE(w.d->movObjectIndicator->activeSelf());
    // Pressing alone only records slot 3 as the drag source; the selection is checked after the
    // release on that same slot.
    EXPECT_EQ(w.d->globalItemSelected, 3);
    EXPECT_EQ(w.s->inventory.itemName[3], "stone");  // nothing moved
}

TEST(InventoryDrag, DraggingSwapsAndTheSelectionStaysOnItsSlot) {
    Screens w;
    // Selects slot 2 first, so the check after the drag can tell a selection tied to the slot from
    // one that follows the wood to slot 3.
    ASSERT_TRUE(w.h.tap("invSlot2"));
    ASSERT_TRUE(w.h.drag("invSlot2", "invSlot3"));
    auto& inv = w.s->inventory;
    EXPECT_EQ(inv.itemName[2], "stone");
    EXPECT_EQ(inv.itemName[3], "wood");
    EXPECT_EQ(inv.itemIndex[2], game::kind::stone);
    EXPECT_EQ(inv.itemValue[2], 1);
    EXPECT_EQ(inv.itemValue[3], 1);
    EXPECT_EQ(w.icon("invSlot2"), w.itemIcon(game::kind::stone));
    EXPECT_EQ(w.icon("invSlot3"), w.itemIcon(game::kind::wood));
    EXPECT_EQ(w.d->globalItemSelected, 2);
    // A completed move resets the pending source to -1, unlike a release that moves nothing.
    EXPECT_EQ(w.d->movObjectIndex, -1);
}

TEST(InventoryDrag, IntoAnEmptyChestSlotEmptiesTheSource) {
    Screens w;
    game::chest* box = w.chestInReach();
    ASSERT_TRUE(w.h.tap("inventoryButton"));
    w.h.frames(1);
    ASSERT_NE(w.h.find("chestPanel"), nullptr)
        << "shown with the long inventory while a chest is near";
    ASSERT_TRUE(w.h.drag("invSlot0", "chestSlot4"));
    auto& inv = w.s->inventory;
    EXPECT_TRUE(inv.itemName[0].empty());
    EXPECT_EQ(inv.itemValue[0], 0);
    // An emptied slot shows the blank sprite and no text, rather than a count of 0.
    EXPECT_EQ(w.icon("invSlot0"), w.d->blankTrans);
    EXPECT_EQ(w.count("invSlot0"), "");
    EXPECT_EQ(box->itemName[4], "grass");
    EXPECT_EQ(box->itemValue[4], 1);
    EXPECT_EQ(w.icon("chestSlot4"), w.itemIcon(game::kind::grass));
    // And back again.
    ASSERT_TRUE(w.h.drag("chestSlot4", "invSlot0"));
    EXPECT_EQ(inv.itemName[0], "grass");
    EXPECT_TRUE(box->itemName[4].empty());
}

TEST(InventoryDrag, EmptySourcesAndMissingChestsChangeNothing) {
    Screens w;
    game::chest* box = w.chestInReach();
    ASSERT_TRUE(w.h.tap("inventoryButton"));
    w.h.frames(1);
    ASSERT_TRUE(w.h.drag("invSlot0", "chestSlot0"));  // slot 0 now empty
    // Taken after the grass went into the chest, so the two drags from empty slots are compared
    // with an inventory whose slot 0 is already empty.
    auto before = w.s->inventory.itemName;
    ASSERT_TRUE(w.h.drag("invSlot0", "invSlot5"));    // an empty inventory slot
    ASSERT_TRUE(w.h.drag("chestSlot3", "invSlot5"));  // an empty chest slot
    EXPECT_EQ(w.s->inventory.itemName, before);
    EXPECT_EQ(box->itemName[0], "grass");
    w.s->chestCol = nullptr;  // the chest out of reach: dragging from its panel does nothing
    // The panel reacts to the cleared chestCol on a frame, so one must run before it is looked up.
    w.h.frames(1);
    EXPECT_EQ(w.h.find("chestPanel"), nullptr);
}

TEST(InventoryDrag, TheToggleWithAnAdReadyShowsOneAd) {
    Screens w("android");
    w.h.ads().forceLoaded(true);
    w.d->adReady = true;
    ASSERT_TRUE(w.h.tap("inventoryButton"));
    EXPECT_TRUE(w.d->longInventory->activeSelf());
    EXPECT_TRUE(w.h.ads().bannerShowing());
    w.h.ads().closeInterstitial();
    ASSERT_TRUE(w.h.tap("inventoryButton"));
    EXPECT_FALSE(w.d->longInventory->activeSelf());
    EXPECT_FALSE(w.h.ads().bannerShowing());
    // Opening spends adReady, so closing is a second chance with nothing ready and the total stays
    // at 1.
    EXPECT_EQ(w.shows(), 1);
}

// A tap on a bar slot is enough to show an ad and clear adReady, with the long inventory still
// closed.
TEST(InventoryDrag, TappingABarSlotIsAnAdChance) {
    Screens w("android");
    w.h.ads().forceLoaded(true);
    w.d->adReady = true;
    ASSERT_TRUE(w.h.tap("invSlot1"));
    EXPECT_EQ(w.shows(), 1);
    EXPECT_FALSE(w.d->adReady);
}

TEST(InventoryDrag, ClosingAlsoClosesTheHandCraftingPanel) {
    Screens w;
    auto& crafting = w.h.scene().create("craftingSelf");
    w.s->craftingInventorySelf = &crafting;
    // The first tap opens the long inventory and the second closes it; the closing is what
    // deactivates the panel.
    ASSERT_TRUE(w.h.tap("inventoryButton"));
    ASSERT_TRUE(w.h.tap("inventoryButton"));
    EXPECT_FALSE(crafting.activeSelf());
}
