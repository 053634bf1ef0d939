// Crafting: the refreshes that count materials and label the recipe buttons, the clicks that
// craft, and the craft button that opens the crafting-table or the hand-crafting panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/state_dump.hpp"
#include "base/catalogue.hpp"
#include "control/touch_world.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "inventory/bag_order.hpp"
#include "inventory/craft_inventory_ui.hpp"
#include "inventory/craft_screen.hpp"
#include "inventory/inventory_ui.hpp"
#include "player/stick.hpp"
#include "scenes/scene_parts.hpp"

using touch_support::at;
using touch_support::TouchWorld;

namespace {

// The crafting-table recipes as the game's rules list them: button, material, result.
struct RuleRecipe {
    const char* button;
    const char* material;
    const char* result;
};
// The order matters: entry i describes the table panel's child i, so entry 2 is invBut3, the
// craftingTable made of wood. The units each recipe needs are not listed; the tests read them from
// the button or set their own.
const std::array<RuleRecipe, 28> kRuleTable{{
    {"invBut1", "wood", "door"},
    {"invBut2", "wood", "chest"},
    {"invBut3", "wood", "craftingTable"},
    {"invBut4", "coal", "torch"},
    {"invBut5", "wood", "wood2"},
    {"invBut6", "psenica", "bread"},
    {"invBut7", "wood", "merdevine"},
    {"invBut8", "wood", "stepenice"},
    {"invBut9", "wood", "bookshelf"},
    {"invBut10", "wood", "sign"},
    {"invBut11", "wood", "bed"},
    {"invBut12", "wood", "noteblock"},
    {"invBut13", "barut", "tnt"},
    {"invBut14", "iron", "anvil"},
    {"invBut15", "sand", "sandBlock"},
    {"invBut16", "psenica", "seno"},
    {"invBut17", "wood", "fence"},
    {"invBut18", "stone", "stoneFence"},
    {"invBut19", "iron", "ironBlock"},
    {"invBut20", "gold", "goldBlock"},
    {"invBut21", "diamond", "diamondBlock"},
    {"invBut22", "stone", "stoneBlock"},
    {"invBut23", "iron", "ironBar"},
    {"invBut24", "wood", "trapdoor"},
    {"invBut25", "stone", "stoneSword"},
    {"invBut26", "stone", "stonePickaxe"},
    {"invBut27", "wood", "woodSword"},
    {"invBut28", "wood", "woodPickaxe"},
}};

// What a fresh inventory holds of each material: one slot of each but psenica and barut.
int startingUnits(const std::string& material) {
    // These two are in no slot of a fresh inventory, so their recipes begin dimmed whatever they
    // need.
    return material == "psenica" || material == "barut" ? 0 : 1;
}

constexpr int kPickupClip = 12;  // the pickup sound of the controller's list
constexpr float kFaint = 0.3f;   // a recipe the player cannot make
// These are positions in a fresh inventory. Overwriting one also removes what it held: wood put in
// kStoneSlot leaves the player without stone.
constexpr int kWoodSlot = 2;     // "wood" in the starting inventory
constexpr int kStoneSlot = 3;    // "stone"
constexpr int kDoorSlot = 8;     // "door"
constexpr int kCoalSlot = 20;    // "coal"

// The game scene with its crafting screens, the player hanging still where nothing stands and
// the countdown over, so that the HUD is showing.
class Crafting : public ::testing::Test {
  protected:
    // The screens must exist before the countdown runs out, because the craft button only shows
    // along with the bar. The needs are left as the scene built them, so a test that depends on a
    // number sets needValue itself.
    void SetUp() override {
        d = w.d;
        s = w.s;
        // The game scene builds the crafting screens; until it does, the test adds them to the
        // loaded scene the same way.
        if (!d->craftingInventory) {
            game::GameCanvases ui{w.h.find("HUD"), w.h.find("InventoryCanvas"), w.h.find("Screens"),
                                  w.h.find("Overlay")};
            ASSERT_NE(ui.hud, nullptr);
            ASSERT_NE(ui.inventory, nullptr);
            game::GameAssets assets{testing_support::sharedAtlas(),
                                    testing_support::sharedSounds()};
            game::buildCraftingScreens(w.h.scene(), assets, *d, ui);
        }
        ASSERT_NE(d->craftingInventory, nullptr);
        ASSERT_NE(s->craftingInventorySelf, nullptr);
        w.h.seconds(4.5);  // the countdown shows the bar, and the craft button with it
        w.putPlayer(at(TouchWorld::kColumn), at(TouchWorld::kRow));
        screen = w.h.component<game::craftScreen>("HUD");
        ASSERT_NE(screen, nullptr);
    }

    // The recipe buttons lie two levels down in the table panel but directly under the hand panel,
    // so the two helpers take different paths.
    engine::GameObject* tableHolder() { return d->craftingInventory->child(1)->child(0); }
    engine::GameObject* tableButton(int i) { return tableHolder()->child(i); }
    engine::GameObject* handButton(int i) { return s->craftingInventorySelf->child(i); }
    static game::craftInventoryUI& recipe(engine::GameObject* b) {
        return *b->getComponent<game::craftInventoryUI>();
    }
    // A recipe button has its icon as child 0 and its label as child 1; text and tint rely on that
    // order.
    static std::string text(engine::GameObject* b) {
        return b->child(1)->getComponent<engine::Text>()->text;
    }
    static engine::Color tint(engine::GameObject* b) {
        return b->child(0)->getComponent<engine::Image>()->color;
    }
    static bool lit(engine::GameObject* b) {
        auto& ui = recipe(b);
        // A button that has not flashed may have no flash object yet, which counts as unlit.
        // activeSelf is used so that a flash left on inside a closed panel still shows up as lit.
        return ui.flash && ui.flash->activeSelf();
    }
    // Asks for the whole hierarchy, so a panel switched on under a hidden parent does not count as
    // shown.
    bool tableShown() { return d->craftingInventory->activeInHierarchy(); }
    bool handShown() { return s->craftingInventorySelf->activeInHierarchy(); }

