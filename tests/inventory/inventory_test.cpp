/*
 * Checks the inventory record first on its own and then inside a loaded scene, where the `stick`
 * component writes the slots and the display holds the buttons that mirror them. The scene tests
 * share one fixture, which loads "Staza1" and looks up the display, the player and its stick. They
 * act through calls on the stick or direct writes to its inventory, then compare the record's
 * arrays with the button's icon and count text. Sounds and dropped objects pile up in shared
 * lists, so the tests take a count beforehand and look at the difference.
 */
#include "hub/inventory.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/state_dump.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

// One expected row. `number` is the item index: it is compared with `itemIndex` and also
// subscripts the display's `items` when the icon is looked up.
struct Slot {
    int slot;
    const char* name;
    int number;
};

// The starting inventory, slot by slot.
const Slot kStart[] = {
    {0, "grass", 0},
    {1, "leaves", 2},
    {2, "wood", 3},
    {3, "stone", 6},
    {4, "lava", 7},
    {5, "water", 8},
    {6, "sand", 14},
    {7, "wood2", 16},
    {8, "door", 17},
    {9, "merdevine", 21},
    {10, "stepenice", 22},
    {11, "bookshelf", 23},
    {12, "noteblock", 28},
    {13, "gold", 31},
    {14, "bedrock", 32},
    {15, "diamond", 33},
    {16, "iron", 34},
    {17, "ironBlock", 35},
    {18, "diamondBlock", 36},
    {19, "goldBlock", 37},
    {20, "coal", 38},
    {21, "fence", 39},
    {22, "stoneFence", 42},
    {23, "sandBlock", 45},
    {24, "seno", 46},
    {25, "ironBar", 47},
    {26, "ice", 50},
    {27, "leaves2", 52},
    {28, "stoneBlock", 56},
    {29, "trapdoor", 57},
    {30, "wool", 63},
    {31, "stoneBlock2", 64},
    {32, "door", 17},
    {33, "glassBlue", 65},
    {34, "stepeniceStone", 66},
    {35, "woolGray", 67},
    {36, "stepeniceWhite", 68},
    {37, "stepeniceBlack", 69},
    {38, "door2", 70},
    {39, "woolOrange", 71},
};

// Loads the scene afresh for each test and offers readers for a slot's button, an item's sprite,
// the dropped objects and the sound log.
class InventoryScene : public ::testing::Test {
  protected:
    // The scene has to be loaded before the pointers are taken, since each one is reached from the
    // one before: scene, display, player, stick.
    void SetUp() override {
        h.load("Staza1");
        d = game::display::of(h.scene());
        player = d->player;
        s = player->getComponent<game::stick>();
        // A fatal failure in SetUp keeps gtest from running the test body, so the bodies use `s`
        // without checking it.
        ASSERT_NE(s, nullptr);
    }
    // Returns the live record by reference. A test that needs the state from before a call copies
    // it into a `game::Inventory` by value; holding the reference would compare the record with
    // itself.
    const game::Inventory& inv() const { return s->inventory; }
    // Relies on the order of the button's children: child 0 carries the icon image and child 1 the
    // count text.
    engine::SpriteId iconOf(int slot) const {
        return d->inventoryShortButtons[slot]->child(0)->getComponent<engine::Image>()->sprite;
    }
    // The count is read as the text on the button, hence comparisons with strings such as "1" and
    // "7".
    std::string countOf(int slot) const {
        return d->inventoryShortButtons[slot]->child(1)->getComponent<engine::Text>()->text;
    }
    // Takes an item number, not a slot: wood sits in slot 2 but has number 3, so its icon is the
    // sprite of `items[3]`.
    engine::SpriteId itemSprite(int number) const {
        return d->items[number]->getComponent<engine::SpriteRenderer>()->sprite;
    }
    int dropped() const { return d->blocksFolder->childCount(); }
    // Counts the clip's entries in the audio log that came from the stick. The log covers the
    // whole run, so callers subtract an earlier count.
    std::size_t soundsOf(int clip) {
        std::size_t n = 0;
        for (const auto& r : h.engine().audio.played)
            if (r.clipIndex == clip && r.source == "stick") ++n;
        return n;
    }

