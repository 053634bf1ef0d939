// Cost of painting a frame with the software renderer (headless screenshots, and the lower
// bound of what a phone without GPU batching would pay).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/draw_list.hpp"
#include "engine/sprite_atlas.hpp"
#include "game_fixture.hpp"
#include "platform/sdl/offscreen.hpp"

namespace {

constexpr int kRegions = 8;
constexpr int kTile = 16;

// Eight 16x16 tiles of grain-like noise (with a few holes, or fully opaque like terrain blocks), a
// white texel and a framed panel.
engine::SpriteAtlas benchAtlas(bool holes = true) {
    engine::SpriteAtlas atlas;
    atlas.width = kTile * kRegions;
    atlas.height = kTile * 2;
    atlas.pixels.assign(static_cast<std::size_t>(atlas.width * atlas.height), 0xFFFFFFFFu);
    std::uint32_t seed = 12345;
    for (int i = 0; i < kRegions; ++i) {
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const std::uint32_t shade = 0x60u + ((seed >> 24) & 0x3Fu);
                const std::uint32_t alpha = holes && (x + y) % 11 == 0 ? 0u : 0xFFu;
                atlas.pixels[static_cast<std::size_t>(y * atlas.width + i * kTile + x)] =
                    alpha << 24 | shade << 16 | (shade * (i + 1) % 256) << 8 | (0xFFu - shade);
            }
        atlas.add({"tile" + std::to_string(i), i * kTile, 0, kTile, kTile});
    }
    atlas.add({"ui:white", 0, kTile, 4, 4});
    engine::SpriteRegion panel{"panel", kTile, kTile, kTile, kTile};
    panel.border = 4;
    atlas.add(panel);
    return atlas;
}

engine::DrawList spriteList(const engine::SpriteAtlas& atlas, int count, bool rotate) {
    engine::DrawList list;
    list.width = 1280;
    list.height = 720;
    list.clear = engine::Color::rgba8(90, 150, 220);
    std::uint32_t seed = 777;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (int i = 0; i < count; ++i) {
        engine::DrawCmd d;
        d.sprite = atlas.find("tile" + std::to_string(i % kRegions));
        const auto size = static_cast<float>(32 + next(33));
        d.rect = {static_cast<float>(next(1280)) - 16, static_cast<float>(next(720)) - 16, size,
                  size};
        d.flipX = next(2) == 0;
        if (i % 5 == 0) d.color = {1, 1, 1, 0.6f};
        if (rotate) d.angle = static_cast<float>(next(360));
        list.cmds.push_back(d);
    }
    return list;
}

void paintSprites(benchmark::State& state, bool rotate, bool holes = true) {
    const engine::SpriteAtlas atlas = benchAtlas(holes);
    const engine::DrawList list = spriteList(atlas, static_cast<int>(state.range(0)), rotate);
    platform::OffscreenRenderer out(atlas);
    out.render(list);  // surface, atlas upload and caches outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(out.render(list));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PaintSprites(benchmark::State& state) {
    paintSprites(state, false);
}
BENCHMARK(BM_PaintSprites)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_PaintRotatedSprites(benchmark::State& state) {
    paintSprites(state, true);
}
BENCHMARK(BM_PaintRotatedSprites)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same sprites from opaque tiles: all but the translucent fifth skip blending.
void BM_PaintOpaqueSprites(benchmark::State& state) {
    paintSprites(state, false, false);
}
BENCHMARK(BM_PaintOpaqueSprites)->Arg(2000)->Unit(benchmark::kMillisecond);

// A HUD-like overlay: panels, fills and outlined labels whose text changes every frame.
void BM_PaintUiOverlay(benchmark::State& state) {
    const engine::SpriteAtlas atlas = benchAtlas();
    engine::DrawList list;
    for (int i = 0; i < 40; ++i) {
        engine::DrawCmd panel;
        panel.kind = engine::DrawKind::NineSlice;
        panel.sprite = atlas.find("panel");
        panel.rect = {static_cast<float>(20 + (i % 10) * 124),
                      static_cast<float>(20 + (i / 10) * 170), 110, 150};
        list.cmds.push_back(panel);
        engine::DrawCmd label;
        label.kind = engine::DrawKind::Text;
        label.rect = panel.rect;
        label.fontPx = 28;
        label.text = std::to_string(i * 7) + "x";
        list.cmds.push_back(label);
    }
    platform::OffscreenRenderer out(atlas);
    out.render(list);
    int frame = 0;
    for (auto _ : state) {
        list.cmds[1].text = std::to_string(frame++ % 1000);  // a clock: one new string a frame
        benchmark::DoNotOptimize(out.render(list));
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaintUiOverlay)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The game view zoomed all the way out with the zoom button, clock running: the draw list the
// headless backend's offscreen renderer paints for a screenshot, painted again each time.
void paintZoomedOutGameView(benchmark::State& state, platform::Shortcuts shortcuts) {
    bench::Game g;
    g.startChallenge();
    g.zoomAllTheWayOut();
    const engine::DrawList list = g.engine.buildDrawList();
    platform::OffscreenRenderer out(g.atlas, shortcuts);
    out.render(list);  // surface, atlas upload and caches outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(out.render(list));
    state.counters["cmds"] = static_cast<double>(list.cmds.size());
    state.counters["size"] = g.camera().orthographicSize;
}

void BM_PaintZoomedOutGameView(benchmark::State& state) {
    paintZoomedOutGameView(state, platform::Shortcuts::On);
}
BENCHMARK(BM_PaintZoomedOutGameView)->Unit(benchmark::kMillisecond);

// The same frame with every quad blended and scaled by SDL: what the painter's shortcuts save.
void BM_PaintZoomedOutGameViewPlain(benchmark::State& state) {
    paintZoomedOutGameView(state, platform::Shortcuts::Off);
}
BENCHMARK(BM_PaintZoomedOutGameViewPlain)->Unit(benchmark::kMillisecond);

// A frame as it is first seen: the game view at its own zoom, and the menu.
void paintScene(benchmark::State& state, bench::Game& g) {
    const engine::DrawList list = g.engine.buildDrawList();
    platform::OffscreenRenderer out(g.atlas);
    out.render(list);
    for (auto _ : state) benchmark::DoNotOptimize(out.render(list));
    state.counters["cmds"] = static_cast<double>(list.cmds.size());
}

void BM_PaintGameView(benchmark::State& state) {
    bench::Game g;
    g.startChallenge();
    paintScene(state, g);
}
BENCHMARK(BM_PaintGameView)->Unit(benchmark::kMillisecond);

void BM_PaintMenu(benchmark::State& state) {
    bench::Game g;
    g.engine.loadScene("Menu");
    g.frames(60);
    paintScene(state, g);
}
BENCHMARK(BM_PaintMenu)->Unit(benchmark::kMillisecond);

}  // namespace