    // A second slot of the material: slot overwritten with one unit of it.
    void putMaterial(int slot, const std::string& name, int units = 1) {
        auto i = static_cast<std::size_t>(slot);
        // Writes the record and nothing else, so recipe labels and counts stay as they were until
        // the next refresh. The name has to be a known material, as the lookup is used unchecked.
        s->inventory.itemName[i] = name;
        s->inventory.itemValue[i] = units;
        s->inventory.itemIndex[i] = game::materialByName(name)->number;
    }

    // A crafting table block cells away from the player, level with it.
    engine::GameObject& tableAt(int cells) {
        // A negative number puts the table on the player's left. The world settles before
        // returning, so the table is in place when the craft button looks for it.
        engine::Vec3 p = d->player->position();
        auto& t = w.put(game::kind::craftingTable, p.x + at(cells), p.y);
        w.settle();
        return t;
    }

    // An empty slot, as a drag onto a chest leaves it.
    void emptySlot(int slot) { s->AddBlockOneInventory("", 0, 0, slot); }
    // The message banner's text while it shows.
    std::string banner() {
        // The text is read only while the banner is up, so a message from an earlier tap is not
        // taken for a new one.
        if (!d->blockError || !d->blockError->activeInHierarchy()) return "";
        return d->blockError->child(1)->getComponent<engine::Text>()->text;
    }
    // The material's name over the bar while it shows.
    std::string nameShown() {
        engine::GameObject* label = w.h.find("selectionName");
        if (!label || !label->activeInHierarchy()) return "";
        return label->child(0)->getComponent<engine::Text>()->text;
    }
    // The slots whose content differs between two records.
    static std::vector<int> changed(const game::Inventory& a, const game::Inventory& b) {
        // A slot counts as changed if its name, count or index differs. The result is in rising
        // slot order, which expected lists have to follow.
        std::vector<int> slots;
        for (std::size_t i = 0; i < game::Inventory::kSlots; ++i)
            if (a.itemName[i] != b.itemName[i] || a.itemValue[i] != b.itemValue[i] ||
                a.itemIndex[i] != b.itemIndex[i])
                slots.push_back(static_cast<int>(i));
        return slots;
    }

    // Counts pickup sounds only, from the mark on. One successful craft gives exactly one, so 0
    // means that no craft went through.
    int pickups(std::size_t mark) {
        int n = 0;
        for (int clip : w.soundsSince(mark)) n += clip == kPickupClip;
        return n;
    }

    TouchWorld w{3, false};
    // These three point into the world above and are set in SetUp; a test that replaces the scene
    // would have to fetch them again.
    game::display* d = nullptr;
    game::stick* s = nullptr;
    game::craftScreen* screen = nullptr;
};

}  // namespace

// ---- The panels as the scene builds them ----

TEST_F(Crafting, PanelsHoldTheRecipeButtonsWhereTheRefreshLooksForThem) {
    // Stops the test if the count is off, because the loop below takes children by index without
    // checking.
    ASSERT_EQ(tableHolder()->childCount(), 28);
    for (int i = 0; i < 28; ++i) {
        engine::GameObject* b = tableButton(i);
        const RuleRecipe& r = kRuleTable[static_cast<std::size_t>(i)];
        EXPECT_EQ(b->name, r.button);
        auto* ui = b->getComponent<game::craftInventoryUI>();
        ASSERT_NE(ui, nullptr) << r.button;
        EXPECT_EQ(ui->needItem, r.material) << r.button;
        // Only the lower bound is checked: how many units a recipe takes is the scene's choice,
        // but 0 would switch off its refresh.
        EXPECT_GE(ui->needValue, 1) << r.button;
        EXPECT_NE(b->getComponent<engine::Button>(), nullptr) << r.button;
        // The icon shows what it makes.
        EXPECT_EQ(b->child(0)->getComponent<engine::Image>()->sprite,
                  d->itemSprite(game::materialByName(r.result)->number))
            << r.button;
        EXPECT_NE(b->child(1)->getComponent<engine::Text>(), nullptr) << r.button;
    }
    // Both panels use the names invBut1 and invBut2 for different recipes: invBut1 is a door at
    // the table and a chest by hand. A tap by name therefore depends on which panel is open.
    const char* hand[][2] = {{"invBut1", "chest"}, {"invBut2", "craftingTable"}};
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* b = handButton(i);
        EXPECT_EQ(b->name, hand[i][0]);
        EXPECT_EQ(recipe(b).needItem, "wood");
        EXPECT_EQ(b->child(0)->getComponent<engine::Image>()->sprite,
                  d->itemSprite(game::materialByName(hand[i][1])->number));
    }
    // Every character carries the same hand panel.
    for (engine::GameObject* c : d->characters)
        EXPECT_EQ(c->getComponent<game::stick>()->craftingInventorySelf.get(),
                  s->craftingInventorySelf.get());
    EXPECT_FALSE(tableShown());
    EXPECT_FALSE(handShown());
}

TEST_F(Crafting, TheDumpListsTheRecipeFieldsByButtonName) {
    nlohmann::json dump = app::dumpState(w.h.engine());
    // The flags guard against an empty pass: with no matching object in the dump, none of the
    // checks inside the loop would run.
    bool seenRecipe = false, seenScreen = false;
    for (const auto& o : dump["objects"]) {
        if (!o.contains("fields")) continue;
        const auto& f = o["fields"];
        if (o["name"] == "invBut4" && f.contains("craftInventoryUI")) {
            EXPECT_EQ(f["craftInventoryUI"]["needItem"], "coal");
            EXPECT_TRUE(f["craftInventoryUI"].contains("needValue"));
            seenRecipe = true;
        }
        if (o["name"] == "HUD" && f.contains("craftScreen")) {
            EXPECT_EQ(f["craftScreen"]["open"], false);
            seenScreen = true;
        }
    }
    EXPECT_TRUE(seenRecipe);
    EXPECT_TRUE(seenScreen);
}

