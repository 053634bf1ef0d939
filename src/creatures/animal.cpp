/*
 * Moves the farm animals and runs their breeding, growing up and egg laying as chains of timed
 * routines. Each start() looks up the components first, then launches the chains, which go on by
 * starting a fresh run of themselves. The wander chain writes go and dir, and update() turns them
 * into horizontal speed. Young are copied from the display's block list and eggs from its item
 * list, so without a display nothing new appears.
 */
#include "creatures/animal.hpp"

#include <cmath>
#include <cstddef>

#include "engine/engine.hpp"
#include "engine/scene.hpp"
#include "hub/display.hpp"

namespace game {

namespace {

// Compared with the whole object name, so water named otherwise lifts no animal.
constexpr std::string_view kWaterName = "water(Clone)";
constexpr const char* kStayTrigger = "stay";

float planarDistance(engine::Vec3 a, engine::Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Entry k of a template list, or null where the list is shorter.
engine::GameObject* entry(const std::vector<engine::ObjectRef>& list, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < list.size() ? list[static_cast<std::size_t>(k)]
                                                               : nullptr;
}

}  // namespace

// ---- The whole family ----

template <typename Self>
void farmAnimal<Self>::lookUpParts() {
    engine::GameObject& self = this->gameObject();
    aSource = self.getComponent<engine::AudioSource>();
    rb = self.getComponent<engine::RigidBody>();
    anim = self.getComponent<engine::Animator>();
}

// Vertical speed is carried over, so falling and the rise in water go on during a walk. While
// standing nothing is written, and the body slows by its own drag and friction.
template <typename Self>
void farmAnimal<Self>::update() {
    if (!go || !rb) return;
    rb->setVelocity({static_cast<float>(dir) * kWalkSpeed, rb->velocity().y});
}

template <typename Self>
void farmAnimal<Self>::onTriggerStay(engine::GameObject& other) {
    if (other.name == kWaterName && rb) rb->setVelocity({rb->velocity().x, kWaterRise});
}

// Walking, it stops and stands for a while; standing, it sets off for a moment in a direction
// drawn anew, turned to face it, and calls at the end of the walk if the player is near.
template <typename Self>
engine::Routine farmAnimal<Self>::waitRunAndChangeDirection() {
    if (go) {
        go = false;
        if (anim) anim->SetTrigger(kStayTrigger);
        co_await this->wait(between(kStandMin, kStandMax));
        // go alone picks the branch, and each run flips it before waiting, so the successor takes
        // the other one.
        this->startRoutine(waitRunAndChangeDirection());
    } else {
        engine::GameObject& self = this->gameObject();
        go = true;
        if (anim) anim->SetTrigger(Self::kWalkTrigger);
        // Maps the coin's 0 or 1 to -1 (left) or 1 (right).
        dir = 2 * coin() - 1;
        engine::Vec2 scale = self.localScale();
        // A positive x scale faces left: with dir 1, a scale of 10 or -10 becomes -10. Taking abs
        // drops the old facing but keeps the size, so young stay at 6.
        self.setLocalScale({static_cast<float>(-dir) * std::abs(scale.x), scale.y});
        co_await this->wait(between(kWalkMin, kWalkMax));
        this->startRoutine(waitRunAndChangeDirection());
        if (distanceToPlayer() < kCallDistance) call();
    }
}

template <typename Self>
float farmAnimal<Self>::distanceToPlayer() const {
    display* d = display::of(this->scene());
    engine::GameObject* p = d ? d->player.get() : nullptr;
    // Infinity fails the kCallDistance test, so without a player no animal calls.
    if (!p) return kFarAway;
    return planarDistance(p->position(), this->gameObject().position());
}

template <typename Self>
void farmAnimal<Self>::call() {
    display* d = display::of(this->scene());
    if (!d || !aSource || d->soundClips.size() <= static_cast<std::size_t>(Self::kCallSound))
        return;
    aSource->clip = d->soundClips[static_cast<std::size_t>(Self::kCallSound)];
    aSource->Play();
}

template <typename Self>
int farmAnimal<Self>::coin() {
    return this->engine().random.range(0, 2);
}

template <typename Self>
float farmAnimal<Self>::between(float a, float b) {
    return this->engine().random.range(a, b);
}

template <typename Self>
void farmAnimal<Self>::remapReferences(const engine::RefMap& m) {
    engine::remapRef(rb, m);
    engine::remapRef(anim, m);
    engine::remapRef(aSource, m);
}

// ---- Pigs and sheep ----

template <typename Self>
void breedingAnimal<Self>::start() {
    this->lookUpParts();
    this->startRoutine(this->waitRunAndChangeDirection());
    // Drawn before small is tested, so young use up a random number too. For adults, 0 starts
    // breeding and 1 means this animal never breeds.
    int draw = this->coin();
    if (small)
        this->startRoutine(WaitAndGrowUp());
    else if (draw == 0)
        this->startRoutine(WaitAndCreateChildren());
}

template <typename Self>
engine::Routine breedingAnimal<Self>::WaitAndCreateChildren() {
    engine::Ref<display> d = display::of(this->scene());
    co_await this->wait(this->between(kBreedMin, kBreedMax));
    if (engine::GameObject* young = d ? entry(d->blocks, Self::kYoungKind) : nullptr) {
        engine::Vec3 p = this->gameObject().position();
        // Gives -1.6 or 1.6, so the newborn lands left or right with equal chance.
        float offset = static_cast<float>(2 * this->coin() - 1) * kNewbornOffset;
        engine::GameObject& child = this->scene().instantiate(*young, {p.x + offset, p.y, 0});
        child.setRotation(0);
        child.setLocalScale({kYoungScale, kYoungScale});
        // Young before it is live: its start-up sees it and grows up rather than breeds.
        if (auto* a = child.getComponent<Self>()) a->small = true;
        child.setActive(true);
    }
    // The chain ends for good on a 1, so once begun it makes two runs on average (1 + 1/2 + 1/4
    // and so on). A missing template skips the birth but not this draw.
    if (this->coin() == 0 && !small) this->startRoutine(WaitAndCreateChildren());
}

template <typename Self>
engine::Routine breedingAnimal<Self>::WaitAndGrowUp() {
    co_await this->wait(this->between(kGrowMin, kGrowMax));
    engine::GameObject& self = this->gameObject();
    small = false;
    // The new scale overwrites the sign as well, so it is read first: -6 becomes -10, not 10.
    float facing = self.localScale().x >= 0 ? 1.0f : -1.0f;
    self.setLocalScale({facing * kAdultScale, kAdultScale});
    engine::Vec3 p = self.position();
    // Scaling works around the origin, so without the lift the larger body would reach 0.15 into
    // the ground.
    self.setPosition(engine::Vec3{p.x, p.y + kGrowLift, p.z});
    if (this->coin() == 0) this->startRoutine(WaitAndCreateChildren());
}

// References are reported only as set or unset, not by what they point to.
template <typename Self>
void breedingAnimal<Self>::fields(engine::Fields& f) const {
    f("go", this->go);
    f("dir", this->dir);
    f("rb", static_cast<bool>(this->rb));
    f("anim", static_cast<bool>(this->anim));
    f("small", small);
    f("aSource", static_cast<bool>(this->aSource));
}

// ---- Chickens ----

void chicken::start() {
    lookUpParts();
    startRoutine(waitRunAndChangeDirection());
    startRoutine(waitAndDropEgg());
}

// The next run starts whether or not an egg was made, so a missing template costs one egg and does
// not end the laying.
engine::Routine chicken::waitAndDropEgg() {
    co_await wait(between(kLayMin, kLayMax));
    DropEgg();
    startRoutine(waitAndDropEgg());
}

void chicken::DropEgg() {
    display* d = display::of(scene());
    engine::GameObject* eggItem = d ? entry(d->items, kind::egg) : nullptr;
    if (!eggItem) return;
    engine::GameObject& laid = scene().instantiate(*eggItem, gameObject().position());
    laid.setRotation(0);
    laid.setActive(true);
}

void chicken::fields(engine::Fields& f) const {
    f("go", go);
    f("dir", dir);
    f("rb", static_cast<bool>(rb));
    f("anim", static_cast<bool>(anim));
    f("aSource", static_cast<bool>(aSource));
}

// The member bodies are in this source file, so other files can link against them only through
// these instantiations. A new kind needs its own line here, and a breeding kind needs one in both
// groups.
template class farmAnimal<pig>;
template class farmAnimal<sheep>;
template class farmAnimal<chicken>;
template class breedingAnimal<pig>;
template class breedingAnimal<sheep>;

}  // namespace game