    GameHarness h{5};
    game::display* d = nullptr;
    engine::GameObject* player = nullptr;
    game::stick* s = nullptr;
};

using InventoryModel = InventoryScene;

}  // namespace

TEST(InventoryRecord, FreshRecordIsEmpty) {
    game::Inventory fresh;
    for (int i = 0; i < game::Inventory::kSlots; ++i) {
        EXPECT_TRUE(fresh.itemName[i].empty());
        EXPECT_EQ(fresh.itemValue[i], 0);
        // Zero is also the index of grass in the starting table, so a zero index alone does not
        // mark a slot as empty.
        EXPECT_EQ(fresh.itemIndex[i], 0);
        EXPECT_FALSE(fresh.occupied(i));
    }
}

TEST(InventoryRecord, ToStringNamesTheTypeAndLogsThirtyNineSlots) {
    game::Inventory inv;
    inv.itemName[0] = "grass";
    inv.itemValue[0] = 1;
    inv.itemIndex[0] = 0;
    inv.itemName[38] = "door2";
    inv.itemIndex[38] = 70;
    inv.itemName[39] = "woolOrange";
    inv.itemIndex[39] = 71;
    // ToString writes its listing to stderr, so the capture has to be open before the call and is
    // read straight after it.
    testing::internal::CaptureStderr();
    std::string text = inv.ToString();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(text, "Inventory");
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u * 39u);
    EXPECT_EQ(lines[0], "grass");
    EXPECT_EQ(lines[38], "door2");
    EXPECT_EQ(lines[39], "1");
    EXPECT_EQ(lines[39 + 38], "0");
    EXPECT_EQ(lines[78 + 38], "70");
    EXPECT_EQ(log.find("woolOrange"), std::string::npos) << "slot 39 is left out";
}

TEST_F(InventoryModel, StartsWithTheFortyBuildingSlots) {
    // Fatal on purpose: the loop below subscripts this vector up to slot 39.
    ASSERT_EQ(d->inventoryShortButtons.size(), 40u);
    for (const Slot& e : kStart) {
        EXPECT_EQ(inv().itemName[e.slot], e.name) << e.slot;
        EXPECT_EQ(inv().itemIndex[e.slot], e.number) << e.slot;
        EXPECT_EQ(inv().itemValue[e.slot], 1) << e.slot;
        EXPECT_EQ(d->inventoryShortButtons[e.slot]->name, "invSlot" + std::to_string(e.slot));
        EXPECT_EQ(iconOf(e.slot), itemSprite(e.number)) << e.slot;
        // Without this, the comparison above would also pass if the button and the item both had
        // no sprite.
        EXPECT_NE(iconOf(e.slot), engine::kNoSprite) << e.slot;
        EXPECT_EQ(countOf(e.slot), "1") << e.slot;
    }
    EXPECT_EQ(inv().itemName[8], inv().itemName[32]);
    EXPECT_EQ(iconOf(8), iconOf(32)) << "both doors";
}

TEST_F(InventoryModel, OneSlotWriteRefreshesItsButton) {
    // The arguments are name, item index, count and slot: slot 12 now holds seven of item 72.
    s->AddBlockOneInventory("apple", 72, 7, 12);
    EXPECT_EQ(inv().itemName[12], "apple");
    EXPECT_EQ(inv().itemIndex[12], 72);
    EXPECT_EQ(inv().itemValue[12], 7);
    EXPECT_EQ(iconOf(12), itemSprite(72));
    EXPECT_EQ(countOf(12), "7");
    EXPECT_EQ(countOf(11), "1") << "neighbours untouched";
}