// ---- The refreshes ----

TEST_F(Crafting, StartingInventoryCountsOneOfSevenMaterialsAndNoneOfTwo) {
    d->woodCountInInventory = 9;  // whatever the last refresh left is set back first
    d->psenicaCountInInventory = 4;
    game::loadCraftingItems(*d);
    struct Case {
        const char* material;
        int count;
    };
    // Seven materials have one slot of one unit each. The last two have none, and psenica shows
    // that the 4 written above is cleared rather than added to.
    for (Case c :
         {Case{"wood", 1}, Case{"stone", 1}, Case{"gold", 1}, Case{"diamond", 1}, Case{"iron", 1},
          Case{"sand", 1}, Case{"coal", 1}, Case{"psenica", 0}, Case{"barut", 0}})
        EXPECT_EQ(*game::crafting::counterOf(*d, c.material), c.count) << c.material;
}

TEST_F(Crafting, StartingInventoryShowsOneCraftOrDimsEveryTableRecipe) {
    game::loadCraftingItems(*d);
    int available = 0, dimmed = 0;
    for (int i = 0; i < 28; ++i) {
        engine::GameObject* b = tableButton(i);
        const RuleRecipe& r = kRuleTable[static_cast<std::size_t>(i)];
        int units = startingUnits(r.material);
        int need = recipe(b).needValue;
        // Whole crafts only, by integer division: one wood with a need of 1 gives "x1", while a
        // need of 2 cannot be met and leaves the label blank.
        if (units >= need) {
            ++available;
            EXPECT_EQ(text(b), "x" + std::to_string(units / need)) << r.button;
            EXPECT_FLOAT_EQ(tint(b).a, 1.0f) << r.button;
        } else {
            ++dimmed;
            EXPECT_EQ(text(b), "") << r.button;
            EXPECT_FLOAT_EQ(tint(b).a, kFaint) << r.button;
        }
        // Dimming lowers only the icon's alpha. Its red stays at 1 in both states; it is the
        // button's own face that darkens.
        EXPECT_FLOAT_EQ(tint(b).r, 1.0f) << r.button;
    }
    // The scene's needs leave the player a choice and something to gather for.
    EXPECT_GT(available, 0);
    EXPECT_GT(dimmed, 0);
    // No recipe of psenica or barut can be made from the start.
    for (const char* name : {"invBut6", "invBut13", "invBut16"}) {
        // The distance from the start of the table is the child index as well, so invBut6 gives 5.
        auto it = std::find_if(kRuleTable.begin(), kRuleTable.end(),
                               [&](const RuleRecipe& r) { return std::string(r.button) == name; });
        engine::GameObject* b = tableButton(static_cast<int>(it - kRuleTable.begin()));
        EXPECT_EQ(text(b), "") << name;
    }
}

TEST_F(Crafting, ARecipeShowsTheCraftsItsMaterialAllows) {
    // invBut3 is a wood recipe, invBut4 a coal one, invBut6 a psenica one. Each case puts units
    // of the material in a slot of a fresh inventory.
    struct Case {
        int button;
        int need;
        int slot;
        const char* material;
        int units;
        std::string text;
        float alpha;
    };
    // Five wood at a need of 2 give 5 / 2 = 2 crafts, with one unit left over. Psenica in the wood
    // slot replaces the only wood, so a need of 1 already fails; two doors do nothing for a
    // psenica recipe.
    const Case cases[] = {
        {2, 1, kWoodSlot, "wood", 1, "x1", 1.0f},    {2, 2, kWoodSlot, "wood", 1, "", kFaint},
        {2, 2, kWoodSlot, "wood", 5, "x2", 1.0f},    {2, 3, kWoodSlot, "wood", 9, "x3", 1.0f},
        {2, 5, kWoodSlot, "wood", 5, "x1", 1.0f},    {2, 1, kWoodSlot, "psenica", 1, "", kFaint},
        {3, 2, kCoalSlot, "coal", 4, "x2", 1.0f},    {3, 2, kCoalSlot, "coal", 1, "", kFaint},
        {5, 1, kDoorSlot, "psenica", 2, "x2", 1.0f}, {5, 3, kDoorSlot, "psenica", 2, "", kFaint},
        {5, 1, kDoorSlot, "door", 2, "", kFaint},
    };
    const game::Inventory fresh = s->inventory;
    for (const Case& c : cases) {
        // Starts again from the fresh inventory, or units from an earlier case would be counted
        // too. needValue stays on the button between cases, so each case sets its own.
        s->inventory = fresh;
        putMaterial(c.slot, c.material, c.units);
        engine::GameObject* b = tableButton(c.button);
        recipe(b).needValue = c.need;
        game::loadCraftingItems(*d);
        std::string what = b->name + " needs " + std::to_string(c.need) + ", " +
                           std::to_string(c.units) + " " + c.material + " in slot " +
                           std::to_string(c.slot);
        EXPECT_EQ(text(b), c.text) << what;
        EXPECT_FLOAT_EQ(tint(b).a, c.alpha) << what;
    }
}

TEST_F(Crafting, ADimmedRecipeLooksSwitchedOff) {
    engine::GameObject* b = tableButton(2);  // wood
    recipe(b).needValue = 2;
    game::loadCraftingItems(*d);
    engine::Color face = b->getComponent<engine::Image>()->color;
    EXPECT_LT(face.r, 1.0f);
    // The same single wood now meets the need, so the refresh has to undo the dimmed look as well
    // as apply it.
    recipe(b).needValue = 1;
    game::loadCraftingItems(*d);
    EXPECT_EQ(b->getComponent<engine::Image>()->color.r, 1.0f);
    EXPECT_EQ(b->getComponent<engine::Image>()->color.a, 1.0f);
}

