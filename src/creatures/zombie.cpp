/*
 * Drives a zombie through a repeating routine, a per-frame update and trigger contacts. The
 * routine measures the distance to the player and sets go, dir, the facing and the sensor
 * collider; update() turns go and dir into horizontal speed, and contacts reported to
 * onTriggerStay make it jump at blocks or rise in water. A hit sets udaren, which holds update()
 * off so that the push can act, until a short routine clears it.
 */
#include "creatures/zombie.hpp"

#include <cmath>
#include <cstddef>

#include "base/catalogue.hpp"
#include "base/numbers.hpp"
#include "creatures/zombie_look.hpp"
#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "hub/display.hpp"

namespace game {

namespace {

constexpr std::string_view kWaterName = "water(Clone)";
constexpr const char* kWalkTrigger = "walk";
constexpr const char* kStayTrigger = "stay";
// Shorter than this, the way from a hitter to the zombie has no direction.
constexpr float kNoLength = 1e-5f;

float planarDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void zombie::awake() {
    engine::GameObject& self = gameObject();
    health = kStartHealth;
    aSource = self.getComponent<engine::AudioSource>();
    rb = self.getComponent<engine::RigidBody>();
    anim = self.getComponent<engine::Animator>();
}

void zombie::start() {
    display* d = display::of(scene());
    player = d ? d->player.get() : nullptr;
    startRoutine(waitRunAndChangeDirection());
}

void zombie::update() {
    if (!go || udaren || !rb) return;
    rb->setVelocity({static_cast<float>(dir) * kWalkSpeed, rb->velocity().y});
}

void zombie::onTriggerStay(engine::GameObject& other) {
    if (other.name == kWaterName && rb) rb->setVelocity({rb->velocity().x, kWaterRise});
    if (other.tag == kTagBlock) Jump();
}

void zombie::Jump() {
    if (!canJump) return;
    if (rb) rb->setVelocity({rb->velocity().x, kJumpSpeed});
    canJump = false;
    startRoutine(WaitAndCanJump());
}

engine::Routine zombie::WaitAndCanJump() {
    co_await wait(kJumpCooldown);
    canJump = true;
}

engine::Routine zombie::WaitAndUdarenFalse() {
    co_await wait(kHitTime);
    udaren = false;
}

// One look around, a wait, and the next look: near enough, it turns to the player and walks,
// and groans if the player is still about once the wait is over; otherwise it stands.
engine::Routine zombie::waitRunAndChangeDirection() {
    // Without a player the distance is infinite and this test fails, so player is not null inside
    // the branch.
    if (distanceToPlayer() < kChaseDistance) {
        engine::GameObject& self = gameObject();
        go = true;
        if (anim) anim->SetTrigger(kWalkTrigger);
        dir = player->position().x < self.position().x ? -1 : 1;
        if (engine::Collider* s = sensor()) s->setEnabled(true);
        engine::Vec2 scale = self.localScale();
        // Walking left (dir -1) gives a positive x scale, walking right a negative one; abs()
        // drops the sign left by the previous turn.
        self.setLocalScale({static_cast<float>(-dir) * std::abs(scale.x), scale.y});
        co_await wait(waitSeconds());
        // Measured again after the wait and against a wider limit: a player who has moved from 7
        // to 10 units away still draws a groan.
        if (distanceToPlayer() < kGroanDistance) groan(display::of(scene()));
    } else {
        go = false;
        if (anim) anim->SetTrigger(kStayTrigger);
        if (engine::Collider* s = sensor()) s->setEnabled(false);
        co_await wait(waitSeconds());
    }
    // Each pass starts its successor and ends; the waits above, at least 1 s, keep passes from
    // piling up.
    startRoutine(waitRunAndChangeDirection());
}

void zombie::minusHealthWithBounce(float hlt, engine::Vec3 pos) {
    engine::GameObject& self = gameObject();
    if (self.destroyed()) return;  // already fallen: a stale hit changes nothing
    engine::Vec3 p = self.position();
    engine::Vec3 away{p.x - pos.x, p.y - pos.y, p.z - pos.z};
    float length = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
    // A hitter 3 to the left and 4 below gives length 5, u = (0.6, 0.8) and a force of (480, 400).
    engine::Vec2 u = length > kNoLength ? engine::Vec2{away.x / length, away.y / length}
                                        : engine::Vec2{0.0f, 0.0f};
    udaren = true;
    startRoutine(WaitAndUdarenFalse());
    if (rb) rb->addForce({u.x * kPushX, u.y * kPushY});
    display* d = display::of(scene());
    if (d && d->globalSound) groan(d);
    auto* look = self.getComponent<zombieLook>();
    // Exactly zero counts as a fall: from 100, one hit of 50 leaves 50 and the next ends it.
    if (health - hlt > 0) {
        health -= hlt;
        if (look) look->hurt();
    } else {
        if (d) d->zombiesCount -= 1;
        // fall() reads the position from this object, so it runs before destroy.
        if (look) look->fall();
        scene().destroy(self);
    }
}

float zombie::distanceToPlayer() const {
    engine::GameObject* p = player.get();
    if (!p) return kFarAway;
    return planarDistance(p->position(), gameObject().position());
}

engine::Collider* zombie::sensor() const {
    auto colliders = gameObject().getComponents<engine::Collider>();
    // Relies on makeZombieTemplate adding the look-ahead trigger second; with another order the
    // chase would switch a body collider on and off.
    return colliders.size() > 1 ? colliders[1] : nullptr;
}

void zombie::groan(const display* d) {
    if (!d || !aSource || d->soundClips.size() <= static_cast<std::size_t>(sound::zombie2)) return;
    // The +1 is there because the integer range leaves out its upper end.
    int k = engine().random.range(sound::zombie, sound::zombie2 + 1);
    aSource->clip = d->soundClips[static_cast<std::size_t>(k)];
    aSource->Play();
}

float zombie::waitSeconds() {
    return engine().random.range(kWaitMin, kWaitMax);
}

void zombie::fields(engine::Fields& f) const {
    f("go", go);
    f("dir", dir);
    f("rb", static_cast<bool>(rb));
    f("anim", static_cast<bool>(anim));
    f("player", player.get());
    f("canJump", canJump);
    f("health", health);
    f("udaren", udaren);
    f("aSource", static_cast<bool>(aSource));
}

void zombie::remapReferences(const engine::RefMap& m) {
    engine::remapRef(rb, m);
    engine::remapRef(anim, m);
    engine::remapRef(player, m);
    engine::remapRef(aSource, m);
}

}  // namespace game
