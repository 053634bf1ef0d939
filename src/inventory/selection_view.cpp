/*
 * Shows the name of a newly chosen slot's material for a moment and keeps a copy of the selected
 * slot visible while its button sits elsewhere. chosen() starts the timer by setting shownAt_, and
 * update() then runs the fade and the copy each frame. A shownAt_ below zero means that no name is
 * showing.
 */
#include "inventory/selection_view.hpp"

#include <algorithm>
#include <string>

#include "engine/engine.hpp"
#include "hub/display.hpp"
#include "inventory/bag_order.hpp"
#include "player/stick.hpp"

namespace game {

namespace {

engine::Color withAlpha(engine::Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

}  // namespace

void selectionView::chosen(int slot) {
    display* d = display::of(scene());
    auto* s = d && d->player ? d->player->getComponent<stick>() : nullptr;
    std::string_view title = s ? materialTitle(s->inventory.nameAt(slot)) : std::string_view{};
    if (!nameLabel) return;
    // The colours are read once, before the first fade. Read again later, they could already carry
    // a reduced alpha, and each choice would start paler.
    if (!coloursKept_) {
        if (nameText) textColour_ = nameText->color;
        if (nameBack) backColour_ = nameBack->color;
        coloursKept_ = true;
    }
    if (title.empty()) {  // an empty slot has no name to show
        shownAt_ = -1;
        nameLabel->setActive(false);
        showHeld();
        return;
    }
    if (nameText) nameText->text = std::string(title);
    shownAt_ = engine().time.time;
    // Runs before the label appears, so it never shows with the alpha left from an earlier fade.
    fadeName();
    nameLabel->setActive(true);
    showHeld();
}

void selectionView::fadeName() {
    if (!nameLabel || shownAt_ < 0) return;
    double age = engine().time.time - shownAt_;
    if (age >= kNameSeconds) {
        shownAt_ = -1;
        nameLabel->setActive(false);
        return;
    }
    // Full until 1.1 s; at 1.3 s, (1.5 - 1.3) / 0.4 gives half the kept alpha.
    float alpha = static_cast<float>(std::clamp((kNameSeconds - age) / kNameFade, 0.0, 1.0));
    if (nameText) nameText->color = withAlpha(textColour_, alpha);
    if (nameBack) nameBack->color = withAlpha(backColour_, alpha);
}

void selectionView::showHeld() {
    if (!held) return;
    display* d = display::of(scene());
    int slot = d ? d->globalItemSelected : 0;
    engine::GameObject* button =
        d && slot >= 0 && slot < static_cast<int>(d->inventoryShortButtons.size())
            ? d->inventoryShortButtons[static_cast<std::size_t>(slot)]
            : nullptr;
    // A button parented directly to this object already shows the slot, so no copy is needed.
    bool show = button && button->parent() != &gameObject();
    if (show) {
        // The same icon and count the bag shows for the slot.
        if (heldIcon)
            if (auto* child = button->child(0))
                if (auto* img = child->getComponent<engine::Image>())
                    heldIcon->sprite = img->sprite;
        if (heldCount)
            if (auto* child = button->child(1))
                if (auto* text = child->getComponent<engine::Text>()) heldCount->text = text->text;
    }
    if (held->activeSelf() != show) held->setActive(show);
}

void selectionView::update() {
    fadeName();
    showHeld();
}

}  // namespace game
