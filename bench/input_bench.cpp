// Touch bookkeeping over many frames while many fingers are reported held: the engine tracks a
// screen's worth of them and ignores the rest, so a frame costs in proportion to the raw list.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/input.hpp"

namespace {

engine::InputFrame heldTouches(int count) {
    engine::InputFrame f;
    for (int i = 0; i < count; ++i)
        f.touches.push_back({100 + i, static_cast<float>(i % 1280), static_cast<float>(i % 720)});
    return f;
}

// One frame of input with N fingers held (and the same N reported every frame).
void BM_InputHeldTouches(benchmark::State& state) {
    engine::InputFrame frame = heldTouches(static_cast<int>(state.range(0)));
    engine::Input input;
    input.update(frame);
    for (auto _ : state) {
        input.update(frame);
        benchmark::DoNotOptimize(input.primary());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InputHeldTouches)->RangeMultiplier(10)->Range(1, 10000)->Complexity();

// Fingers landing, held and lifting in turn: a new finger every frame while N stay down.
void BM_InputFingersComingAndGoing(benchmark::State& state) {
    const int held = static_cast<int>(state.range(0));
    engine::InputFrame frame = heldTouches(held);
    engine::Input input;
    std::int64_t next = 1'000'000;
    for (auto _ : state) {
        frame.touches.push_back({next++, 640, 360, true});
        input.update(frame);
        frame.touches.back().down = false;
        input.update(frame);
        frame.touches.pop_back();
        benchmark::DoNotOptimize(input.touchCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InputFingersComingAndGoing)->RangeMultiplier(10)->Range(1, 10000)->Complexity();

}  // namespace
