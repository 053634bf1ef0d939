#include "inventory/button_ui.hpp"

#include <cstddef>

#include "base/catalogue.hpp"
#include "base/numbers.hpp"
#include "creatures/egg.hpp"
#include "creatures/tnt.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"

namespace game {

namespace {

struct Actors {
    display* d = nullptr;
    stick* s = nullptr;
};

Actors actors(engine::Scene& scene) {
    Actors a;
    a.d = display::of(scene);
    if (a.d && a.d->player) a.s = a.d->player->getComponent<stick>();
    return a;
}

// The name in the selected slot ("" when the selection is out of range).
const std::string& selectedName(const display& d, const stick& s) {
    return s.inventory.nameAt(d.globalItemSelected);
}

}  // namespace

void buttonUI::onClickEat() {
    auto [d, s] = actors(scene());
    if (!d || !s) return;
    const Material* m = materialByName(selectedName(*d, *s));
    if (!m || m->food <= 0) return;
    s->addHealth(static_cast<float>(m->food));
    d->playSound(sound::eating);
}

void buttonUI::onClickThrow() {
    auto [d, s] = actors(scene());
    if (!d || !s) return;
    if (selectedName(*d, *s) != "egg") {
        s->DropItem();
        return;
    }
    if (kind::egg >= static_cast<int>(d->items.size()) || !d->items[kind::egg]) return;
    engine::GameObject& self = s->gameObject();
    float f = self.localScale().x > 0 ? 1.0f : -1.0f;
    engine::Vec3 p = self.position();
    // Not under the blocks' folder: a thrown egg is no block of the world.
    engine::GameObject& thrown = scene().instantiate(*d->items[kind::egg], {p.x + f, p.y, 0.0f});
    thrown.setRotation(0);
    thrown.setActive(true);
    if (auto* rb = thrown.getComponent<engine::RigidBody>())
        rb->setVelocity({kThrowSpeedX * f, kThrowSpeedY});
    // A thrown egg breaks where it lands.
    if (auto* e = thrown.getComponent<egg>()) e->razbijanje = true;
}

void buttonUI::onClickLighter() {
    auto [d, s] = actors(scene());
    if (!d || !s || !s->tntObject) return;
    if (auto* t = s->tntObject->getComponent<Tnt>()) t->Explode();
}

void buttonUI::onClickAttack() {
    auto [d, s] = actors(scene());
    if (!d || !s || s->attack) return;
    const std::string& w = selectedName(*d, *s);
    int entry = w == "stoneSword" ? 1 : (w == "woodSword" ? 0 : -1);
    if (entry >= 0)
        if (engine::GameObject* hand = s->handItem())
            if (auto* sr = hand->getComponent<engine::SpriteRenderer>();
                sr && entry < static_cast<int>(d->swordsSprite.size()))
                sr->sprite = d->swordsSprite[static_cast<std::size_t>(entry)];
    // Every press swings, a sword or not: the swing's end is what ends the attack, and the button
    // can still be up without a sword (an egg chosen after a sword keeps it), which would
    // otherwise leave the attack on for good.
    if (s->anim) s->anim->SetTrigger("fight1");
    s->attack = true;
}

void buttonUI::onClickSleep() {
    auto [d, s] = actors(scene());
    if (!d || !s) return;
    engine::GameObject* bed = s->bedToSleep;
    if (bed && !s->sleep && d->weatherTime > kSleepAfter) {
        s->sleep = true;
        if (s->anim) s->anim->SetTrigger("stickSleep");
        if (s->attack) s->attack = false;
        s->gameObject().setPosition(stick::bedSpot(*bed));
        d->StartPlayerSleep();
        return;
    }
    bool bannerShown = d->blockError && d->blockError->activeSelf();
    if (!bannerShown) d->BlockPostError("You can't sleep, it's still day");
}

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
