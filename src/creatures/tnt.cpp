/*
 * Runs a block's explosion from lit fuse to removal. Explode() starts a routine that sets the
 * animation going, waits kFuse seconds and calls blast(), with startedExplode keeping a second
 * fuse from being lit. blast() puts an effect copy in place, plays the sound, then goes through
 * what the circle touches: the player is hurt, other TNT and the spared names are left, the rest
 * is destroyed. The block itself stays for kSpentLife seconds, hidden and without its collider.
 */
#include "creatures/tnt.hpp"

#include <string>
#include <vector>

#include "base/cell_index.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "hub/hurtable.hpp"

namespace game {

namespace {

constexpr std::string_view kTntName = "tnt(Clone)";
constexpr std::string_view kPlayerName = "stick";
constexpr std::string_view kSpared[] = {"invButton1", "invButton2", "invButton3", "invButton4",
                                        "invButton5", "invButton6", "invButton7"};
// What keeps the world whole: the zone under it that ends a fall, and the clean-up beside it.
// Blown away, a character falling out of the world would fall for ever.
constexpr std::string_view kWorldEdges[] = {"DeleteChecker", "cleanUpArea", "worldEdge"};

// Names must match in full: "invButton1" is spared, "invButton1(Clone)" is not.
bool spared(std::string_view name) {
    for (auto s : kSpared)
        if (name == s) return true;
    for (auto s : kWorldEdges)
        if (name == s) return true;
    return false;
}

}  // namespace

void Tnt::awake() {
    startedExplode = false;
    anim = gameObject().getComponent<engine::Animator>();
    aSource = gameObject().getComponent<engine::AudioSource>();
}

void Tnt::Explode() {
    if (startedExplode) return;
    startRoutine(WaitAndExplode());
    startedExplode = true;
}

engine::Routine Tnt::WaitAndExplode() {
    if (anim) anim->SetTrigger("exploding");
    co_await wait(kFuse);
    blast();
}

void Tnt::blast() {
    engine::Scene& s = scene();
    engine::GameObject& self = gameObject();
    engine::Vec3 at = self.position();
    display* d = display::of(s);
    if (d && d->effects && d->effects->childCount() > 0)
        if (engine::GameObject* fx = d->effects->child(0)) {
            engine::GameObject& copy = s.instantiate(*fx, {at.x, at.y, 0.0f});
            copy.setRotation(0);
            copy.setActive(true);
            s.destroy(copy, kEffectLife);
        }
    if (d && d->globalSound && aSource) aSource->Play();

    auto* collider = self.getComponent<engine::Collider>();
    std::vector<engine::QueryHit> hits = s.physics().overlapCircleAll({at.x, at.y}, kRadius);
    bool playerHurt = false;
    // Removed as found: an object with several colliders in reach is met again, already gone.
    for (const engine::QueryHit& hit : hits) {
        engine::GameObject* obj = hit.object;
        // Destroying self here would cut short the kSpentLife delay set at the end.
        if (!obj || obj->destroyed() || obj == &self) continue;
        // Neighbouring TNT is neither destroyed nor lit by this blast.
        if (obj->name == kTntName) continue;
        if (obj->name == kPlayerName) {
            // The query can return the player once per collider; without this flag two hits would
            // cost 140 instead of 70.
            if (playerHurt) continue;
            playerHurt = true;
            if (auto* st = obj->getComponent<Hurtable>())
                st->minusHealthWithBounce(kPlayerDamage, collider);
            continue;
        }
        if (spared(obj->name)) continue;
        s.destroy(*obj);
    }
    // Hidden and out of the way at once, while the object carrying aSource lasts 3 more seconds.
    if (auto* sr = self.getComponent<engine::SpriteRenderer>()) sr->enabled = false;
    if (collider) collider->setEnabled(false);
    if (auto* cb = self.getComponent<CellBlock>()) cb->refresh();
    s.destroy(self, kSpentLife);
}

void Tnt::fields(engine::Fields& f) const {
    f("startedExplode", startedExplode);
    f("anim", static_cast<bool>(anim));
    f("aSource", static_cast<bool>(aSource));
}

}  // namespace game
