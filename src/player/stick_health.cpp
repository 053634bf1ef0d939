// The character's health: a slow drain, hurts with a push, healing, and death.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.hpp"
#include "base/settings_keys.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "hub/camera_follow.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"

namespace game {

namespace {

void hide(engine::GameObject* obj) {
    if (obj) obj->setActive(false);
}

engine::GameObject* parentOf(engine::GameObject* obj) {
    return obj ? obj->parent() : nullptr;
}

}  // namespace

// Each run waits, takes one drain and starts the next run, so the chain ends once health is found
// used up. A drain that brings health to 0 does not kill at once: death comes when the next run
// wakes, kDrainEvery later.
engine::Routine stick::minusHealth() {
    co_await wait(kDrainEvery);
    if (health > 0) {
        health -= kDrain;
        refreshHealthBar();
        startRoutine(minusHealth());
    } else {
        playerDied();
    }
}

void stick::refreshHealthBar() {
    if (!healthBar) return;
    // The bar shrinks by its x scale alone: half of kFullHealth gives 0.5, and the height is kept.
    healthBar->setLocalScale({health / kFullHealth, healthBar->localScale().y});
}

void stick::minusHealthWithBounce(float hlt, const engine::Collider* col) {
    engine::GameObject& self = gameObject();
    engine::Vec3 p = self.position();
    // Without a collider the cause is taken to be at the character's own place, so the difference
    // is 0 and the push goes right. With the character at x 3 and the cause at x 5, the difference
    // is -2 and the push goes left.
    engine::Vec3 from = col ? col->gameObject().position() : p;
    // Pushed away from the cause; straight above or below it counts as to its right.
    float sx = p.x - from.x >= 0 ? 1.0f : -1.0f;
    if (auto* rb = self.getComponent<engine::RigidBody>())
        rb->addForce({kHurtPush * sx, rb->velocity().y});
    display* d = display::of(scene());
    if (d && d->globalSound && aSource.size() > 1) {
        int k = engine().random.range(sound::hurt, sound::hurt2 + 1);
        if (k < static_cast<int>(d->soundClips.size())) {
            aSource[1]->clip = d->soundClips[static_cast<std::size_t>(k)];
            aSource[1]->Play();
        }
    }
    // A hurt that would leave exactly 0 kills: 20 health less 20 goes to playerDied, which sets
    // health to 0 itself.
    if (health - hlt > 0) {
        health -= hlt;
        refreshHealthBar();
    } else {
        playerDied();
    }
}

void stick::addHealth(float amount) {
    // Healing stops at healthMax: if that were 100, then 95 and 10 more would give 100.
    health = std::min(healthMax, health + amount);
    refreshHealthBar();
}

void stick::playerDied() {
    engine::Engine& e = engine();
    wipeSettings(e.settings);
    health = 0;
    refreshHealthBar();
    display* d = display::of(scene());
    if (d) {
        for (engine::GameObject* b : d->uiButtons) hide(b);
        hide(parentOf(healthBar));
        if (d->clockText) hide(d->clockText->gameObject().parent());
        if (!d->inventoryShortButtons.empty()) hide(parentOf(d->inventoryShortButtons.front()));
        hide(d->jumpButton);
    }
    if (joy) hide(&joy->gameObject());
    // gameKeeper::over reads this flag, and its next update then ends the stored game instead of
    // saving it.
    live = false;
    if (engine::GameObject* cam = scene().mainCamera())
        if (auto* follow = cam->getComponent<cameraFollow>()) follow->follow = false;
    gameEnd();
}

void stick::gameEnd() {
    display* d = display::of(scene());
    if (!d || !d->gameEndUI) return;
    // The end screen tells a death from a house left unfinished.
    if (d->gameEndTitle) d->gameEndTitle->text = "YOU DIED";
    if (d->gameEndHint) d->gameEndHint->text = "Lava, cactus and zombies hurt. Eat to heal.";
    // A dead builder cannot build on.
    d->offerKeepBuilding(false);
    // The wipe keeps only the builder: the screen says what went with it.
    if (engine::Text* reset = d->gameEndReset) {
        reset->text = "Your house counter, colour and sound are reset.";
        reset->gameObject().setActive(true);
    }
    d->gameEndUI->setActive(true);
}

}  // namespace game