TEST_F(InventoryModel, PickupsChangeNothingAndAlwaysSound) {
    struct Case {
        int soundSetting;
    };
    // Runs once with the global sound on and once with it off; the same fifty sounds are expected
    // both times.
    for (Case c : {Case{1}, Case{0}}) {
        d->globalSound = c.soundSetting == 1;
        game::Inventory before = inv();
        std::size_t heard = soundsOf(12);
        // Wood is already held in slot 2, so each call reports success and leaves the arrays
        // alone. The third argument asks for the pickup sound.
        for (int i = 0; i < 50; ++i) EXPECT_TRUE(s->inputItemInInventory("wood", 3, true));
        EXPECT_EQ(soundsOf(12), heard + 50) << "sound setting " << c.soundSetting;
        EXPECT_EQ(s->aSource[1]->clip, d->soundClips[12]) << "on the effects source";
        EXPECT_EQ(inv().itemName, before.itemName);
        EXPECT_EQ(inv().itemValue, before.itemValue);
        EXPECT_EQ(inv().itemIndex, before.itemIndex);
    }
}

TEST_F(InventoryModel, QuietPickupsRemovesAndHeldAddsChangeNothing) {
    game::Inventory before = inv();
    // The size of the whole log, so a sound of any clip from any source would fail the test.
    std::size_t sounds = h.engine().audio.played.size();
    EXPECT_TRUE(s->inputItemInInventory("stone", 6, false));
    EXPECT_TRUE(s->inputItemInInventory("stone", 6)) << "stone is held already";
    s->minusItemInInventory("wood", 4);
    s->minusItemInInventory();
    // The names of slots 3 and 7 are checked below: had the two been exchanged, slot 3 would read
    // "wood2" instead of "stone".
    s->inventory.changeItem(3, 7);
    EXPECT_EQ(h.engine().audio.played.size(), sounds);
    EXPECT_EQ(inv().itemName, before.itemName);
    EXPECT_EQ(inv().itemValue, before.itemValue);
    EXPECT_EQ(inv().itemIndex, before.itemIndex);
    EXPECT_EQ(inv().itemName[3], "stone");
    EXPECT_EQ(inv().itemName[7], "wood2");
    EXPECT_EQ(countOf(3), "1");
}

TEST_F(InventoryModel, TheCraftingAddTakesTheFirstEmptySlotOnce) {
    h.frames(2);  // the starting contents are in
    struct Case {
        const char* name;
        int number;
        std::vector<int> empties;  // slots emptied first
        bool given;
        int slot;  // where the kind is afterwards; -1: nowhere
    };
    const Case cases[] = {
        {"bed", 27, {12, 5, 30}, true, 5},  // the lowest empty slot, not the first emptied
        {"torch", 9, {39}, true, 39},
        {"wood", 3, {0}, true, 2},   // held in slot 2: slot 0 stays empty
        {"door", 17, {}, true, 8},   // held twice: the first is found
        {"bed", 27, {}, false, -1},  // no room
    };
    const game::Inventory fresh = inv();
    for (const Case& c : cases) {
        // Restores all forty slots before each case. Otherwise the bed added to slot 5 by the
        // first case would still be found by the last one, which expects no room.
        for (int slot = 0; slot < game::Inventory::kSlots; ++slot)
            s->AddBlockOneInventory(fresh.itemName[slot], fresh.itemIndex[slot], 1, slot);
        for (int slot : c.empties) s->AddBlockOneInventory("", 0, 0, slot);
        const game::Inventory before = inv();
        std::size_t sounds = h.engine().audio.played.size();
        EXPECT_EQ(s->inputItemInInventory(c.name, c.number), c.given) << c.name;
        EXPECT_EQ(h.engine().audio.played.size(), sounds) << c.name << ": the add is quiet";
        for (int slot = 0; slot < game::Inventory::kSlots; ++slot) {
            // True for the one slot that should receive the item. For wood, slot 2 already has the
            // name, so no slot qualifies and all forty are held to their earlier contents,
            // including the emptied slot 0.
            bool takes = c.given && slot == c.slot && before.itemName[slot] != c.name;
            if (takes) {
                EXPECT_EQ(inv().itemName[slot], c.name);
                EXPECT_EQ(inv().itemIndex[slot], c.number);
                EXPECT_EQ(inv().itemValue[slot], 1);
                EXPECT_EQ(iconOf(slot), itemSprite(c.number)) << c.name;
                EXPECT_EQ(countOf(slot), "1") << c.name;
            } else {
                EXPECT_EQ(inv().itemName[slot], before.itemName[slot]) << c.name << " " << slot;
                EXPECT_EQ(inv().itemValue[slot], before.itemValue[slot]) << c.name << " " << slot;
            }
        }
        // A second add of the same kind finds it and changes nothing more.
        if (c.given) {
            const game::Inventory once = inv();
            EXPECT_TRUE(s->inputItemInInventory(c.name, c.number)) << c.name;
            EXPECT_EQ(inv().itemName, once.itemName) << c.name;
        }
    }
}

