/*
 * Steps the opening countdown and hands control to the player when it ends. The beep for the first
 * number comes from start(); after that each "kraj" message from the animation reaches
 * endAnimation(), which shows the next number and triggers the animation again. Once GO! has
 * played, the same message starts the clock in display and shows the controls.
 */
#include "control/counting_number.hpp"

#include "engine/animator.hpp"
#include "engine/scene.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "ui/ui_sounds.hpp"

namespace game {

void CountingNumber::start() {
    if (auto* u = uiSounds::of(scene())) u->play(u->countdownBeep);
}

void CountingNumber::endAnimation(const std::string& message) {
    if (message != "kraj") return;
    auto* text = gameObject().getComponent<engine::Text>();
    auto* anim = gameObject().getComponent<engine::Animator>();
    uiSounds* sounds = uiSounds::of(scene());
    // awake() sets count to 3, so the messages lead to 2, 1, GO! with count 0, and on the fourth
    // to the start of play.
    if (count >= 2) {
        --count;
        if (text) text->text = std::to_string(count);
        if (anim) anim->SetTrigger("go");
        if (sounds) sounds->play(sounds->countdownBeep);
    } else if (count == 1) {
        count = 0;
        if (text) text->text = "GO!";
        if (anim) anim->SetTrigger("go");
        if (sounds) sounds->play(sounds->countdownGo);
    } else {
        display* d = display::of(scene());
        if (!d) return;
        auto* s = d->player ? d->player->getComponent<stick>() : nullptr;
        // A character that died during the countdown gets no challenge and no controls back.
        if (s && !s->live) {
            if (gameObject().parent()) gameObject().parent()->setActive(false);
            return;
        }
        d->SetTimerCount();
        if (s && s->joy) s->joy->gameObject().setActive(true);
        if (!d->inventoryShortButtons.empty() && d->inventoryShortButtons[0]->parent())
            d->inventoryShortButtons[0]->parent()->setActive(true);
        if (s && s->healthBar && s->healthBar->parent()) s->healthBar->parent()->setActive(true);
        if (d->clockText && d->clockText->gameObject().parent())
            d->clockText->gameObject().parent()->setActive(true);
        // The number goes away with its parent; while count is 0, another message would start the
        // clock again.
        if (gameObject().parent()) gameObject().parent()->setActive(false);
    }
}

}  // namespace game
