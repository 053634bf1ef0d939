/*
 * Handles the slot buttons of the bag and the chest panel: dragging items between slots, choosing
 * a slot, and opening or closing the long inventory. A drag spans two components that share state
 * on the display: the pressed button stores its number and itself there in OnButtonPressed, and on
 * release the button under the pointer reads them in update and carries out the move. The item
 * data lives in the player's inventory or the chest in reach, and the buttons are redrawn to match
 * after a move.
 */
#include "inventory/inventory_ui.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "ads/admob.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "hub/slot_button.hpp"
#include "inventory/bag_view.hpp"
#include "inventory/chest.hpp"
#include "inventory/selection_view.hpp"
#include "player/stick.hpp"

namespace game {

namespace {

// One side of a move: three parallel arrays and a slot in them.
struct SlotRef {
    // These point into the owner's arrays, so a write through them changes the bag or the chest
    // itself, and the move code needs no separate case for each pairing.
    std::string* name;
    int* value;
    int* index;
};

template <std::size_t N>
SlotRef slotOf(std::array<std::string, N>& names, std::array<int, N>& values,
               std::array<int, N>& indexes, int slot) {
    auto i = static_cast<std::size_t>(slot);
    return {&names[i], &values[i], &indexes[i]};
}

}  // namespace

bool inventoryUI::isChestButton(const engine::GameObject& button) const {
    return button.parent() && button.parent()->name == kChestParent;
}

chest* inventoryUI::chestInReach(display& d) const {
    auto* s = d.player ? d.player->getComponent<stick>() : nullptr;
    if (!s || !s->chestCol || s->chestCol->destroyed()) return nullptr;
    return s->chestCol->getComponent<chest>();
}

// The number alone does not say which slot is meant, since a bag slot and a chest slot can share
// it; the button's parent tells them apart, so both are stored. They are set before the marker is
// looked up, so a move works without a marker too.
void inventoryUI::OnButtonPressed() {
    display* d = display::of(scene());
    if (!d) return;
    d->movObjectIndex = invNumber;
    d->movObjectButton = &gameObject();
    engine::GameObject* marker = d->movObjectIndicator;
    if (!marker) return;
    engine::SpriteId icon = engine::kNoSprite;
    if (auto* child = gameObject().child(0))
        if (auto* img = child->getComponent<engine::Image>()) icon = img->sprite;
    if (auto* sr = marker->getComponentInChildren<engine::SpriteRenderer>(true)) sr->sprite = icon;
    marker->setActive(true);
    // The camera's view grows with its orthographic size, so scaling the marker by it keeps the
    // marker equally large on screen: twice the size gives twice the scale.
    float size = scene().requireMainCamera().getComponent<engine::Camera>()->orthographicSize;
    marker->setLocalScale({kMarkerScale * size, kMarkerScale * size});
}

bool inventoryUI::pointerOverMe() const {
    engine::Vec2 at = engine().input.pointerPosition();
    // Most buttons are nowhere near the pointer: skip the full hit test for them.
    if (!engine().uiScreenRect(gameObject()).contains(at.x, at.y)) return false;
    // A hit may land on the button's icon or count text, so the search climbs from each hit
    // through its parents until it meets this button.
    for (engine::GameObject* hit : engine().uiHitAll(at))
        for (engine::GameObject* o = hit; o; o = o->parent())
            if (o == &gameObject()) return true;
    return false;
}

// Runs on each slot button for the same release. The marker is hidden before the pointer test, so
// it goes away even when the finger lifts outside the slots; past that test, the button acts as
// the target of the drop.
void inventoryUI::update() {
    const engine::Touch* p = engine().input.primary();
    if (!p || p->phase != engine::TouchPhase::Ended) return;
    display* d = display::of(scene());
    if (!d) return;
    // The inventory button carries the same component but is no slot to drop on.
    bool slot = isChestButton(gameObject()) ||
                std::find(d->inventoryShortButtons.begin(), d->inventoryShortButtons.end(),
                          &gameObject()) != d->inventoryShortButtons.end();
    if (!slot) return;
    if (d->movObjectIndicator) d->movObjectIndicator->setActive(false);
    if (!pointerOverMe()) return;
    auto* s = d->player ? d->player->getComponent<stick>() : nullptr;
    if (!s) return;
    chest* box = chestInReach(*d);
    int from = d->movObjectIndex;
    int to = invNumber;
    // A negative index means no move is pending, either because none began or because one has
    // already been completed.
    if (from < 0) return;
    engine::GameObject* source = d->movObjectButton;
    if (!source || source == &gameObject() || source->destroyed()) return;
    bool fromChest = isChestButton(*source);
    bool toChest = isChestButton(gameObject());
    Inventory& inv = s->inventory;
    if (!fromChest && inv.itemValue[static_cast<std::size_t>(from)] < 1) return;
    // A move with a chest at either end needs that chest still in reach. This has to come before
    // the next check, which reads through box.
    if ((fromChest || toChest) && !box) return;
    if (fromChest && box->itemValue[static_cast<std::size_t>(from)] < 1) return;
    if (!fromChest) d->movObjectButton = nullptr;

    SlotRef src = fromChest ? slotOf(box->itemName, box->itemValue, box->itemIndex, from)
                            : slotOf(inv.itemName, inv.itemValue, inv.itemIndex, from);
    SlotRef dst = toChest ? slotOf(box->itemName, box->itemValue, box->itemIndex, to)
                          : slotOf(inv.itemName, inv.itemValue, inv.itemIndex, to);
    // The source is copied first because it is overwritten before the target is. Dropping 5 wood
    // on 2 sand leaves 2 sand in the source and 5 wood in the target. Kinds are not compared, so 5
    // wood dropped on 2 wood also trade places and do not stack to 7.
    std::string savedName = *src.name;
    int savedValue = *src.value;
    int savedIndex = *src.index;
    if (*dst.value < 1) {
        *src.name = "";
        *src.value = 0;
        *src.index = 0;
        showSlot(*source, d->blankTrans, "");
    } else {
        *src.name = *dst.name;
        *src.value = *dst.value;
        *src.index = *dst.index;
        // This must be drawn while the target still holds its old item, as the writes below
        // replace it.
        showSlot(*source, d->itemSprite(*dst.index), std::to_string(*dst.value));
    }
    *dst.name = savedName;
    *dst.value = savedValue;
    *dst.index = savedIndex;
    d->setActiveUIButtons();
    showSlot(gameObject(), d->itemSprite(savedIndex), std::to_string(savedValue));
    // This ends the move, so a further release finds a negative index and does nothing.
    d->movObjectIndex = -1;
}

void inventoryUI::onClickShortInventory() {
    display* d = display::of(scene());
    if (!d) return;
    d->adChance();
    choose();
}

// Also called after a craft, to choose the slot of the result. The adChance() call stays in the
// click handler, so that path does not run it.
void inventoryUI::choose() {
    display* d = display::of(scene());
    if (!d) return;
    d->globalItemSelected = invNumber;
    markSelected();
    if (!d->inventoryShortButtons.empty())
        if (engine::GameObject* bar = d->inventoryShortButtons.front()->parent())
            if (auto* view = bar->getComponent<selectionView>()) view->chosen(invNumber);
}

void inventoryUI::markSelected() {
    display* d = display::of(scene());
    if (!d) return;
    d->setActiveUIButtons();
    engine::GameObject* marker = d->invSelect;
    if (!marker) return;
    // Slots live in the bar and in the long panel: the frame moves to the tapped slot's panel,
    // drawn after the slots so it frames them.
    engine::GameObject& button = gameObject();
    // The parent has to change first: the local position copied below means the same place only
    // when the marker and the button share a parent.
    if (marker->parent() != button.parent()) marker->setParent(button.parent(), false);
    marker->setAsLastSibling();
    marker->setLocalPosition(button.localPosition());
    auto* to = marker->getComponent<engine::UIRect>();
    auto* from = button.getComponent<engine::UIRect>();
    if (!to || !from) return;
    to->placeAs(*from);
}

void inventoryUI::onClickLongActive() {
    display* d = display::of(scene());
    if (!d || !d->longInventory) return;
    engine::GameObject& panel = *d->longInventory;
    if (panel.activeSelf()) {
        closeLongInventory();
        return;
    }
    auto* ads = scene().requireMainCamera().getComponent<admob>();
    d->adChance();
    if (ads) ads->ShowBanner();
    panel.setActive(true);
    if (auto* view = panel.getComponent<bagView>()) view->opened();
}

// Does nothing when the panel is already shut, so a repeated call does not run adChance() or
// closed() again. The chest panel is not touched here; chestScreen hides it on its next update,
// once it sees the long inventory inactive.
void inventoryUI::closeLongInventory() {
    display* d = display::of(scene());
    if (!d || !d->longInventory || !d->longInventory->activeSelf()) return;
    auto* ads = scene().requireMainCamera().getComponent<admob>();
    engine::GameObject& panel = *d->longInventory;
    if (ads) ads->HideBanner();
    d->adChance();
    panel.setActive(false);
    if (auto* view = panel.getComponent<bagView>()) view->closed();
    // The hand-crafting panel closes along with the bag. Its shade is left to craftScreen::update,
    // which hides it once no crafting panel is open.
    auto* s = d->player ? d->player->getComponent<stick>() : nullptr;
    if (s && s->craftingInventorySelf && s->craftingInventorySelf->activeSelf())
        s->craftingInventorySelf->setActive(false);
}

}  // namespace game
