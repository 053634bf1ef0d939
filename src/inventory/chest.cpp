/*
 * Keeps a chest's contents in three parallel arrays, where one index means the same slot in
 * itemName, itemValue and itemIndex. LoadItems copies the slots onto the panel's buttons, which it
 * looks up once and then keeps. The copy goes one way: a later change to the arrays shows when
 * LoadItems runs again or when the code making the change redraws the button itself.
 * OnDestroyDropItems turns the slots into objects in the scene.
 */
#include "inventory/chest.hpp"

#include <algorithm>

#include "base/settings_keys.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "hub/slot_button.hpp"

namespace game {

namespace {

// The chest panel's slot buttons sit under an object named "ChestInventory".
engine::GameObject* findNamed(engine::GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    for (auto* c : root->children())
        if (auto* found = findNamed(c, name)) return found;
    return nullptr;
}

std::vector<engine::GameObject*> panelButtons(display& d) {
    engine::GameObject* holder = findNamed(d.chestInventory, "ChestInventory");
    if (!holder) return {};
    return holder->children();
}

}  // namespace

// The flag sits on the display, which the scene's chests share: with no save, the first chest to
// start resets its slots and sets it, and later ones skip the reset.
void chest::start() {
    display* d = display::of(scene());
    if (!d) return;
    if (!d->createdChestStuff && engine().settings.getString(keys::save1).empty()) {
        resetItems();
        d->createdChestStuff = true;
    }
}

void chest::resetItems() {
    itemName = {};
    itemValue = {};
    itemIndex = {};
}

void chest::LoadItems() {
    display* d = display::of(scene());
    if (!d) return;
    if (buttons.empty()) {
        const auto found = panelButtons(*d);
        buttons.assign(found.begin(), found.end());
    }
    // The shorter side sets the limit: 10 buttons show slots 0 to 9, and of 20 buttons the last 6
    // are left untouched.
    std::size_t n = std::min<std::size_t>(buttons.size(), kSlots);
    for (std::size_t i = 0; i < n; ++i) {
        engine::GameObject* b = buttons[i];
        if (!b) continue;
        if (itemName[i].empty())
            showSlot(*b, d->blankTrans, "");
        else
            showSlot(*b, d->itemSprite(itemIndex[i]), std::to_string(itemValue[i]));
    }
}

void chest::OnDestroyDropItems() {
    display* d = display::of(scene());
    if (!d) return;
    engine::Vec3 p = gameObject().position();
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (itemName[i].empty()) continue;
        // A negative number becomes a huge one in this cast, so the bound check rejects it as
        // well; the slot then drops nothing but is still cleared.
        auto k = static_cast<std::size_t>(itemIndex[i]);
        if (k < d->items.size())
            for (int n = 0; n < itemValue[i]; ++n)
                scene().instantiate(*d->items[k], p).setActive(true);
        itemName[i].clear();
        itemValue[i] = 0;
        itemIndex[i] = 0;
    }
}

void chest::fields(engine::Fields& f) const {
    f("itemName", std::vector<std::string>(itemName.begin(), itemName.end()));
    f("itemValue", std::vector<int>(itemValue.begin(), itemValue.end()));
    f("itemIndex", std::vector<int>(itemIndex.begin(), itemIndex.end()));
    f("buttons", buttons);
}

}  // namespace game
