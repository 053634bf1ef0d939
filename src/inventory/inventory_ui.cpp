#include "inventory/inventory_ui.hpp"

#include "control/display.hpp"
#include "engine/scene.hpp"
#include "engine/ui.hpp"
#include "player/stick.hpp"

namespace game {

void inventoryUI::onClickShortInventory() {
    display* d = display::of(scene());
    if (!d) return;
    d->globalItemSelected = invNumber;
    d->setActiveUIButtons();
    engine::GameObject* marker = d->invSelect;
    if (!marker) return;
    // Slots live in the bar and in the long panel: the frame moves to the tapped slot's panel,
    // drawn after the slots so it frames them.
    engine::GameObject& button = gameObject();
    if (marker->parent() != button.parent()) marker->setParent(button.parent(), false);
    marker->setLocalPosition(button.localPosition());
    auto* to = marker->getComponent<engine::UIRect>();
    auto* from = button.getComponent<engine::UIRect>();
    if (!to || !from) return;
    to->anchorMin = from->anchorMin;
    to->anchorMax = from->anchorMax;
    to->pivot = from->pivot;
    to->anchoredPosition = from->anchoredPosition;
}

void inventoryUI::onClickLongActive() {
    display* d = display::of(scene());
    if (!d || !d->longInventory) return;
    engine::GameObject& panel = *d->longInventory;
    if (!panel.activeSelf()) {
        panel.setActive(true);
        return;
    }
    panel.setActive(false);
    auto* s = d->player ? d->player->getComponent<stick>() : nullptr;
    if (s && s->craftingInventorySelf && s->craftingInventorySelf->activeSelf())
        s->craftingInventorySelf->setActive(false);
}

}  // namespace game