TEST_F(InventoryModel, DropThrowsTheSelectedItemInFront) {
    struct Case {
        float scaleX;
        float side;
    };
    // The sign of the player's x scale picks the side: 0.55 throws to x = 2 + 1 = 3 at speed 5,
    // -0.55 to x = 1 at speed -5. A scale of exactly 0 counts as facing left.
    for (Case c : {Case{0.55f, 1}, Case{-0.55f, -1}, Case{0.0f, -1}}) {
        player->setPosition(engine::Vec3{2.0f, 12.0f, 0});
        player->setLocalScale({c.scaleX, 0.55f});
        d->globalItemSelected = 2;  // wood
        int before = dropped();
        s->DropItem();
        ASSERT_EQ(dropped(), before + 1) << c.scaleX;
        // The new copy is appended to the folder, so its child index equals the count taken before
        // the drop.
        engine::GameObject* copy = d->blocksFolder->child(before);
        EXPECT_EQ(copy->name, "woodItem(Clone)") << c.scaleX;
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_FLOAT_EQ(copy->position().x, 2.0f + c.side) << c.scaleX;
        EXPECT_FLOAT_EQ(copy->position().y, 12.0f) << c.scaleX;
        auto* rb = copy->getComponent<engine::RigidBody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FLOAT_EQ(rb->velocity().x, 5.0f * c.side) << c.scaleX;
        EXPECT_FLOAT_EQ(rb->velocity().y, -10.0f) << c.scaleX;
        EXPECT_EQ(inv().itemValue[2], 1) << "the slot keeps its count";
        EXPECT_EQ(inv().itemName[2], "wood");
    }
}

TEST_F(InventoryModel, DropsWithoutLimit) {
    d->globalItemSelected = 32;
    int before = dropped();
    // Slot 32 has a count of 1, yet five drops give five copies; the last is child `before + 4`.
    for (int i = 0; i < 5; ++i) s->DropItem();
    EXPECT_EQ(dropped(), before + 5);
    EXPECT_EQ(d->blocksFolder->child(before + 4)->name, "doorItem(Clone)");
    EXPECT_EQ(inv().itemValue[32], 1);
}

TEST_F(InventoryModel, EmptySelectedSlotDropsNothing) {
    // Written straight into the record, without going through the stick, so the buttons are not
    // involved. All three arrays are cleared for the slot.
    s->inventory.itemName[5].clear();  // as a drag that moved its content away leaves it
    s->inventory.itemValue[5] = 0;
    s->inventory.itemIndex[5] = 0;
    d->globalItemSelected = 5;
    int before = dropped();
    s->DropItem();
    EXPECT_EQ(dropped(), before);
}

TEST_F(InventoryModel, StateDumpShowsTheInventoryArrays) {
    nlohmann::json dump = app::dumpState(h.engine());
    // This local hides the fixture's `inv()`; from here on the name means the dumped JSON, not the
    // live record.
    const auto& inv = dump["player"]["inventory"];
    ASSERT_TRUE(inv.is_object());
    ASSERT_EQ(inv["itemName"].size(), 40u);
    EXPECT_EQ(inv["itemName"][8], "door");
    EXPECT_EQ(inv["itemName"][32], "door");
    EXPECT_EQ(inv["itemIndex"][39], 71);
    EXPECT_EQ(inv["itemValue"][0], 1);
    EXPECT_EQ(dump["player"]["stick"]["colGround"].is_boolean(), true);
}
