// The game scene: loading it (terrain and blueprint) and running its frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "game_fixture.hpp"
#include "hub/display.hpp"

namespace {

using bench::atlas;
using bench::Game;
using bench::sounds;

void BM_LoadGameScene(benchmark::State& state) {
    Game g(atlas(), sounds());
    g.engine.loadScene("Menu");
    for (auto _ : state) {
        // A requested load happens at the end of the frame that asked for it.
        g.engine.loadScene("Staza1");
        g.engine.frame();
        benchmark::DoNotOptimize(g.engine.scene().liveObjectCount());
        state.PauseTiming();
        g.engine.loadScene("Menu");
        g.engine.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);

void BM_GameSceneIdleFrame(benchmark::State& state) {
    Game g(atlas(), sounds());
    g.engine.loadScene("Staza1");
    for (int i = 0; i < 30; ++i) g.engine.frame();
    for (auto _ : state) g.engine.frame();
    state.counters["objects"] = static_cast<double>(g.engine.scene().liveObjectCount());
}
BENCHMARK(BM_GameSceneIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_GameSceneDrawList(benchmark::State& state) {
    Game g(atlas(), sounds());
    g.engine.loadScene("Staza1");
    g.engine.frame();
    for (auto _ : state) benchmark::DoNotOptimize(g.engine.buildDrawList().cmds.size());
}
BENCHMARK(BM_GameSceneDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Every shadow block of the blueprint filled with its own block (as triggers, so that nothing
// is pushed out of the way).
void buildHouseWhole(engine::Scene& s, game::display& d) {
    for (auto* shadow : d.blockSenkaFolder->children()) {
        std::string kind = shadow->name.substr(0, shadow->name.size() - 7);  // less "(Clone)"
        for (engine::GameObject* tmpl : d.blocks)
            if (tmpl->name == kind) {
                auto& b = s.instantiate(*tmpl, shadow->position(), d.blocksFolder);
                for (auto* c : b.getComponents<engine::Collider>()) c->setTrigger(true);
                b.setActive(true);
                break;
            }
    }
}

// A built house and n dropped items resting on the terrain, as after a busy game.
void BM_FrameWithBuiltHouseAndItems(benchmark::State& state) {
    Game g(atlas(), sounds());
    g.engine.loadScene("Staza1");
    g.engine.frame();
    engine::Scene& s = g.engine.scene();
    auto* d = game::display::of(s);
    buildHouseWhole(s, *d);
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        // Spread over the whole strip, a few layers high, away from the house.
        float x = -62.0f + static_cast<float>(i % 150) * 0.83f;
        float y = 5.0f + static_cast<float>(i / 150) * 0.9f;
        auto& item =
            s.instantiate(*d->items[static_cast<std::size_t>(i % 72)], {x, y, 0}, d->blocksFolder);
        item.setActive(true);
    }
    for (int i = 0; i < 600; ++i) g.engine.frame();  // let them come to rest
    for (auto _ : state) g.engine.frame();
    state.counters["items"] = n;
    state.counters["bodies"] = static_cast<double>(s.physics().bodyCount());
    int awake = 0;
    for (b2Body* b = s.physics().world().GetBodyList(); b; b = b->GetNext())
        if (b->IsAwake() && b->GetType() == b2_dynamicBody) ++awake;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_FrameWithBuiltHouseAndItems)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// One count of the house, as the live count on the HUD makes four times a second and the finish
// check once: a point query per shadow block, over a house built whole.
void BM_HouseCount(benchmark::State& state) {
    Game g(atlas(), sounds());
    g.startChallenge();
    engine::Scene& s = g.engine.scene();
    auto* d = game::display::of(s);
    buildHouseWhole(s, *d);
    g.frames(2);
    for (auto _ : state) benchmark::DoNotOptimize(d->countHouse().right);
    state.counters["cells"] = d->houseCount.cells;
    state.counters["right"] = d->houseCount.right;
}
BENCHMARK(BM_HouseCount)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Frames of one challenge at most, so that every frame measured is one of a running clock.
constexpr int kIdleFrames = 6000;

// The challenge under way and nothing happening: the player stands, the clock ticks. At 60 fps
// five frames in six hold a physics step.
void BM_GameIdleFrame(benchmark::State& state) {
    Game g;
    g.startChallenge();
    for (auto _ : state) g.engine.frame();
    state.counters["objects"] = static_cast<double>(g.scene().liveObjectCount());
    state.counters["fixtures"] = static_cast<double>(g.scene().physics().fixtureCount());
    state.counters["bodies"] = static_cast<double>(g.scene().physics().bodyCount());
    state.counters["awake"] = g.awakeDynamicBodies();
}
BENCHMARK(BM_GameIdleFrame)->Iterations(kIdleFrames)->Unit(benchmark::kMicrosecond);

// Box2D alone on a copy of that frame's world (its bodies and fixtures as they stand after the
// countdown), one 0.02 s step: the floor under the idle frame.
void BM_GameWorldBareStep(benchmark::State& state) {
    b2World world({0, 0});
    {
        Game g;
        g.startChallenge();
        bench::copyWorld(g.scene().physics().world(), world);
    }
    // The copy starts without contacts: let it find them and settle, as the game's world had.
    for (int i = 0; i < 150; ++i)
        world.Step(engine::Physics::kStep, engine::Physics::kVelocityIterations,
                   engine::Physics::kPositionIterations);
    for (auto _ : state)
        world.Step(engine::Physics::kStep, engine::Physics::kVelocityIterations,
                   engine::Physics::kPositionIterations);
    state.counters["bodies"] = world.GetBodyCount();
    state.counters["contacts"] = world.GetContactCount();
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->IsAwake() && b->GetType() == b2_dynamicBody) ++awake;
    state.counters["awake"] = awake;
}
BENCHMARK(BM_GameWorldBareStep)->Unit(benchmark::kMicrosecond);

// The running challenge with n dropped items resting on the terrain.
void BM_GameFrameWithRestingItems(benchmark::State& state) {
    Game g;
    g.startChallenge();
    const auto n = static_cast<int>(state.range(0));
    g.dropItems(n);
    g.frames(600);  // fallen and asleep
    for (auto _ : state) g.engine.frame();
    state.counters["items"] = n;
    state.counters["bodies"] = static_cast<double>(g.scene().physics().bodyCount());
    state.counters["awake"] = g.awakeDynamicBodies();
}
BENCHMARK(BM_GameFrameWithRestingItems)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

// The frame's draw list with the clock running: world through the camera, HUD, bar and stick.
void BM_GameIdleDrawList(benchmark::State& state) {
    Game g;
    g.startChallenge();
    for (auto _ : state) benchmark::DoNotOptimize(g.engine.buildDrawList().cmds.size());
    state.counters["cmds"] = static_cast<double>(g.engine.buildDrawList().cmds.size());
}
BENCHMARK(BM_GameIdleDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
