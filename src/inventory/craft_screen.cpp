/*
 * Opens, closes and watches over the crafting panels. Whether one is open is read from the panels'
 * own active state, so a panel hidden by other code counts as closed at once. onClickCraft picks a
 * panel and refreshes it before showing it, and update closes it when its conditions lapse. The
 * one thing remembered is madeWhileOpen_, which a recipe button sets through made() and close()
 * uses up.
 */
#include "inventory/craft_screen.hpp"

#include "engine/physics.hpp"
#include "engine/scene.hpp"
#include "hub/display.hpp"
#include "inventory/craft_inventory_ui.hpp"
#include "inventory/selection_view.hpp"
#include "player/stick.hpp"

namespace game {

namespace {

bool shown(const engine::GameObject* o) {
    return o && !o->destroyed() && o->activeSelf();
}

void hide(engine::GameObject* o) {
    if (shown(o)) o->setActive(false);
}

}  // namespace

engine::GameObject* craftScreen::handPanel() const {
    display* d = display::of(scene());
    auto* s = d && d->player ? d->player->getComponent<stick>() : nullptr;
    return s ? s->craftingInventorySelf.get() : nullptr;
}

// The bar is reached as the parent of the first short button, so it is null while the display has
// no such button.
engine::GameObject* craftScreen::bar() const {
    display* d = display::of(scene());
    if (!d || d->inventoryShortButtons.empty() || !d->inventoryShortButtons[0]) return nullptr;
    return d->inventoryShortButtons[0]->parent();
}

bool craftScreen::isOpen() const {
    display* d = display::of(scene());
    return (d && shown(d->craftingInventory)) || shown(handPanel());
}

bool craftingTableInReach(display& d) {
    if (!d.player || d.player->destroyed()) return false;
    engine::Vec3 at = d.player->position();
    for (const engine::QueryHit& hit :
         d.scene().physics().overlapCircleAll({at.x, at.y}, craftScreen::kReach))
        if (hit.object && !hit.object->destroyed() && hit.object->name == craftScreen::kTableName)
            return true;
    return false;
}

bool craftScreen::tableInReach() const {
    display* d = display::of(scene());
    return d && craftingTableInReach(*d);
}

void craftScreen::onClickCraft() {
    if (isOpen()) {
        close();
        return;
    }
    display* d = display::of(scene());
    if (!d) return;
    engine::GameObject* panel = nullptr;
    // The table panel is tried first, and the hand panel when there is no table panel or no table
    // in reach. Refreshing also sets the counters that a tap on a recipe is checked against, so
    // without it the tap would be judged by old totals.
    if (d->craftingInventory && tableInReach()) {
        loadCraftingItems(*d);
        panel = d->craftingInventory;
    } else if (auto* s = d->player ? d->player->getComponent<stick>() : nullptr;
               s && s->craftingInventorySelf) {
        loadCraftingItemsSelf(*s);
        panel = s->craftingInventorySelf;
    }
    if (!panel) return;
    madeWhileOpen_ = false;
    if (shade) shade->setActive(true);
    panel->setActive(true);
}

void craftScreen::close() {
    display* d = display::of(scene());
    if (d) hide(d->craftingInventory);
    // Every character carries the same hand panel; the one in play is enough.
    hide(handPanel());
    hide(shade);
    // The flag is dropped before the bar is checked: if the bar is hidden, the name is not shown
    // and is not kept for a later close.
    if (!madeWhileOpen_) return;
    madeWhileOpen_ = false;
    engine::GameObject* b = bar();
    if (auto* view = d && b && b->activeInHierarchy() ? b->getComponent<selectionView>() : nullptr)
        view->chosen(d->globalItemSelected);
}

void craftScreen::update() {
    engine::GameObject* b = bar();
    if (craftButton && b && craftButton->activeSelf() != b->activeSelf())
        craftButton->setActive(b->activeSelf());
    bool open = isOpen();
    // The long inventory may have put the hand panel away: the shade goes with it.
    if (!open) {
        hide(shade);
        return;
    }
    display* d = display::of(scene());
    // The reach test applies to the table panel alone, so the hand panel stays open while the
    // player walks about.
    if ((craftButton && !craftButton->live()) ||
        (d && shown(d->craftingInventory) && !tableInReach()))
        close();
}

void craftScreen::fields(engine::Fields& f) const {
    f("craftButton", craftButton);
    f("shade", shade);
    f("open", isOpen());
}

void craftScreen::remapReferences(const engine::RefMap& m) {
    engine::remapRef(craftButton, m);
    engine::remapRef(shade, m);
}

}  // namespace game
