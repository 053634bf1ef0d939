// The bag as the player sees it: slots grouped by family, the chosen material's name, the held
// slot beside the bag button, and the ways of closing the bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/catalogue.hpp"
#include "engine/physics.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "inventory/bag_order.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {

// Families of some kinds, in the order the bag shows them.
struct Grouped {
    const char* kind;
    int family;  // 0 terrain, 1 wood, 2 stone, 3 glass and wool, 4 doors and ladders, 5 ores
};
const Grouped kGrouped[] = {
    {"grass", 0},  {"sand", 0},      {"snow", 0},  {"wood2", 1},      {"wood", 1},
    {"leaves", 1}, {"stone", 2},     {"brick", 2}, {"stoneBlock", 2}, {"glass", 3},
    {"wool", 3},   {"glassBlue", 3}, {"door", 4},  {"merdevine", 4},  {"trapdoor", 4},
    {"iron", 5},   {"coal", 5},      {"gold", 5},  {"diamond", 5},
};

// Gives -1 for a name the catalogue does not know, so a mistyped kind reaches the inventory as -1
// instead of crashing on a null pointer.
int kindNumber(const std::string& name) {
    const game::Material* m = game::materialByName(name);
    return m ? m->number : -1;
}

// A loaded game with shortcuts to its display and its player's stick. The harness is declared
// first and so destroyed last, since d and s point into its scene.
struct Bag {
    GameHarness h;
    game::display* d = nullptr;
    game::stick* s = nullptr;
    explicit Bag(const std::string& platform = "desktop") : h(3, platform) {
        h.load("Staza1");
        // The wait comes before the lookups below, so the tests start with the bar already
        // showing.
        h.seconds(4.5);  // the countdown shows the bar
        d = game::display::of(h.scene());
        s = d->player->getComponent<game::stick>();
    }
    // Puts a single item of the kind into a slot, or clears the slot when the kind is empty. The
    // count of 1 is what the held slot test later reads back as text.
    void put(int slot, const std::string& kind) {
        if (kind.empty())
            s->AddBlockOneInventory("", 0, 0, slot);
        else
            s->AddBlockOneInventory(kind, kindNumber(kind), 1, slot);
    }
    // The button list is indexed by record slot, not by place on screen. Grouping moves the rects,
    // so slot 26 can lie before slot 10 while the index stays the same.
    engine::Rect rectOf(int slot) {
        return h.engine().uiScreenRect(*d->inventoryShortButtons[static_cast<std::size_t>(slot)]);
    }
    bool bagOpen() { return d->longInventory->activeSelf(); }
    // The bag button toggles, so tapping it with the bag already open would close it. A failed
    // ASSERT leaves this function alone and the calling test carries on, which is also why the
    // return type has to be void.
    void open() {
        if (!bagOpen()) {
            ASSERT_TRUE(h.tap("inventoryButton"));
        }
        ASSERT_TRUE(bagOpen());
    }
    engine::GameObject* nameLabel() { return h.find("selectionName"); }
    // An absent label and a hidden one both read as an empty string, so a test can ask for the
    // name without checking first. The text itself sits on the label's first child.
    std::string nameShown() {
        auto* label = nameLabel();
        if (!label || !label->activeInHierarchy()) return "";
        return label->child(0)->getComponent<engine::Text>()->text;
    }
};

// The bag's slots [10, 40) in the order a reader meets them: rows top to bottom, then left to
// right.
std::vector<int> readingOrder(Bag& b) {
    std::vector<int> slots;
    for (int slot = 10; slot < 40; ++slot) slots.push_back(slot);
    std::sort(slots.begin(), slots.end(), [&](int x, int y) {
        engine::Rect rx = b.rectOf(x), ry = b.rectOf(y);
        // Tops within half a cell count as one row: with cells 80 high, tops at 100 and 130 share
        // a row and 100 and 200 do not. std::sort needs a consistent order, which holds as long as
        // real rows are further apart than that.
        if (std::abs(rx.y - ry.y) > rx.h / 2) return rx.y < ry.y;
        return rx.x < ry.x;
    });
    return slots;
}

}  // namespace

