// Scenes of many static blocks, as the game's world is made: each block an object with a sprite
// and a box collider but no body (a fixture of the shared static body), all in one folder.
// Unloading such a scene, and breaking one block out of it.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "platform/headless/headless_backend.hpp"

namespace {

constexpr int kColumns = 80;  // the game's strip is 80 cells wide
constexpr float kCell = 1.6f;

struct Blocks {
    engine::SpriteAtlas atlas;
    engine::Settings settings;  // in memory
    platform::HeadlessBackend backend{atlas, 60};
    engine::Engine engine{backend, atlas, settings};
    engine::SpriteId sprite = atlas.add({"block", 0, 0, 16, 16});

    Blocks() {
        engine.fixedFrameTime = 1.0 / 60;
        engine.renderEveryFrame = false;
    }

    // The template, the folder and n blocks, row by row from the bottom.
    static engine::GameObject& blockTemplate(engine::Scene& s, engine::SpriteId sprite) {
        engine::GameObject& block = s.createTemplate("block", true);
        block.tag = "block";
        block.addComponent<engine::SpriteRenderer>(sprite);
        block.addComponent<engine::BoxCollider>(engine::Vec2{kCell, kCell});
        return block;
    }
    static engine::Vec3 cell(int i) {
        return {static_cast<float>(i % kColumns) * kCell, static_cast<float>(i / kColumns) * kCell,
                0};
    }
    static void fill(engine::Scene& s, engine::SpriteId sprite, int n) {
        s.create("Camera").tag = "MainCamera";
        engine::GameObject& block = blockTemplate(s, sprite);
        engine::GameObject& folder = s.create("blocksFolder");
        for (int i = 0; i < n; ++i) s.instantiate(block, cell(i), &folder);
    }

    // A scene built the way the engine loads one, but owned here.
    std::unique_ptr<engine::Scene> build(int n) {
        auto s = std::make_unique<engine::Scene>(engine, "Blocks", 0);
        s->setBuilding(true);
        fill(*s, sprite, n);
        s->runAwakeForAll();
        s->runStarts();
        return s;
    }
};

// Unloading: the scene and everything in it freed, fixtures and all.
void BM_SceneTeardown(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Blocks b;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = b.build(n);
        benchmark::DoNotOptimize(scene->physics().fixtureCount());
        state.ResumeTiming();
        scene.reset();
    }
    state.counters["blocks"] = n;
}
BENCHMARK(BM_SceneTeardown)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond);

// One block broken: taken out of the world, then the frame that frees it. Blocks are picked at
// random (fixed seed) and put back outside the timing, so the world keeps its size.
void BM_BlockBreak(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Blocks b;
    b.engine.registerScene("Blocks", [&b, n](engine::Scene& s) { Blocks::fill(s, b.sprite, n); });
    b.engine.loadScene("Blocks");
    b.engine.frame();
    engine::Scene& s = b.engine.scene();
    engine::GameObject* folder = s.find("blocksFolder");
    const engine::GameObject& block = *folder->children().front();  // a copy serves as template
    std::vector<engine::GameObject*> blocks(folder->children().begin(), folder->children().end());
    std::vector<engine::Vec3> where;
    for (engine::GameObject* o : blocks) where.push_back(o->position());
    std::mt19937 pick(3);
    std::uniform_int_distribution<std::size_t> any(1, blocks.size() - 1);  // not the template
    for (auto _ : state) {
        state.PauseTiming();
        std::size_t i = any(pick);
        state.ResumeTiming();
        s.destroy(*blocks[i]);
        b.engine.frame();
        state.PauseTiming();
        blocks[i] = &s.instantiate(block, where[i], folder);
        b.engine.frame();  // its start, so that the next timed frame holds only the break
        state.ResumeTiming();
    }
    state.counters["blocks"] = n;
    state.counters["fixtures"] = static_cast<double>(s.physics().fixtureCount());
}
BENCHMARK(BM_BlockBreak)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
