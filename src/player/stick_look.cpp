#include "player/stick_look.hpp"

#include <algorithm>
#include <iterator>

#include "base/catalogue.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/physics.hpp"
#include "engine/scene.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"

namespace game {

namespace {

// The sword's place and angle in each frame of the swing (the art's hand, in sprite units):
// raised behind the head, over the top, down in front.
struct SwordKey {
    float x, y, degrees;
};
constexpr SwordKey kSwordKeys[] = {
    {-0.85f, 1.35f, 70.0f}, {0.75f, 1.5f, 5.0f}, {0.8f, 0.1f, -80.0f}};
constexpr float kSwordFrame = 0.1f;

}  // namespace

void stickLook::update() {
    auto* s = gameObject().getComponent<stick>();
    if (!s) return;

    // Standing and running poses turn into the flying one; swinging and sleeping keep theirs.
    // Pushing down while standing on a block is no flight.
    if (s->anim) {
        bool flying = s->up || (s->down && !s->colGround);
        const std::string& state = s->anim->currentState();
        if (flying && (state == kIdleState || state == kRunState))
            s->anim->Play(std::string(kFlyState));
        else if (!flying && state == kFlyState)
            s->anim->Play(std::string(kIdleState));
    }

    swingSword(*s);
    holdSleeper(*s);

    if (s->aSource.empty()) return;
    engine::AudioSource& steps = *s->aSource[0];
    display* d = display::of(scene());
    bool running = (s->left || s->right) && s->colGround;
    if (running && d && d->globalSound && !steps.isPlaying()) {
        steps.loop = true;
        steps.Play();
    }
    // A release switches the loop off; the mixer is told to stop once that play has ended.
    if (!steps.loop && !steps.isPlaying()) steps.Stop();
}

}  // namespace game

namespace game {

// The sleeper lies where the bed put it: the body overlaps the bed a little there, and the physics
// would lift it off the mattress.
void stickLook::holdSleeper(stick& s) {
    if (!s.sleep) {
        sleeping_ = false;
        return;
    }
    engine::GameObject& self = gameObject();
    if (!sleeping_) {
        sleeping_ = true;
        bedSpot_ = self.position();
        // Where the sleep button laid it: the physics may have moved it since.
        if (engine::GameObject* bed = s.bedToSleep) bedSpot_ = stick::bedSpot(*bed);
    }
    self.setPosition(bedSpot_);
    if (auto* rb = self.getComponent<engine::RigidBody>()) rb->setVelocity({0, 0});
}

void stickLook::swingSword(stick& s) {
    engine::GameObject* hand = s.handItem();
    if (!hand || (!s.attack && !hand->activeSelf())) return;
    // Only a sword is held: any other swing is empty-handed.
    display* d = display::of(scene());
    bool sword = d && isWeapon(s.inventory.nameAt(d->globalItemSelected));
    bool swinging = sword && s.attack && s.anim && s.anim->currentState() == kSwingState;
    if (hand->activeSelf() != swinging) hand->setActive(swinging);
    if (!swinging) return;
    auto frame = static_cast<std::size_t>(s.anim->stateTime() / kSwordFrame);
    const SwordKey& k = kSwordKeys[std::min(frame, std::size(kSwordKeys) - 1)];
    hand->setLocalPosition({k.x, k.y, 0});
    float facing = gameObject().localScale().x < 0 ? -1.0f : 1.0f;
    hand->setRotation(k.degrees * facing);
}

}  // namespace game
