// Creatures in the running game: frames with zombies chasing the player.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstddef>
#include <iterator>
#include <vector>

#include "base/catalogue.hpp"
#include "creatures/zombie.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "game_fixture.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"

namespace {

using bench::Game;

constexpr const char* kZombieName = "zombie1(Clone)";

// Frames of one challenge at most (the clock runs 170 s), as for the idle frame.
constexpr int kChaseFrames = 6000;
// Time for the new zombies to land, take their first look around and close in.
constexpr int kSettleFrames = 300;

// Where the ten stand at first, as offsets along the ground from the player: one against it on
// each side, the others in a loose line behind them, all well inside the chase distance.
// The two bodies' half widths are about 0.37 and 0.35: the nearest start a hair clear of the
// player and walk into it at once.
constexpr float kTouching = 0.75f;
constexpr float kOffsets[] = {-kTouching, kTouching, -2.0f, 2.0f,  -3.4f,
                              3.4f,       -4.8f,     4.8f,  -6.2f, 6.2f};
static_assert(std::size(kOffsets) == 10);
static_assert(6.2f < game::zombie::kChaseDistance);

struct Chase {
    engine::GameObject* player = nullptr;
    game::stick* character = nullptr;
    std::vector<engine::GameObject*> zombies;

    int chasing() const {
        int n = 0;
        for (auto* z : zombies)
            if (z->live())
                if (auto* c = z->getComponent<game::zombie>(); c && c->go) ++n;
        return n;
    }

