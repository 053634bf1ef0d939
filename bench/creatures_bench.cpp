// Creatures in the running game: frames with zombies chasing the player, a TNT block's blast.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <vector>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/world_block.hpp"
#include "creatures/tnt.hpp"
#include "creatures/zombie.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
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
        const bench::WorldCopy copy = bench::copyWorld(g.scene().physics().world(), world);
        held = copy.of(*c.player);
        for (auto* z : c.zombies) {
            auto* zc = z->getComponent<game::zombie>();
            b2Body* b = copy.of(*z);
            if (!b || !zc || !zc->go) continue;
            walkers.push_back(b);
            walk.push_back(static_cast<float>(zc->dir) * game::zombie::kWalkSpeed);
        }
    }
    auto step = [&] {
        for (std::size_t i = 0; i < walkers.size(); ++i)
            walkers[i]->SetLinearVelocity({walk[i], walkers[i]->GetLinearVelocity().y});
        if (held) held->SetLinearVelocity({0, 0});
        bench::step(world);
    };
    // The copy starts without contacts: let it find them and settle, as the game's world had.
    for (int i = 0; i < 150; ++i) step();
    for (auto _ : state) step();
    state.counters["walkers"] = static_cast<double>(walkers.size());
    state.counters["bodies"] = world.GetBodyCount();
    state.counters["contacts"] = world.GetContactCount();
    state.counters["touching_contacts"] = bench::touchingContacts(world);
    state.counters["awake"] = bench::awakeDynamicBodies(world);
}
BENCHMARK(BM_ChaseWorldBareStep)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The top block of the terrain at a column, under the blocks folder; null when it is dug out.
engine::GameObject* topBlock(bench::Game& g, int column) {
    for (int row = 12; row > -40; --row)
        for (const auto& hit : g.scene().physics().overlapPointAll(game::cellCentre(column, row)))
            if (hit.object && hit.object->parent() == g.controller().blocksFolder.get())
                return hit.object;
    return nullptr;
}

// A TNT block lit in the running challenge, in the top cell of the terrain, away from the player:
// the frame of its blast (what it blows away, the effect, the sound) and the frame that frees
// what went. Each blast is at a column of its own, eight metres from the last; a column is blown
// again, deeper, once every column has had its turn.
void BM_TntBlast(benchmark::State& state) {
    Game g;
    g.startChallenge();
    game::display& d = g.controller();
    const float px = d.player->position().x;
    std::vector<int> columns;
    for (int c = -37; c <= 37; c += 5)
        if (std::abs(game::cellCentre(c) - px) > 8.0f) columns.push_back(c);
    const engine::GameObject& tnt = *d.blocks[game::kind::tnt];
    std::size_t next = 0;
    // Lights one where the next column says; the lit block, or null when the column is spent.
    auto light = [&]() -> engine::GameObject* {
        const int column = columns[next++ % columns.size()];
        engine::GameObject* top = topBlock(g, column);
        if (!top) return nullptr;
        const engine::Vec3 at = top->position();
        g.scene().destroy(*top);
        auto& lit = game::placeWorldBlock(g.scene(), tnt, {at.x, at.y}, d.blocksFolder);
        g.frames(1);  // its start
        lit.getComponent<game::Tnt>()->Explode();
        return &lit;
    };
    auto blown = [](engine::GameObject& lit) {
        auto* sr = lit.getComponent<engine::SpriteRenderer>();
        return !lit.live() || !sr || !sr->enabled;
    };
    // How many frames the fuse burns, from a first blast.
    int fuse = 0;
    if (engine::GameObject* lit = light())
        while (!blown(*lit) && fuse < 600) {
            g.engine.frame();
            ++fuse;
        }
    if (fuse == 0 || fuse >= 600) {
        state.SkipWithError("a lit TNT block did not blow");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        g.frames(30);  // what the last blast left falls and settles
        engine::GameObject* lit = light();
        if (!lit) {
            state.SkipWithError("no terrain left to blow");
            break;
        }
        g.frames(fuse - 1);
        state.ResumeTiming();
        g.engine.frame();  // the blast
        g.engine.frame();  // what it removed is freed
        state.PauseTiming();
        if (!blown(*lit)) {
            state.SkipWithError("the blast did not come on its frame");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["fuse_frames"] = fuse;
    state.counters["fixtures"] = static_cast<double>(g.scene().physics().fixtureCount());
}
BENCHMARK(BM_TntBlast)->Iterations(45)->Unit(benchmark::kMicrosecond);

}  // namespace
