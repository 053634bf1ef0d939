#pragma once
// Crafting: the recipe buttons of the crafting-table panel and of the hand-crafting panel, the
// refreshes that count the materials in the player's inventory and label every recipe, and the
// craft itself. A craft puts what it makes into the first empty slot (or finds the slot already
// holding it) and chooses that slot; the material stays, as the inventory never runs out. The
// player hears and sees a craft that went through, and reads why one did not.
#include <array>
#include <string>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/routine.hpp"

namespace game {

class craftScreen;
class display;
class stick;

// One recipe: the recipe button's object name, the material a craft uses, what it makes.
struct Recipe {
    std::string_view button;
    std::string_view material;
    std::string_view result;
};

namespace crafting {

inline constexpr int kTableRecipes = 28;
inline constexpr int kHandRecipes = 2;

// The crafting table's recipes, in button order.
inline constexpr std::array<Recipe, kTableRecipes> kTable{{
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

// What the hands make without a table, in button order.
inline constexpr std::array<Recipe, kHandRecipes> kHand{{
    {"invBut1", "wood", "chest"},
    {"invBut2", "wood", "craftingTable"},
}};

// The nine materials the refresh counts.
inline constexpr std::array<std::string_view, 9> kCounted{
    "wood", "psenica", "barut", "iron", "sand", "stone", "gold", "diamond", "coal"};

// Where a recipe button keeps its pieces.
inline constexpr int kIconChild = 0;
inline constexpr int kTextChild = 1;

// The counter of a material on the controller, or null for a name that is no material.
int* counterOf(display& d, std::string_view material);

// What a tap on a recipe that cannot be made says.
inline constexpr std::string_view kNeedsTable = "Needs a crafting table";
inline constexpr std::string_view kMakeRoom = "Make room in your bag first";
// "Needs 2 wood": the units one craft needs of its material.
std::string needsMessage(std::string_view material, int units);
// The recipe of that button name in a table, or null.
template <std::size_t N>
const Recipe* recipeNamed(const std::array<Recipe, N>& table, std::string_view button) {
    for (const Recipe& r : table)
        if (r.button == button) return &r;
    return nullptr;
}

}  // namespace crafting

// The component of every recipe button.
class craftInventoryUI : public engine::GameBehaviour<craftInventoryUI> {
  public:
    static constexpr std::string_view kTypeName = "craftInventoryUI";

    std::string needItem;  // the material's kind name, read by the refresh
    int needValue = 0;     // units one craft needs; 0: the refresh leaves the button alone

    // Set in the scene: the button's look besides the icon and the count, dimmed with them, and
    // the light that flashes over the button when a craft goes through.
    engine::ObjectRef costRow;
    engine::ObjectRef flash;
    // The screen of the panels, told of every craft that went through.
    engine::Ref<craftScreen> screen;

    // Click handlers: a crafting-table recipe, a hand-crafting recipe.
    void onClickCraftItem();
    void onClickCraftItemSelf();

    // A flash cut short by the panel closing ends with it.
    void onDisable() override;
    void fields(engine::Fields& f) const override;
    void remapReferences(const engine::RefMap& m) override;

    static constexpr double kFlashSeconds = 0.25;

  private:
    // Makes the recipe's result into the inventory and chooses its slot, with the feedback of a
    // craft; false, saying so, when there is no room for it.
    bool make(display& d, stick& s, const Recipe& r);
    // The sound and the flash of a craft that went through.
    void feedback(display& d);
    engine::Routine flashRoutine();
};

// The refresh of the crafting-table panel (the controller's craftingInventory): counts the nine
// materials over the 40 slots and labels the 28 recipe buttons.
void loadCraftingItems(display& d);
// The refresh of the hand-crafting panel (the player's craftingInventorySelf): counts the wood
// and labels the two recipe buttons.
void loadCraftingItemsSelf(stick& s);

}  // namespace game