    // Zombies whose bodies touch the player's now.
    int touchingPlayer() const {
        auto* rb = player->getComponent<engine::RigidBody>();
        if (!rb || !rb->body()) return 0;
        int n = 0;
        std::vector<const b2Body*> seen;
        for (b2ContactEdge* e = rb->body()->GetContactList(); e; e = e->next) {
            if (!e->contact->IsTouching()) continue;
            const b2Body* other = e->other;
            bool counted = false;
            for (const b2Body* b : seen) counted = counted || b == other;
            if (counted) continue;
            for (auto* z : zombies) {
                auto* zb = z->live() ? z->getComponent<engine::RigidBody>() : nullptr;
                if (zb && zb->body() == other) {
                    seen.push_back(other);
                    ++n;
                    break;
                }
            }
        }
        return n;
    }
};

// Would a swing with the selected slot strike? Then the held attack would fell the zombies.
bool weaponInHand(Game& g, const game::stick& character) {
    const int slot = g.controller().globalItemSelected;
    if (slot < 0 || slot >= game::Inventory::kSlots) return false;
    const game::Material* m =
        game::materialByName(character.inventory.itemName[static_cast<std::size_t>(slot)]);
    return m && m->tag == game::kTagWeapon;
}

// Ten copies of the scene's own zombie (one of the two standing far out) set down on the ground
// around the player.
Chase setUpChase(Game& g) {
    engine::Scene& s = g.scene();
    Chase c;
    c.player = g.controller().player.get();
    c.character = c.player->getComponent<game::stick>();
    engine::GameObject* original = s.find(kZombieName);
    if (!original) return c;
    const engine::Vec3 p = c.player->position();
    // A zombie stands as tall as the player, so at the player's height its feet are on the same
    // ground; a hair above it, so that it settles instead of starting caught in it.
    const float y = p.y + 0.05f;
    for (float dx : kOffsets) {
        engine::GameObject& z = s.instantiate(*original, {p.x + dx, y, 0});
        z.name = kZombieName;  // a copy of a copy: named as every zombie in the world is
        z.setActive(true);
        c.zombies.push_back(&z);
    }
    return c;
}

// The chase under way and settled, with the player's swing held on (see below); false, with the
// benchmark marked failed, when the scene cannot give it.
bool startChase(Game& g, Chase& c, benchmark::State& state) {
    g.startChallenge();
    c = setUpChase(g);
    if (!c.character || c.zombies.empty()) {
        state.SkipWithError("no player or no zombie in the game scene");
        return false;
    }
    if (weaponInHand(g, *c.character)) {
        state.SkipWithError("the player starts with a weapon selected");
        return false;
    }
    c.character->attack = true;
    g.frames(kSettleFrames);
    return true;
}

// The running challenge with ten zombies pressing in on the player, who stands still on the
// ground with one of them against each side and the rest crowding behind. The player's "attack"
// is held on, so that a zombie walking into it meets a swing instead of a hurt; with no weapon
// in the selected slot the swing does nothing either, and nobody's health changes: every frame
// measured is one of the same chase, never a bounce, a death or a fallen zombie.
void BM_GameFrameTenChasingZombies(benchmark::State& state) {
    Game g;
    Chase c;
    if (!startChase(g, c, state)) return;
    for (auto _ : state) g.engine.frame();
    state.counters["zombies"] = static_cast<double>(c.zombies.size());
    state.counters["chasing"] = c.chasing();
    state.counters["touching"] = c.touchingPlayer();
    state.counters["alive"] = c.character->live ? 1 : 0;
    state.counters["health"] = c.character->health;
    state.counters["bodies"] = static_cast<double>(g.scene().physics().bodyCount());
    state.counters["awake"] = g.awakeDynamicBodies();
    state.counters["contacts"] = g.scene().physics().world().GetContactCount();
}
BENCHMARK(BM_GameFrameTenChasingZombies)->Iterations(kChaseFrames)->Unit(benchmark::kMicrosecond);

// Box2D alone on a copy of that chase's world, one 0.02 s step, with what the game does to the
// bodies between steps done by hand: each zombie keeps walking at the player, the player is held
// still. The floor under the chase frame, as the bare step is under the idle one.
void BM_ChaseWorldBareStep(benchmark::State& state) {
    b2World world({0, 0});
    std::vector<b2Body*> walkers;
    std::vector<float> walk;
    b2Body* held = nullptr;
    {
        Game g;
        Chase c;
        if (!startChase(g, c, state)) return;
        // Which of the game's bodies is whose, by their place in the body list (copied in order).
        b2World& from = g.scene().physics().world();
        std::vector<b2Body*> mine;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) mine.push_back(b);
        bench::copyWorld(from, world);
        std::vector<b2Body*> copies;
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) copies.push_back(b);
        auto copyOf = [&](const engine::GameObject& o) -> b2Body* {
            auto* rb = o.getComponent<engine::RigidBody>();
            for (std::size_t i = 0; rb && i < mine.size() && i < copies.size(); ++i)
                if (mine[i] == rb->body()) return copies[i];
            return nullptr;
        };
        held = copyOf(*c.player);
        for (auto* z : c.zombies) {
            auto* zc = z->getComponent<game::zombie>();
            b2Body* b = copyOf(*z);
            if (!b || !zc || !zc->go) continue;
            walkers.push_back(b);
            walk.push_back(static_cast<float>(zc->dir) * game::zombie::kWalkSpeed);
        }
    }
    auto step = [&] {
        for (std::size_t i = 0; i < walkers.size(); ++i)
            walkers[i]->SetLinearVelocity({walk[i], walkers[i]->GetLinearVelocity().y});
        if (held) held->SetLinearVelocity({0, 0});
        world.Step(engine::Physics::kStep, engine::Physics::kVelocityIterations,
                   engine::Physics::kPositionIterations);
    };
    // The copy starts without contacts: let it find them and settle, as the game's world had.
    for (int i = 0; i < 150; ++i) step();
    for (auto _ : state) step();
    state.counters["walkers"] = static_cast<double>(walkers.size());
    state.counters["bodies"] = world.GetBodyCount();
    state.counters["contacts"] = world.GetContactCount();
    int touching = 0;
    for (b2Contact* k = world.GetContactList(); k; k = k->GetNext()) touching += k->IsTouching();
    state.counters["touching_contacts"] = touching;
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->IsAwake() && b->GetType() == b2_dynamicBody) ++awake;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_ChaseWorldBareStep)->Unit(benchmark::kMicrosecond);

}  // namespace