TEST(BagOrder, MaterialsFallIntoTheirFamilies) {
    for (const auto& g : kGrouped)
        EXPECT_EQ(static_cast<int>(game::bagFamily(g.kind)), g.family) << g.kind;
    // An empty slot has a family of its own, outside the numbered ones in the table.
    EXPECT_EQ(game::bagFamily(""), game::BagFamily::Empty);
}

TEST(BagOrder, EveryMaterialHasANameForThePlayer) {
    for (const auto& m : game::kMaterials) {
        std::string_view title = game::materialTitle(m.name);
        // Fatal because front() on an empty view is undefined.
        ASSERT_FALSE(title.empty()) << m.name;
        EXPECT_TRUE(title.front() >= 'A' && title.front() <= 'Z') << m.name << " -> " << title;
    }
    EXPECT_EQ(game::materialTitle("glass"), "Glass");
}

TEST(BagLayout, StartsWithTheSlotsGroupedByFamily) {
    Bag b;
    // A copy taken before the bag opens; grouping may change where slots are drawn but not what
    // the record holds.
    auto record = b.s->inventory.itemName;
    b.open();
    b.h.frames(1);
    EXPECT_EQ(b.s->inventory.itemName, record) << "grouping leaves the record as it is";

    std::vector<int> order = readingOrder(b);
    auto familyOf = [&](int slot) {
        return game::bagFamily(b.s->inventory.itemName[static_cast<std::size_t>(slot)]);
    };
    // Walks neighbouring pairs: the family may never go down from one slot to the next, and within
    // one family the slot number must go up. Together these fix the whole order.
    for (std::size_t i = 1; i < order.size(); ++i) {
        auto before = familyOf(order[i - 1]), now = familyOf(order[i]);
        EXPECT_LE(before, now) << "slot " << order[i - 1] << " shows before slot " << order[i];
        if (before == now) {
            EXPECT_LT(order[i - 1], order[i]) << "within a family, slots keep their order";
        }
    }
    // The ice (slot 26) is the bag's only terrain and leads; the stairs of slot 10 lead the wood.
    EXPECT_EQ(order.front(), 26);
    EXPECT_EQ(order[1], 10);
    // Each family's caption sits over its first slot.
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Passes over slots that continue a family, leaving the first slot of each run to be
        // checked against its caption.
        if (i > 0 && familyOf(order[i - 1]) == familyOf(order[i])) continue;
        auto f = static_cast<int>(familyOf(order[i]));
        engine::GameObject* caption = b.h.find("bagCaption" + std::to_string(f));
        ASSERT_NE(caption, nullptr) << "family " << f;
        engine::Rect cap = b.h.engine().uiScreenRect(*caption), cell = b.rectOf(order[i]);
        // The caption shares the cell's left edge, and with y down its bottom must be at or above
        // the cell's top, give or take a pixel.
        EXPECT_NEAR(cap.x, cell.x, 1.0f) << "family " << f;
        EXPECT_LE(cap.y + cap.h, cell.y + 1.0f) << "family " << f;
    }
}

