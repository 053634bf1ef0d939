/*
 * Decides afresh on each update whether the chest panel belongs on screen: the long inventory must
 * be open and the player's chestCol must point at an existing object with a chest component.
 */
#include "inventory/chest_screen.hpp"

#include "engine/scene.hpp"
#include "hub/display.hpp"
#include "inventory/chest.hpp"
#include "player/stick.hpp"

namespace game {

void chestScreen::update() {
    display* d = display::of(scene());
    if (!d || !d->chestInventory || !d->longInventory) return;
    // With the bag shut there is nothing to show, and nothing shown to put away.
    if (!d->longInventory->activeSelf() && !d->chestInventory->activeSelf()) {
        shownChest_ = nullptr;
        return;
    }
    auto* s = d->player ? d->player->getComponent<stick>() : nullptr;
    engine::GameObject* inReach =
        s && s->chestCol && !s->chestCol->destroyed() ? s->chestCol : nullptr;
    bool show = d->longInventory->activeSelf() && inReach && inReach->getComponent<chest>();
    if (!show) {
        if (d->chestInventory->activeSelf()) d->chestInventory->setActive(false);
        shownChest_ = nullptr;
        return;
    }
    if (!d->chestInventory->activeSelf()) d->chestInventory->setActive(true);
    // The slots are read once per showing or change of chest, not on each update. Hiding the panel
    // clears shownChest_, so the same chest is read again when it reopens.
    if (shownChest_ != inReach) {
        shownChest_ = inReach;
        inReach->getComponent<chest>()->LoadItems();
    }
}

}  // namespace game
