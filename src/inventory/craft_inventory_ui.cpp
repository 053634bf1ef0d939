/*
 * Counts materials in the player's slots, labels recipe buttons with how many crafts those counts
 * allow, and carries out a craft when a button is clicked. The counts live on the display: a
 * refresh writes them and the click handlers read them without recounting, so a refresh must come
 * before the first click and again after each craft. A click finds its recipe by the button's
 * object name, changes the inventory through the player's stick component, gives sound and flash,
 * then refreshes its own panel.
 */
#include "inventory/craft_inventory_ui.hpp"

#include <fmt/format.h>

#include "base/catalogue.hpp"
#include "base/numbers.hpp"
#include "control/display.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"
#include "player/stick.hpp"

namespace game {

namespace {

// A recipe the player cannot make shows its icon faint and no count; the button and its cost
// fade with it, so that it reads as switched off.
constexpr float kFaintIcon = 0.3f;
const engine::Color kDimmedFace{0.55f, 0.55f, 0.58f, 0.8f};
const engine::Color kDimmedCost{0.7f, 0.7f, 0.7f, 0.45f};

stick* playerOf(display& d) {
    return d.player ? d.player->getComponent<stick>() : nullptr;
}

// Replaces the colour of the image and text on this object and on everything below it, alpha
// included, so a piece with a tint of its own loses it.
void tintTree(engine::GameObject& root, engine::Color c) {
    if (auto* img = root.getComponent<engine::Image>()) img->color = c;
    if (auto* txt = root.getComponent<engine::Text>()) txt->color = c;
    for (engine::GameObject* child : root.children())
        if (child) tintTree(*child, c);
}

// Labels one recipe button against a material total: "xN" (the crafts it allows) or dimmed.
void showRecipe(engine::GameObject& button, const craftInventoryUI& ui, int total) {
    // The division further down needs needValue to be at least 1, which both refreshes check
    // before they call. With needValue 4, a total of 11 shows "x2", while a total of 3 dims the
    // button and empties its label.
    bool available = total >= ui.needValue;
    if (auto* icon = button.child(crafting::kIconChild))
        if (auto* img = icon->getComponent<engine::Image>())
            img->color = {1, 1, 1, available ? 1.0f : kFaintIcon};
    if (auto* label = button.child(crafting::kTextChild))
        if (auto* txt = label->getComponent<engine::Text>())
            txt->text = available ? fmt::format("x{}", total / ui.needValue) : std::string();
    if (auto* face = button.getComponent<engine::Image>())
        face->color = available ? engine::Color::white() : kDimmedFace;
    if (ui.costRow) tintTree(*ui.costRow, available ? engine::Color::white() : kDimmedCost);
}

// The recipe button at i of a holder, with its component, or null.
craftInventoryUI* recipeAt(engine::GameObject* holder, int i) {
    engine::GameObject* b = holder ? holder->child(i) : nullptr;
    return b ? b->getComponent<craftInventoryUI>() : nullptr;
}

// The crafting-table panel's buttons hang two levels down: child 0 of its child 1.
engine::GameObject* tableRecipes(display& d) {
    engine::GameObject* body = d.craftingInventory ? d.craftingInventory->child(1) : nullptr;
    return body ? body->child(0) : nullptr;
}

// The item number that goes into the inventory beside the kind name; -1 when the catalogue has no
// material of that name.
int kindNumber(std::string_view name) {
    const Material* m = materialByName(name);
    return m ? m->number : -1;
}

}  // namespace

// Returns the address of the field, so that one lookup serves for clearing, adding and reading. An
// empty slot's name matches no branch and gives null, which is how the refresh passes over empty
// slots.
int* crafting::counterOf(display& d, std::string_view material) {
    if (material == "wood") return &d.woodCountInInventory;
    if (material == "psenica") return &d.psenicaCountInInventory;
    if (material == "barut") return &d.barutCountInInventory;
    if (material == "iron") return &d.ironCountInInventory;
    if (material == "sand") return &d.sandCountInInventory;
    if (material == "stone") return &d.stoneCountInInventory;
    if (material == "gold") return &d.goldCountInInventory;
    if (material == "diamond") return &d.diamondCountInInventory;
    if (material == "coal") return &d.coalCountInInventory;
    return nullptr;
}

void loadCraftingItems(display& d) {
    // The result is dereferenced unchecked because each name in kCounted has its branch in
    // counterOf; a name added to the list needs a branch there too. Clearing comes first since the
    // loop below only adds: wood stacks of 5 and 7 must give 12 on every refresh.
    for (std::string_view m : crafting::kCounted) *crafting::counterOf(d, m) = 0;
    // With no player the counters stay at zero, and every recipe that needs something shows as
    // dimmed.
    if (stick* s = playerOf(d))
        for (int slot = 0; slot < Inventory::kSlots; ++slot) {
            auto i = static_cast<std::size_t>(slot);
            if (int* counter = crafting::counterOf(d, s->inventory.itemName[i]))
                *counter += s->inventory.itemValue[i];
        }
    engine::GameObject* holder = tableRecipes(d);
    for (int i = 0; i < crafting::kTableRecipes; ++i) {
        craftInventoryUI* ui = recipeAt(holder, i);
        // Below 1 there is nothing to divide by: such a button is left as it is.
        if (!ui || ui->needValue < 1) continue;
        // The label goes by the button's needItem, but the click goes by the material in the
        // recipe table. The two must name the same material, or a button would advertise crafts
        // that the click refuses.
        int* counter = crafting::counterOf(d, ui->needItem);
        if (!counter) continue;
        showRecipe(ui->gameObject(), *ui, *counter);
    }
}

void loadCraftingItemsSelf(stick& s) {
    display* d = display::of(s.scene());
    if (!d) return;
    int wood = 0;
    for (int slot = 0; slot < Inventory::kSlots; ++slot) {
        auto i = static_cast<std::size_t>(slot);
        if (s.inventory.itemName[i] == "wood") wood += s.inventory.itemValue[i];
    }
    // onClickCraftItemSelf checks this field, so the hand panel's refresh has to store its count
    // as well as show it.
    d->woodCountInInventory = wood;
    for (int i = 0; i < crafting::kHandRecipes; ++i) {
        craftInventoryUI* ui = recipeAt(s.craftingInventorySelf, i);
        // Only wood was counted here, so a button asking for another material cannot be labelled
        // from this total and keeps its look.
        if (!ui || ui->needValue < 1 || ui->needItem != "wood") continue;
        showRecipe(ui->gameObject(), *ui, wood);
    }
}

void craftInventoryUI::onClickCraftItem() {
    display* d = display::of(scene());
    if (!d) return;
    // The table searched matters, because both panels reuse the same button names: "invBut1" is a
    // door in kTable and a chest in kHand.
    const Recipe* r = crafting::recipeNamed(crafting::kTable, gameObject().name);
    if (!r) return;
    int* counter = crafting::counterOf(*d, r->material);
    // Too little material ends the click silently, before anything is taken or given.
    if (!counter || *counter < needValue) return;
    stick* s = playerOf(*d);
    if (!s) return;
    s->minusItemInInventory(std::string(r->material), needValue);
    s->inputItemInInventory(std::string(r->result), kindNumber(r->result));
    feedback(*d);
    // Brings the counters in line with the slots before another click can read them.
    loadCraftingItems(*d);
}

void craftInventoryUI::onClickCraftItemSelf() {
    display* d = display::of(scene());
    if (!d) return;
    const Recipe* r = crafting::recipeNamed(crafting::kHand, gameObject().name);
    if (!r || d->woodCountInInventory < needValue) return;
    stick* s = playerOf(*d);
    if (!s) return;
    s->minusItemInInventory(std::string(r->material), needValue);
    s->inputItemInInventory(std::string(r->result), kindNumber(r->result));
    feedback(*d);
    loadCraftingItemsSelf(*s);
}

void craftInventoryUI::feedback(display& d) {
    d.playSound(sound::pickup);
    if (!flash) return;
    // Ends the timer of an earlier flash. Otherwise, with crafts at 0 and 0.2 seconds, the first
    // timer would put out the second flash at 0.25, after only 0.05 seconds.
    stopRoutines();
    flash->setActive(true);
    startRoutine(flashRoutine());
}

engine::Routine craftInventoryUI::flashRoutine() {
    // Unscaled: a craft made while the game stands still still flashes and goes out.
    co_await waitRealtime(kFlashSeconds);
    if (flash) flash->setActive(false);
}

void craftInventoryUI::onDisable() {
    if (flash && !flash->destroyed()) flash->setActive(false);
}

void craftInventoryUI::fields(engine::Fields& f) const {
    f("needItem", needItem);
    f("needValue", needValue);
    f("costRow", costRow);
    f("flash", flash);
}

void craftInventoryUI::remapReferences(const engine::RefMap& m) {
    engine::remapRef(costRow, m);
    engine::remapRef(flash, m);
}

}  // namespace game
