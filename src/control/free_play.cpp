// Free play: after the challenge is scored, KEEP BUILDING lets the world go on without a clock
// or a blueprint. The score stays as it was recorded.
#include <fmt/format.h>

#include "engine/engine.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"

namespace game {

namespace {
void showParent(engine::GameObject* child, bool on) {
    if (child && child->parent()) child->parent()->setActive(on);
}
}  // namespace

void display::offerKeepBuilding(bool on) {
    for (engine::GameObject* b : keepBuildingButtons)
        if (b) b->setActive(on);
}

void display::KeepBuilding() {
    auto* s = player ? player->getComponent<stick>() : nullptr;
    // Only from a scored challenge, with a builder alive to go on with.
    if (!finished || freePlay || !s || !s->live) return;
    if (gameEndUI) gameEndUI->setActive(false);
    if (gameCompletedUI) gameCompletedUI->setActive(false);
    startFreePlay();
}

void display::startFreePlay() {
    finished = true;
    freePlay = true;
    if (countdownPanel) countdownPanel->setActive(false);
    // Nothing checks the blueprint any more: its shadows and marks go.
    if (blockSenkaFolder) blockSenkaFolder->setActive(false);
    auto* s = player ? player->getComponent<stick>() : nullptr;
    if (s && s->live) {
        showParent(s->healthBar, true);
        if (clockText) showParent(&clockText->gameObject(), true);
        if (!inventoryShortButtons.empty()) showParent(inventoryShortButtons[0], true);
        if (s->joy) s->joy->gameObject().setActive(true);
    }
    if (doneButton) doneButton->setActive(false);
    if (dayText) {
        dayText->text = fmt::format("DAY {}", dayCount);
        dayText->color = dayColour_;
    }
    if (pauseNextButton) pauseNextButton->setActive(true);
    if (aSource.size() > 1 && tuneVolume_ >= 0) aSource[1]->setVolume(tuneVolume_);
}

}  // namespace game
