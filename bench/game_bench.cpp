// The game scene: loading it (terrain and blueprint) and running its frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "art/atlas_builder.hpp"
#include "art/sound_synth.hpp"
#include "control/display.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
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

namespace {

// A built house and n dropped items resting on the terrain, as after a busy game.
void BM_FrameWithBuiltHouseAndItems(benchmark::State& state) {
    Game g(atlas(), sounds());
    g.engine.loadScene("Staza1");
    g.engine.frame();
    engine::Scene& s = g.engine.scene();
    auto* d = game::display::of(s);
    for (auto* shadow : d->blockSenkaFolder->children()) {
        std::string kind = shadow->name.substr(0, shadow->name.size() - 7);  // less "(Clone)"
        for (auto* tmpl : d->blocks)
            if (tmpl->name == kind) {
                engine::Vec3 p = shadow->position();
                auto& b = s.instantiate(*tmpl, p, d->blocksFolder);
                for (auto* c : b.getComponents<engine::Collider>()) c->setTrigger(true);
                b.setActive(true);
                break;
            }
    }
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

}  // namespace