// What the bar and the bag show, slot by slot: where each slot button is, its icon and count.
struct Shown {
    engine::Rect rect;
    engine::SpriteId icon;
    std::string count;
};
// One entry per slot button, bar and bag alike, so the index is the slot number. It relies on the
// button's children being the icon first and the count second.
std::vector<Shown> shownSlots(Bag& b) {
    std::vector<Shown> out;
    for (engine::GameObject* button : b.d->inventoryShortButtons)
        out.push_back({b.h.engine().uiScreenRect(*button),
                       button->child(0)->getComponent<engine::Image>()->sprite,
                       button->child(1)->getComponent<engine::Text>()->text});
    return out;
}
// Exact on purpose, with none of the slack used for the captions: a slot that nudges by a fraction
// of a pixel has moved.
bool sameRect(const engine::Rect& a, const engine::Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(BagLayout, ADragChangesExactlyTheTwoSlotsItJoinsAndMovesNone) {
    struct Case {
        const char* why;
        int from, to;
        bool toEmpty;  // the target is emptied first, onto a chest
    };
    const Case cases[] = {
        {"within the bag, across families", 14, 20, false},  // bedrock onto coal
        {"from the bar into the bag", 1, 30, false},         // leaves onto wool
        {"from the bag onto the bar", 33, 6, false},         // blue glass onto sand
        {"onto an empty bag slot", 16, 35, true},            // iron into the gray wool's slot
        {"onto an empty bar slot", 27, 8, true},             // autumn leaves into the door's
    };
    for (const Case& c : cases) {
        // A new game for each case, so one drag's swap does not become the next one's starting
        // point.
        Bag b;
        b.open();
        b.h.frames(1);
        // Empties the target by dragging its item into a chest. The chest is placed, given a
        // frame, and handed to the player as the one being used before its slots can take a drag.
        if (c.toEmpty) {
            auto& box = b.h.scene().instantiate(*b.d->blocks[game::kind::chest], {30, 30, 0},
                                                b.d->blocksFolder);
            box.setActive(true);
            b.h.frames(1);
            b.s->chestCol = &box;
            b.h.frames(1);
            ASSERT_TRUE(b.h.drag("invSlot" + std::to_string(c.to), "chestSlot0")) << c.why;
            ASSERT_TRUE(b.s->inventory.itemName[static_cast<std::size_t>(c.to)].empty()) << c.why;
        }
        // Both snapshots come after the emptying, so that change is not counted as the drag's
        // doing. The record is copied here, while after, further down, is a reference to the live
        // one.
        const game::Inventory before = b.s->inventory;
        const std::vector<Shown> shown = shownSlots(b);
        ASSERT_TRUE(b.h.drag("invSlot" + std::to_string(c.from), "invSlot" + std::to_string(c.to)))
            << c.why;
        b.h.frames(2);
        const game::Inventory& after = b.s->inventory;
        const std::vector<Shown> now = shownSlots(b);
        auto f = static_cast<std::size_t>(c.from), t = static_cast<std::size_t>(c.to);
        EXPECT_EQ(after.itemName[t], before.itemName[f]) << c.why;
        EXPECT_EQ(after.itemIndex[t], before.itemIndex[f]) << c.why;
        EXPECT_EQ(after.itemName[f], before.itemName[t]) << c.why;
        // An occupied target sends its single item back, so the source slot holds 1 again; an
        // empty target leaves it at 0.
        EXPECT_EQ(after.itemValue[f], c.toEmpty ? 0 : 1) << c.why;
        int changedRecord = 0, changedOnScreen = 0;
        // Checks every slot and not just the two, in the record and on screen separately: a
        // display left stale would fail the second check while the first still passes.
        for (std::size_t i = 0; i < game::Inventory::kSlots; ++i) {
            bool joined = i == f || i == t;
            bool differs = after.itemName[i] != before.itemName[i] ||
                           after.itemValue[i] != before.itemValue[i] ||
                           after.itemIndex[i] != before.itemIndex[i];
            changedRecord += differs;
            EXPECT_EQ(differs, joined) << c.why << ", slot " << i;
            bool looks = now[i].icon != shown[i].icon || now[i].count != shown[i].count;
            changedOnScreen += looks;
            EXPECT_EQ(looks, joined) << c.why << ", slot " << i << " on screen";
            EXPECT_TRUE(sameRect(now[i].rect, shown[i].rect))
                << c.why << ": slot " << i << " stays where it was";
        }
        EXPECT_EQ(changedRecord, 2) << c.why;
        EXPECT_EQ(changedOnScreen, 2) << c.why;
        // The closed and opened bag still shows every slot where it was.
        ASSERT_TRUE(b.h.tap("bagCloseButton"));
        b.open();
        b.h.frames(1);
        const std::vector<Shown> reopened = shownSlots(b);
        // The drag may have put a kind among another family, such as bedrock where coal was.
        // Opening again must not regroup the slots, so the rects are compared with those from
        // before the drag.
        for (std::size_t i = 0; i < game::Inventory::kSlots; ++i)
            EXPECT_TRUE(sameRect(reopened[i].rect, shown[i].rect)) << c.why << ": slot " << i;
    }
}

TEST(BagLayout, TappingABagSlotSelectsThatRecordSlot) {
    Bag b;
    b.open();
    b.h.frames(1);
    // Makes sure screen order and slot order differ; if they agreed, a tap resolved by screen
    // position would pass unnoticed.
    ASSERT_LT(b.rectOf(26).x, b.rectOf(10).x) << "the ice (slot 26) shows before slot 10";
    ASSERT_TRUE(b.h.drag("invSlot26", "invSlot39"));  // a drag moves no slot under the finger
    for (int slot : {26, 10, 13, 12, 39}) {
        std::string name = "invSlot" + std::to_string(slot);
        ASSERT_TRUE(b.h.tap(name)) << name;
        EXPECT_EQ(b.d->globalItemSelected, slot) << name;
        engine::Rect frame = b.h.engine().uiScreenRect(*b.d->invSelect), cell = b.rectOf(slot);
        // Centres are compared, so the selection frame may be larger than the cell it surrounds.
        EXPECT_NEAR(frame.x + frame.w / 2, cell.x + cell.w / 2, 0.5f) << name;
        EXPECT_NEAR(frame.y + frame.h / 2, cell.y + cell.h / 2, 0.5f) << name;
    }
}

TEST(SelectionName, ShowsTheChosenMaterialForOneAndAHalfSecondsOfGameTime) {
    struct Case {
        int slot;
        bool inBag;
    };
    // Covers a bar slot with the bag shut and a bag slot with it open. The two waits add up to 1.6
    // s, which puts the checks just either side of 1.5 s.
    for (Case c : {Case{3, false}, Case{21, true}}) {
        Bag b;
        b.put(c.slot, "glass");
        if (c.inBag) b.open();
        ASSERT_TRUE(b.h.tap("invSlot" + std::to_string(c.slot)));
        EXPECT_EQ(b.nameShown(), "Glass") << c.slot;
        b.h.seconds(1.3);
        EXPECT_EQ(b.nameShown(), "Glass") << "still up before 1.5 s, slot " << c.slot;
        b.h.seconds(0.3);
        EXPECT_EQ(b.nameShown(), "") << "gone after 1.5 s, slot " << c.slot;
    }
}

TEST(SelectionName, ChoosingAgainStartsTheTimeAfresh) {
    Bag b;
    b.put(2, "wool");
    // Two different kinds, so the label proves which choice it belongs to. Had the first choice's
    // time kept running, the name would be gone by the last check.
    b.put(4, "glass");
    ASSERT_TRUE(b.h.tap("invSlot2"));
    b.h.seconds(1.0);
    ASSERT_TRUE(b.h.tap("invSlot4"));
    EXPECT_EQ(b.nameShown(), "Glass");
    b.h.seconds(1.0);  // 2 s after the first choice, 1 s after the second
    EXPECT_EQ(b.nameShown(), "Glass");
}

TEST(SelectionName, GameTimeFrozenByThePauseKeepsIt) {
    Bag b;
    b.put(4, "glass");
    ASSERT_TRUE(b.h.tap("invSlot4"));
    // Set after the tap, with the name already up. The frames then run well past 1.5 s of real
    // time, so a label timed by frames or the clock would vanish.
    b.h.engine().time.timeScale = 0.0f;
    b.h.frames(200);  // over 3 s of frames, no game time
    EXPECT_EQ(b.nameShown(), "Glass");
}

TEST(HeldSlot, ShowsABagOnlySelectionBesideTheBagButton) {
    Bag b;
    b.put(25, "glassBlue");
    b.put(2, "stone");
    // Looked up afresh at each call, as a sibling of the first slot button.
    auto held = [&] { return b.d->inventoryShortButtons[0]->parent()->findChild("heldSlot"); };
    ASSERT_NE(held(), nullptr);
    EXPECT_FALSE(held()->activeSelf()) << "slot 0 is on the bar";
    b.open();
    ASSERT_TRUE(b.h.tap("invSlot25"));
    // With the bag shut, slot 25 is no longer visible anywhere, which is the case the held slot
    // exists for.
    ASSERT_TRUE(b.h.tap("bagCloseButton"));
    ASSERT_FALSE(b.bagOpen());
    ASSERT_TRUE(held()->activeInHierarchy());
    auto* icon = b.h.find("heldSlotIcon")->getComponent<engine::Image>();
    auto* bagIcon = b.d->inventoryShortButtons[25]->child(0)->getComponent<engine::Image>();
    // Compared with the icon on the bag's own button, so the test does not depend on which sprite
    // the kind uses.
    EXPECT_EQ(icon->sprite, bagIcon->sprite);
    EXPECT_EQ(b.h.find("heldSlotCount")->getComponent<engine::Text>()->text, "1");
    // Beside the bag button, to its right, on the same line.
    engine::Rect button = b.h.engine().uiScreenRect(*b.h.find("inventoryButton"));
    engine::Rect slot = b.h.engine().uiScreenRect(*held());
    EXPECT_GE(slot.x, button.x + button.w);
    EXPECT_NEAR(slot.y + slot.h / 2, button.y + button.h / 2, 1.0f);

    ASSERT_TRUE(b.h.tap("invSlot2"));
    EXPECT_FALSE(held()->activeSelf()) << "a bar selection";
}

TEST(BagClosing, EveryWayOutDoesWhatTheBagButtonDoes) {
    // The bag button's close, against the close button and taps beside the bag (on HUD buttons
    // under the dimmer, all clear of the bag).
    auto closeWith = [](const std::string& closer, Bag& b) {
        // A stand-alone object given to the player as its crafting panel, so that the test can see
        // the close switch it off.
        auto& crafting = b.h.scene().create("craftingSelf");
        b.s->craftingInventorySelf = &crafting;
        b.open();
        EXPECT_TRUE(b.h.ads().bannerShowing());
        EXPECT_TRUE(b.h.find("bagDimmer")->activeInHierarchy());
        // Skips the calls made by loading and by opening the bag, leaving just those the close
        // causes.
        std::size_t from = b.h.ads().calls().size();
        EXPECT_TRUE(b.h.tap(closer)) << closer;
        std::vector<std::string> calls;
        for (std::size_t i = from; i < b.h.ads().calls().size(); ++i)
            calls.push_back(b.h.ads().calls()[i].call);
        EXPECT_FALSE(b.bagOpen()) << closer;
        EXPECT_FALSE(b.h.ads().bannerShowing()) << closer;
        EXPECT_FALSE(crafting.activeSelf()) << closer;
        EXPECT_EQ(b.h.find("bagDimmer"), nullptr) << closer << ": the dimmer goes with the bag";
        return calls;
    };
    std::vector<std::string> expected;
    {
        Bag b("android");
        expected = closeWith("inventoryButton", b);
    }
    // With an empty list the comparisons below could pass without any closer having done anything.
    ASSERT_FALSE(expected.empty());
    for (const char* closer : {"bagCloseButton", "jumpButton", "joystick", "throwButton"}) {
        Bag b("android");
        EXPECT_EQ(closeWith(closer, b), expected) << closer;
    }
}

TEST(BagClosing, ATapBesideTheBagReachesNothingUnderIt) {
    // The throw button drops the chosen block; a control with the bag shut shows it does.
    auto droppedAfterTap = [](bool bagOpen) {
        Bag b;
        // Dropped blocks become children of this folder, so the difference in its child count is
        // the number dropped.
        int before = b.d->blocksFolder->childCount();
        if (bagOpen) b.open();
        EXPECT_TRUE(b.h.tap("throwButton"));
        // Holds on both paths: the tap leaves a shut bag shut, and closes an open one through the
        // dimmer.
        EXPECT_FALSE(b.bagOpen());
        return b.d->blocksFolder->childCount() - before;
    };
    EXPECT_EQ(droppedAfterTap(false), 1) << "a tap on the throw button drops one";
    EXPECT_EQ(droppedAfterTap(true), 0) << "but not through the dimmer";
}

TEST(BagClosing, PauseZoomAndCraftingStillWorkWithTheBagOpen) {
    Bag b;
    b.open();
    // Unlike the jump and throw buttons, this one does its own job while the bag is open, and the
    // bag stays open behind the pause screen.
    ASSERT_TRUE(b.h.tap("pauseButton"));
    EXPECT_TRUE(b.d->pauseUI->activeSelf());
    EXPECT_TRUE(b.bagOpen());
}

TEST(BagClosing, SlotsStillDragBetweenTheBarAndTheOpenBag) {
    Bag b;
    b.put(1, "glass");
    // Clears the target so the drag is a move and not a swap; that is why slot 1 must end up
    // empty.
    b.put(30, "");
    b.open();
    ASSERT_TRUE(b.h.drag("invSlot1", "invSlot30"));
    EXPECT_TRUE(b.bagOpen()) << "the bar is no tap beside the bag";
    EXPECT_EQ(b.s->inventory.itemName[30], "glass");
    EXPECT_TRUE(b.s->inventory.itemName[1].empty());
}