TEST_F(Crafting, ANeedOfNothingLeavesTheButtonAsItWas) {
    // An alpha of 0.8 is neither the lit 1 nor the faint 0.3, so a refresh that wrote either of
    // them would be noticed.
    const engine::Color marked{0.2f, 0.4f, 0.6f, 0.8f};
    for (engine::GameObject* b : {tableButton(4), handButton(1)}) {
        // A need of 0 has no number of crafts to show, as units / 0 is undefined; both refreshes
        // have to pass over such a button.
        recipe(b).needValue = 0;
        b->child(1)->getComponent<engine::Text>()->text = "keep";
        b->child(0)->getComponent<engine::Image>()->color = marked;
    }
    game::loadCraftingItems(*d);
    game::loadCraftingItemsSelf(*s);
    for (engine::GameObject* b : {tableButton(4), handButton(1)}) {
        EXPECT_EQ(text(b), "keep") << b->name;
        EXPECT_FLOAT_EQ(tint(b).r, marked.r) << b->name;
        EXPECT_FLOAT_EQ(tint(b).a, marked.a) << b->name;
    }
}

TEST_F(Crafting, ARecipeOfNoMaterialIsLeftAlone) {
    engine::GameObject* b = tableButton(0);
    // Grass is none of the nine materials counted in the starting test, so there is no count to
    // compare the need with and the button keeps its label.
    recipe(b).needItem = "grass";
    recipe(b).needValue = 1;
    b->child(1)->getComponent<engine::Text>()->text = "keep";
    game::loadCraftingItems(*d);
    EXPECT_EQ(text(b), "keep");
    // The hand panel counts wood only.
    engine::GameObject* hb = handButton(0);
    recipe(hb).needItem = "stone";
    recipe(hb).needValue = 1;
    hb->child(1)->getComponent<engine::Text>()->text = "keep";
    game::loadCraftingItemsSelf(*s);
    EXPECT_EQ(text(hb), "keep");
}

TEST_F(Crafting, ASecondWoodSlotDoublesTheWood) {
    // The second wood takes the stone's place, so wood rises to 2 while stone falls to 0 in the
    // same refresh.
    putMaterial(kStoneSlot, "wood");
    game::loadCraftingItems(*d);
    EXPECT_EQ(d->woodCountInInventory, 2);
    EXPECT_EQ(d->stoneCountInInventory, 0);

    // Cleared so that the 2 below has to come from the hand refresh and not from the table refresh
    // before it.
    d->woodCountInInventory = 0;
    recipe(handButton(0)).needValue = 2;
    recipe(handButton(1)).needValue = 1;
    game::loadCraftingItemsSelf(*s);
    EXPECT_EQ(d->woodCountInInventory, 2);
    EXPECT_EQ(text(handButton(0)), "x1");
    EXPECT_EQ(text(handButton(1)), "x2");
    // A slot of wood with more units counts them all.
    putMaterial(kStoneSlot, "wood", 4);
    // Units are summed over slots: 1 + 4 = 5 wood, and at a need of 2 that makes 5 / 2 = 2 crafts.
    game::loadCraftingItemsSelf(*s);
    EXPECT_EQ(d->woodCountInInventory, 5);
    EXPECT_EQ(text(handButton(0)), "x2");
}

TEST_F(Crafting, TheHandRefreshWritesOnlyTheWood) {
    // The table refresh records one coal and one stone. The bag then changes to two coal and no
    // stone, so the old numbers below show that the hand refresh did not recount them.
    game::loadCraftingItems(*d);
    putMaterial(kStoneSlot, "wood");
    putMaterial(kDoorSlot, "coal");
    game::loadCraftingItemsSelf(*s);
    EXPECT_EQ(d->woodCountInInventory, 2);
    EXPECT_EQ(d->coalCountInInventory, 1) << "as the table refresh left it";
    EXPECT_EQ(d->stoneCountInInventory, 1) << "as the table refresh left it";
}

// ---- Crafting ----

TEST_F(Crafting, BeforeAnyRefreshNoRecipeOfOneUnitPasses) {
    // The player does hold one wood, but a click goes by the counts of the last refresh and not by
    // the bag. With no refresh yet the count is 0, so even a need of 1 is refused.
    ASSERT_EQ(d->woodCountInInventory, 0);
    recipe(tableButton(2)).needValue = 1;
    recipe(handButton(1)).needValue = 1;
    tableButton(2)->child(1)->getComponent<engine::Text>()->text = "stale";
    std::size_t mark = w.soundMark();
    recipe(tableButton(2)).onClickCraftItem();
    recipe(handButton(1)).onClickCraftItemSelf();
    EXPECT_EQ(pickups(mark), 0);
    EXPECT_EQ(text(tableButton(2)), "stale");
}

TEST_F(Crafting, AButtonOfNoRecipeNameCraftsNothing) {
    game::loadCraftingItems(*d);
    engine::GameObject* b = tableButton(2);
    recipe(b).needValue = 1;
    // Material and need are both met here, so the object's name alone decides: a click looks up
    // what to make by that name. The names are put back afterwards because the panels share these
    // objects with the helpers.
    b->name = "invBut29";
    std::size_t mark = w.soundMark();
    recipe(b).onClickCraftItem();
    b->name = "invBut3";
    engine::GameObject* hb = handButton(1);
    recipe(hb).needValue = 1;
    hb->name = "invBut3";  // a table name, none of the hands'
    recipe(hb).onClickCraftItemSelf();
    hb->name = "invBut2";
    EXPECT_EQ(pickups(mark), 0);
}

