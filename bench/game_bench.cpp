// The game scene: loading it (terrain and blueprint) and running its frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "art/atlas_builder.hpp"
#include "art/sound_synth.hpp"
#include "engine/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "scenes/scenes.hpp"

namespace {

struct Game {
    const engine::SpriteAtlas& atlas;
    const art::SoundBank& sounds;
    engine::Settings settings;  // in memory
    platform::HeadlessBackend backend;
    game::GameAssets assets;
    engine::Engine engine;
    Game(const engine::SpriteAtlas& a, const art::SoundBank& s)
        : atlas(a), sounds(s), backend(a, 60), assets{a, s}, engine(backend, a, settings) {
        engine.fixedFrameTime = 1.0 / 60;
        engine.renderEveryFrame = false;
        engine.random.seed(7);
        game::registerScenes(engine, assets);
    }
};

const engine::SpriteAtlas& atlas() {
    static const engine::SpriteAtlas a = art::buildAtlas();
    return a;
}
const art::SoundBank& sounds() {
    static const art::SoundBank s = art::buildSounds();
    return s;
}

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
