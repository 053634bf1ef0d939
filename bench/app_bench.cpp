// Starting the game headless, the way the app does it: atlas (read from the copy an earlier start
// kept), sounds, settings, backend, engine, ad SDK, scenes, the menu loaded, and its first frame.
// BM_AtlasDrawn and BM_AtlasFromCache show the atlas's two ways on their own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "ads/simulated_ad_sdk.hpp"
#include "app/script.hpp"
#include "art/atlas_builder.hpp"
#include "art/sound_synth.hpp"
#include "engine/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "scenes/scenes.hpp"

namespace {

// What the app holds from its start to its exit, made in the same order.
struct App {
    engine::SpriteAtlas atlas;
    engine::Settings settings;
    art::SoundBank sounds;
    platform::HeadlessBackend backend;
    engine::Engine engine;
    std::shared_ptr<game::SimulatedAdSdk> ads;
    game::GameAssets assets;
    app::ScriptRunner runner;

    App(const std::filesystem::path& dataDir, const std::filesystem::path& cacheDir)
        : atlas(art::cachedAtlas(cacheDir)),
          settings(dataDir),
          sounds(art::buildSounds()),
          backend(atlas, 60),
          engine(backend, atlas, settings),
          ads(std::make_shared<game::SimulatedAdSdk>(engine)),
          assets{atlas, sounds},
          runner(engine, {}) {
        engine.platform.name = "desktop";
        engine.fixedFrameTime = 1.0 / 60;
        engine.renderEveryFrame = false;
        engine.provide<game::AdSdk>(ads);
        game::registerScenes(engine, assets);
        engine.inputHook = [this](engine::InputFrame& f) { runner.feed(f); };
        engine.loadScene("Menu");
    }
};

std::filesystem::path scratchFolder() {
    std::random_device rd;
    return std::filesystem::temp_directory_path() /
           ("blockhouse-bench-" + std::to_string(rd()) + std::to_string(rd()));
}

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
    const auto dir = scratchFolder();
    const auto cache = dir / "cache";
    art::cachedAtlas(cache);  // an earlier start kept the atlas
    for (auto _ : state) {
        auto app = std::make_unique<App>(dir, cache);
        app->runner.beforeFrame(0);
        app->engine.frame();
        benchmark::DoNotOptimize(app->engine.scene().liveObjectCount());
        state.PauseTiming();
        app.reset();  // exiting is not starting
        state.ResumeTiming();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

// The first start's atlas: every sprite drawn and packed.
void BM_AtlasDrawn(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(art::buildAtlas().width);
}
BENCHMARK(BM_AtlasDrawn)->Unit(benchmark::kMillisecond);

// A later start's atlas: the kept copy mapped, checked and read back.
void BM_AtlasFromCache(benchmark::State& state) {
    const auto dir = scratchFolder();
    art::cachedAtlas(dir);
    for (auto _ : state) benchmark::DoNotOptimize(art::cachedAtlas(dir).width);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_AtlasFromCache)->Unit(benchmark::kMillisecond);

}  // namespace