TEST_F(Crafting, ADimmedRecipeSaysWhatItLacksAndMakesNothing) {
    // The starting inventory holds one wood, one diamond and no psenica.
    struct Case {
        bool table;       // the table's panel, or the hand panel
        const char* tap;  // the recipe button
        int index;        // its place in its panel
        int need;         // units one craft needs
        // An empty string marks a recipe that can be made. It serves as the control case: its
        // button must show "x1" and is not tapped.
        const char* says;
    };
    const Case cases[] = {
        {true, "invBut1", 0, 2, "Needs 2 wood"},        // door
        {true, "invBut6", 5, 3, "Needs 3 wheat"},       // bread, of psenica
        {true, "invBut21", 20, 2, "Needs 2 diamonds"},  // diamondBlock
        {true, "invBut4", 3, 1, ""},                    // torch: one coal is enough
        {false, "invBut1", 0, 2, "Needs 2 wood"},       // chest
    };
    // A reference that turns false once the object is destroyed, so the table is removed only
    // once, however many hand cases follow.
    engine::ObjectRef table = &tableAt(2);
    // All needs are set before a panel opens, because the refresh on opening is what dims the
    // buttons.
    for (const Case& c : cases) {
        engine::GameObject* b = c.table ? tableButton(c.index) : handButton(c.index);
        ASSERT_EQ(b->name, c.tap);
        recipe(b).needValue = c.need;
    }
    for (const Case& c : cases) {
        std::string what = std::string(c.table ? "table " : "hand ") + c.tap;
        // With a table in reach the craft button opens the table panel, so it has to go before a
        // hand case. For that reason the hand cases come last in the list.
        if (!c.table && table) {
            w.h.scene().destroy(*table);
            w.settle();
        }
        ASSERT_TRUE(w.h.tap("craftButton")) << what;
        ASSERT_TRUE(c.table ? tableShown() : handShown()) << what;
        engine::GameObject* b = c.table ? tableButton(c.index) : handButton(c.index);
        if (c.says[0] == '\0') {
            EXPECT_EQ(text(b), "x1") << what << " is on offer";
            screen->close();
            continue;
        }
        EXPECT_EQ(text(b), "") << what << " is dimmed";
        // A marker no refresh would write: if it survives the tap, the click left the panel alone.
        b->child(1)->getComponent<engine::Text>()->text = "stale";
        game::Inventory before = s->inventory;
        int selected = d->globalItemSelected;
        std::size_t mark = w.soundMark();
        ASSERT_TRUE(w.h.tap(c.tap)) << what;
        EXPECT_EQ(banner(), c.says) << what;
        EXPECT_EQ(pickups(mark), 0) << what;
        EXPECT_FALSE(lit(b)) << what;
        EXPECT_EQ(text(b), "stale") << what << ": nothing to refresh";
        EXPECT_TRUE(changed(before, s->inventory).empty()) << what;
        EXPECT_EQ(d->globalItemSelected, selected) << what;
        screen->close();
        w.h.seconds(3);  // the banner has gone
    }
}

TEST_F(Crafting, ATableRecipeTappedAsItsTableGoesNeedsTheTable) {
    engine::GameObject& t = tableAt(2);
    recipe(tableButton(2)).needValue = 1;  // craftingTable, of one wood
    // Room is made and one wood is enough, so the missing table is the only ground left for
    // refusing.
    emptySlot(6);
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(tableShown());
    game::Inventory before = s->inventory;
    std::size_t mark = w.soundMark();
    // The press lands on the open panel; the table is gone before the finger lifts.
    ASSERT_TRUE(w.h.press("invBut3"));
    w.h.scene().destroy(t);
    // No frame runs between destroying the table and lifting the finger, so the panel has had no
    // chance to close itself. The click has to look for the table again.
    w.h.release();
    EXPECT_EQ(banner(), "Needs a crafting table");
    EXPECT_EQ(pickups(mark), 0);
    EXPECT_FALSE(lit(tableButton(2)));
    EXPECT_TRUE(changed(before, s->inventory).empty());
}

TEST_F(Crafting, ATableCraftPutsWhatItMakesInTheFirstEmptySlotAndChoosesIt) {
    tableAt(2);
    struct Case {
        const char* tap;
        int index;
        const char* result;
        std::vector<int> empties;  // slots emptied before the craft
        int lands;                 // the slot chosen after it
        // With false, the item is already in the bag: the craft only chooses the slot that holds
        // it, and a full bag is then no obstacle.
        bool placed;               // the slot takes the result (else it held it already)
    };
    // For wood2, slot 0 is empty, yet slot 7 is chosen, because the search for a slot already
    // holding the result comes before the search for an empty one. For woodSword, 5 and 12 are
    // both free and the lower one wins.
    const Case cases[] = {
        {"invBut27", 26, "woodSword", {5, 12}, 5, true},      // into the bar
        {"invBut25", 24, "stoneSword", {0}, 0, true},         // the first slot of all
        {"invBut3", 2, "craftingTable", {31, 36}, 31, true},  // into the bag
        {"invBut5", 4, "wood2", {0}, 7, false},               // planks are in slot 7 already
        {"invBut17", 16, "fence", {}, 21, false},             // and a fence in 21, bag full
    };
    const game::Inventory fresh = s->inventory;
    for (const Case& c : cases) {
        // Puts every slot back to its fresh item with a count of 1, so a result made in one case
        // is not already held in the next.
        for (int slot = 0; slot < game::Inventory::kSlots; ++slot)
            s->AddBlockOneInventory(fresh.itemName[static_cast<std::size_t>(slot)],
                                    fresh.itemIndex[static_cast<std::size_t>(slot)], 1, slot);
        for (int slot : c.empties) emptySlot(slot);
        // Slot 9 is where none of the cases lands, so the selection seen afterwards must come from
        // the craft.
        ASSERT_TRUE(w.h.tap("invSlot9"));
        engine::GameObject* b = tableButton(c.index);
        ASSERT_EQ(b->name, c.tap);
        recipe(b).needValue = 1;
        ASSERT_TRUE(w.h.tap("craftButton")) << c.tap;
        ASSERT_TRUE(tableShown()) << c.tap;
        b->child(1)->getComponent<engine::Text>()->text = "stale";
        game::Inventory before = s->inventory;
        std::size_t mark = w.soundMark();
        ASSERT_TRUE(w.h.tap(c.tap)) << c.tap;

        const game::Material* made = game::materialByName(c.result);
        ASSERT_NE(made, nullptr);
        auto at = static_cast<std::size_t>(c.lands);
        EXPECT_EQ(s->inventory.itemName[at], c.result) << c.tap;
        EXPECT_EQ(s->inventory.itemIndex[at], made->number) << c.tap;
        EXPECT_EQ(s->inventory.itemValue[at], 1) << c.tap;
        // The material's slot is not in the list in either case: a craft checks that enough units
        // are there but takes none away.
        std::vector<int> expected;
        if (c.placed) expected.push_back(c.lands);
        EXPECT_EQ(changed(before, s->inventory), expected) << c.tap << ": the material stays";
        // Despite the name, this list is indexed by inventory slot and reaches into the bag, as
        // the case landing in slot 31 needs.
        engine::GameObject* slot = d->inventoryShortButtons[at];
        EXPECT_EQ(slot->child(0)->getComponent<engine::Image>()->sprite,
                  d->itemSprite(made->number))
            << c.tap;
        EXPECT_EQ(slot->child(1)->getComponent<engine::Text>()->text, "1") << c.tap;
        EXPECT_EQ(d->globalItemSelected, c.lands) << c.tap;
        EXPECT_EQ(nameShown(), game::materialTitle(c.result)) << c.tap;
        EXPECT_EQ(pickups(mark), 1) << c.tap;
        EXPECT_TRUE(lit(b)) << c.tap;
        // With one unit held and a need of 1 the label goes from "stale" back to "x1", which only
        // a refresh after the craft can do.
        EXPECT_EQ(text(b), "x1") << c.tap << ": refreshed";
        EXPECT_EQ(banner(), "") << c.tap;
        EXPECT_TRUE(tableShown()) << c.tap << ": the panel stays open for the next craft";
        screen->close();
        w.h.frames(2);
    }
}

