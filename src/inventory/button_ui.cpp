#include "inventory/button_ui.hpp"

#include "control/display.hpp"
#include "engine/scene.hpp"
#include "player/stick.hpp"

namespace game {

void buttonUI::OnClickDone() {
    display* d = display::of(scene());
    if (d && !d->finished) d->CheckFinish();
}

void buttonUI::onClickJump() {
    display* d = display::of(scene());
    if (!d || !d->player) return;
    if (auto* s = d->player->getComponent<stick>()) s->Jump();
}

}  // namespace game