TEST_F(Crafting, WithNoRoomACraftSaysSoAndChangesNothing) {
    // Every slot is full at the start, and neither the sword nor the table is held.
    engine::ObjectRef table = &tableAt(2);
    // Both needs are met by the starting inventory, so only the lack of an empty slot can stop
    // these two crafts.
    recipe(tableButton(26)).needValue = 1;  // woodSword
    recipe(handButton(1)).needValue = 1;    // craftingTable
    struct Case {
        bool table;
        const char* tap;
        int index;
    };
    for (Case c : {Case{true, "invBut27", 26}, Case{false, "invBut2", 1}}) {
        if (!c.table && table) {
            w.h.scene().destroy(*table);
            w.settle();
        }
        // Slot 4 is chosen beforehand so that a failed craft can be shown to leave the selection
        // where it was.
        ASSERT_TRUE(w.h.tap("invSlot4"));
        ASSERT_TRUE(w.h.tap("craftButton")) << c.tap;
        engine::GameObject* b = c.table ? tableButton(c.index) : handButton(c.index);
        ASSERT_EQ(text(b), "x1") << c.tap << " is on offer";
        b->child(1)->getComponent<engine::Text>()->text = "stale";
        game::Inventory before = s->inventory;
        std::size_t mark = w.soundMark();
        ASSERT_TRUE(w.h.tap(c.tap)) << c.tap;
        EXPECT_EQ(banner(), "Make room in your bag first") << c.tap;
        EXPECT_TRUE(changed(before, s->inventory).empty()) << c.tap;
        EXPECT_EQ(d->globalItemSelected, 4) << c.tap;
        EXPECT_EQ(pickups(mark), 0) << c.tap << ": no craft is heard";
        EXPECT_FALSE(lit(b)) << c.tap << ": nor seen";
        EXPECT_EQ(text(b), "stale") << c.tap;
        screen->close();
        // The banner has to fade before the second case, or its check could read the first case's
        // message.
        w.h.seconds(3);
    }
}

TEST_F(Crafting, ThePanelGoingAfterACraftShowsTheNameItCovered) {
    tableAt(2);
    recipe(tableButton(26)).needValue = 1;  // woodSword
    emptySlot(5);
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(w.h.tap("invBut27"));
    ASSERT_EQ(d->globalItemSelected, 5);
    w.h.seconds(2);  // longer than the name shows by itself
    ASSERT_EQ(nameShown(), "");
    ASSERT_TRUE(w.h.tap("craftButton"));
    // The craft button works as a toggle, so this tap closes the panel. The name has already timed
    // out by then, and closing has to bring it up again.
    ASSERT_FALSE(tableShown());
    EXPECT_EQ(nameShown(), game::materialTitle("woodSword"));
    // Without a craft, opening and closing shows nothing.
    w.h.seconds(2);
    // Shows that the reminder is used up: the craft belongs to the earlier opening, so this round
    // has no name to show.
    ASSERT_EQ(nameShown(), "");
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(tableShown());
    ASSERT_TRUE(w.h.tap("craftButton"));
    EXPECT_EQ(nameShown(), "");
    // Nor does a craft that found no room: glass takes the sword's slot, the bag is full.
    s->AddBlockOneInventory("glass", game::materialByName("glass")->number, 1, 5);
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(w.h.tap("invBut27"));
    // Glass fills slot 5, so the sword is neither held nor has room. A refused craft must not
    // leave a name for the closing tap to show.
    ASSERT_EQ(banner(), "Make room in your bag first");
    ASSERT_TRUE(w.h.tap("craftButton"));
    EXPECT_EQ(nameShown(), "");
}

TEST_F(Crafting, AHandCraftPutsTheTableInTheFirstEmptySlotAndRefreshes) {
    recipe(handButton(1)).needValue = 1;
    // Two slots are free, so the test can tell the first empty one from just any. Slot 20 has to
    // stay empty even after the second craft.
    emptySlot(9);
    emptySlot(20);
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(handShown());
    EXPECT_EQ(text(handButton(1)), "x1");
    // A second wood slot the panel has not seen yet: the craft's refresh counts it.
    putMaterial(kStoneSlot, "wood");
    game::Inventory before = s->inventory;
    std::size_t mark = w.soundMark();
    ASSERT_TRUE(w.h.tap("invBut2"));
    EXPECT_EQ(changed(before, s->inventory), std::vector<int>{9});
    EXPECT_EQ(s->inventory.itemName[9], "craftingTable");
    EXPECT_EQ(s->inventory.itemIndex[9], game::kind::craftingTable);
    EXPECT_EQ(d->globalItemSelected, 9);
    EXPECT_EQ(nameShown(), game::materialTitle("craftingTable"));
    EXPECT_EQ(pickups(mark), 1);
    EXPECT_TRUE(lit(handButton(1)));
    EXPECT_FALSE(lit(handButton(0)));
    // The wood slot and the overwritten stone slot make 2 units, so at a need of 1 the label moves
    // on from the "x1" shown when the panel opened.
    EXPECT_EQ(text(handButton(1)), "x2");
    EXPECT_EQ(d->woodCountInInventory, 2);
    EXPECT_TRUE(handShown()) << "the panel stays open for the next craft";
    // The flash goes out by itself; a second craft finds the table held and chooses it again.
    w.h.seconds(0.5);
    EXPECT_FALSE(lit(handButton(1)));
    screen->close();
    // Moves the selection away from slot 9, so that the second craft has to bring it back there.
    ASSERT_TRUE(w.h.tap("invSlot0"));
    ASSERT_EQ(d->globalItemSelected, 0);
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(w.h.tap("invBut2"));
    EXPECT_EQ(d->globalItemSelected, 9);
    EXPECT_TRUE(s->inventory.itemName[20].empty()) << "one table is all it takes";
}

TEST_F(Crafting, AFlashCutShortByClosingIsOutWhenThePanelOpensAgain) {
    recipe(handButton(1)).needValue = 1;
    emptySlot(9);
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(w.h.tap("invBut2"));
    ASSERT_TRUE(lit(handButton(1)));
    screen->close();
    // Only two frames pass, far less than the half second the hand craft test gives a flash to go
    // out by itself. Closing or opening the panel has to switch it off.
    w.h.frames(2);
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(handShown());
    EXPECT_FALSE(lit(handButton(1)));
}

// ---- The craft button ----

TEST_F(Crafting, TheCraftButtonOpensTheTablePanelOnlyWithATableInReach) {
    // A table counts on either side of the player, hence 2 and -2. At 4 cells it is out of reach
    // even with the half box of 0.8 nearest the player, and the hand panel opens instead.
    struct Case {
        int cells;  // table this many cells right of the player; 0: no table
        bool renamed;
        bool table;
    };
    // The reach is 4 around the player; a table is a 1.6 box.
    for (Case c : {Case{0, false, false}, Case{2, false, true}, Case{-2, false, true},
                   Case{4, false, false}, Case{2, true, false}}) {
        engine::GameObject* t = nullptr;
        if (c.cells != 0) {
            t = &tableAt(c.cells);
            // A table is recognised by its object name. Under another name, the same block at the
            // same spot opens only the hand panel.
            if (c.renamed) t->name = "wood(Clone)";
        }
        std::string what = "table at " + std::to_string(c.cells) + (c.renamed ? " renamed" : "");
        ASSERT_TRUE(w.h.tap("craftButton")) << what;
        EXPECT_EQ(tableShown(), c.table) << what;
        EXPECT_EQ(handShown(), !c.table) << what;
        EXPECT_TRUE(screen->isOpen()) << what;
        screen->close();
        // A table left standing would still be in reach in the next case and open the wrong panel
        // there.
        if (t) w.h.scene().destroy(*t);
        w.settle();
    }
}

TEST_F(Crafting, TheCraftButtonRefreshesThePanelItOpens) {
    recipe(handButton(1)).needValue = 1;
    recipe(tableButton(2)).needValue = 1;
    handButton(1)->child(1)->getComponent<engine::Text>()->text = "stale";
    ASSERT_TRUE(w.h.tap("craftButton"));
    EXPECT_EQ(text(handButton(1)), "x1");
    ASSERT_TRUE(w.h.tap("craftButton"));  // closes
    putMaterial(kStoneSlot, "wood");
    ASSERT_TRUE(w.h.tap("craftButton"));
    // The wood was added while the panel was closed: 1 + 1 = 2 units at a need of 1 give "x2".
    // Each opening has to count again, not just the first.
    EXPECT_EQ(text(handButton(1)), "x2");
    screen->close();

    tableAt(2);
    putMaterial(kDoorSlot, "wood");
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(tableShown());
    // Three slots now hold wood: its own, the stone's and the door's. At a need of 1 that makes 3
    // crafts.
    EXPECT_EQ(text(tableButton(2)), "x3");
    EXPECT_EQ(d->woodCountInInventory, 3);
}

TEST_F(Crafting, TappingTheButtonAgainOrOutsideThePanelClosesIt) {
    auto* cam = w.h.scene().mainCamera()->getComponent<engine::Camera>();
    struct Case {
        const char* tap;  // where the closing tap lands
        bool nearTable;
    };
    engine::GameObject* t = nullptr;
    // The cases without a table come first, because the table is made once and then stays. Several
    // targets have an effect of their own, such as zooming or choosing slot 4, which the closing
    // tap must not set off.
    for (Case c : {Case{"craftButton", false}, Case{"zoomInButton", false}, Case{"invSlot4", false},
                   Case{"craftSelfPanelClose", false}, Case{"craftButton", true},
                   Case{"jumpButton", true}, Case{"craftPanelClose", true}}) {
        if (c.nearTable && !t) t = &tableAt(2);
        ASSERT_TRUE(w.h.tap("craftButton")) << c.tap;
        ASSERT_TRUE(c.nearTable ? tableShown() : handShown()) << c.tap;
        float size = cam->orthographicSize;
        int selected = d->globalItemSelected;
        ASSERT_TRUE(w.h.tap(c.tap)) << c.tap;
        EXPECT_FALSE(tableShown()) << c.tap;
        EXPECT_FALSE(handShown()) << c.tap;
        EXPECT_FALSE(screen->isOpen()) << c.tap;
        // The tap that closes goes no further.
        w.h.frames(30);
        // The zoom is compared after 30 frames, so that a change which builds up gradually would
        // show as well.
        EXPECT_FLOAT_EQ(cam->orthographicSize, size) << c.tap;
        EXPECT_EQ(d->globalItemSelected, selected) << c.tap;
        EXPECT_EQ(w.h.find("craftShade"), nullptr) << c.tap;
    }
}

TEST_F(Crafting, ATapOnThePanelItselfKeepsItOpen) {
    ASSERT_TRUE(w.h.tap("craftButton"));
    // The title and the hint belong to the panel, so taps on them must not count as taps outside
    // it.
    ASSERT_TRUE(w.h.tap("craftSelfPanelTitle"));
    EXPECT_TRUE(handShown());
    ASSERT_TRUE(w.h.tap("craftSelfPanelHint"));
    EXPECT_TRUE(handShown());
}

TEST_F(Crafting, TheTablePanelGoesWhenItsTableIsGone) {
    engine::GameObject& t = tableAt(2);
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(tableShown());
    w.h.scene().destroy(t);
    // Nothing is tapped here: the open screen has to notice by itself, as the world settles, that
    // its table has gone.
    w.settle();
    EXPECT_FALSE(tableShown());
    EXPECT_FALSE(screen->isOpen());
    EXPECT_EQ(w.h.find("craftShade"), nullptr);
}

TEST_F(Crafting, TheCraftButtonShowsWithTheInventoryBar) {
    // The bar is reached as the parent of its first slot button, and hiding it hides the whole
    // row.
    engine::GameObject* bar = d->inventoryShortButtons[0]->parent();
    EXPECT_NE(w.h.find("craftButton"), nullptr);
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(handShown());
    // The end of a game puts the bar away: the button and the open panel go with it.
    bar->setActive(false);
    w.h.frames(2);
    EXPECT_EQ(w.h.find("craftButton"), nullptr);
    EXPECT_FALSE(screen->isOpen());
    EXPECT_EQ(w.h.find("craftShade"), nullptr);
    bar->setActive(true);
    w.h.frames(2);
    EXPECT_NE(w.h.find("craftButton"), nullptr);
}

// Stands outside the fixture because SetUp already runs past the countdown, and this test has to
// see the button missing first.
TEST(CraftingStart, TheCraftButtonWaitsForTheCountdown) {
    TouchWorld w(3, false);
    if (!w.d->craftingInventory) {
        game::GameCanvases ui{w.h.find("HUD"), w.h.find("InventoryCanvas"), w.h.find("Screens"),
                              w.h.find("Overlay")};
        game::GameAssets assets{testing_support::sharedAtlas(), testing_support::sharedSounds()};
        game::buildCraftingScreens(w.h.scene(), assets, *w.d, ui);
    }
    w.h.frames(5);
    // find gives null for an object that is not showing, so this says that the button is hidden,
    // not that it was never built.
    EXPECT_EQ(w.h.find("craftButton"), nullptr);
    w.h.seconds(4.5);
    EXPECT_NE(w.h.find("craftButton"), nullptr);
}

TEST_F(Crafting, TheCraftButtonSitsClearOfTheOtherHudButtons) {
    engine::GameObject* craft = w.h.find("craftButton");
    ASSERT_NE(craft, nullptr);
    // Compared as screen rectangles, which puts buttons from different canvases on one scale.
    engine::Rect c = w.h.engine().uiScreenRect(*craft);
    EXPECT_GE(c.x, 0.0f);
    EXPECT_GE(c.y, 0.0f);
    EXPECT_LE(c.x + c.w, static_cast<float>(w.h.engine().screenWidth()));
    EXPECT_LE(c.y + c.h, static_cast<float>(w.h.engine().screenHeight()));
    for (const char* other :
         {"zoomInButton", "zoomOutButton", "pauseButton", "jumpButton", "inventoryShort",
          "healthPanel", "clockPanel", "joystick", "eatButton", "throwButton", "sleepButton",
          "lighterButton", "attackButton"}) {
        // Goes through all the scene's objects because some of these buttons are hidden at this
        // moment and find would miss them. They can appear later in play, so their places have to
        // stay free too.
        engine::GameObject* o = nullptr;
        for (auto* obj : w.h.scene().worldObjects())
            if (obj->name == other && !obj->destroyed()) o = obj;
        ASSERT_NE(o, nullptr) << other;
        engine::Rect r = w.h.engine().uiScreenRect(*o);
        // Two rectangles are apart if one ends before the other begins along either axis. Sharing
        // an edge is allowed: one from 10 to 30 and one from 30 to 50 count as apart.
        bool apart = c.x + c.w <= r.x || r.x + r.w <= c.x || c.y + c.h <= r.y || r.y + r.h <= c.y;
        EXPECT_TRUE(apart) << other;
    }
}

TEST_F(Crafting, ClosingTheLongInventoryPutsTheHandPanelAndItsShadeAway) {
    ASSERT_TRUE(w.h.tap("inventoryButton"));
    // The long inventory has to be open at this point, because the handler called below is a
    // toggle and would otherwise open it.
    ASSERT_TRUE(d->longInventory->activeSelf());
    ASSERT_TRUE(w.h.tap("craftButton"));
    ASSERT_TRUE(handShown());
    // The shade lies over the inventory button: the toggle is worked from its handler.
    w.h.component<game::inventoryUI>("inventoryButton")->onClickLongActive();
    EXPECT_FALSE(handShown());
    // The hand panel is hidden at once, but the craft screen needs a frame to notice and put away
    // its shade and backing.
    w.h.frames(2);
    EXPECT_FALSE(screen->isOpen());
    EXPECT_EQ(w.h.find("craftShade"), nullptr);
    EXPECT_EQ(w.h.find("craftSelfPanelBack"), nullptr);
    ASSERT_TRUE(w.h.tap("craftButton"));
    EXPECT_TRUE(handShown());
    // The backing was hidden together with the panel, so opening again has to bring it back as
    // well.
    EXPECT_NE(w.h.find("craftSelfPanelBack"), nullptr);
}
