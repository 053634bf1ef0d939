// Whole challenges run headless at 60 fps, from the end of the countdown to the end of the clock:
// how many times faster than real time the game runs, idle and under busy play.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>

#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "game_fixture.hpp"
#include "hub/display.hpp"

namespace {

constexpr int kFps = 60;
constexpr int kChallengeFrames = game::display::kChallengeSeconds * kFps;
constexpr int kItemsAround = 170;

// Game seconds per iteration; the table divides them by the wall time.
void gameTime(benchmark::State& state) {
    state.counters["game_s"] = static_cast<double>(kChallengeFrames) / kFps;
}

void BM_IdleChallenge(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<bench::Game>();
        g->startChallenge();
        state.ResumeTiming();
        g->frames(kChallengeFrames);
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    gameTime(state);
}
BENCHMARK(BM_IdleChallenge)->Unit(benchmark::kMillisecond)->UseRealTime();

// A player at work: every half second a tap on a cell within reach (breaking what is there, or
// placing the selected block into it), and every few seconds a new direction on the stick,
// turning back towards the start when far from it. Drawn from a fixed seed.
class Digger {
  public:
    explicit Digger(bench::Game& g) : g_(g), player_(*g.controller().player) {
        startX_ = player_.position().x;
    }

    // Input for the next frame.
    void beforeFrame() {
        if (frame_ % kTapEvery == 0) {
            engine::Vec3 p = player_.position();
            auto [dx, dy] = kOffsets[pick_(rng_)];
            tapAt_ = g_.camera().worldToScreen({p.x + dx * kCell, p.y + dy * kCell});
            g_.touchDown(tapAt_);
        } else if (frame_ % kTapEvery == 1) {
            g_.touchUp(tapAt_);
        }
        if (frame_ % kSteerEvery == 0) steer();
        ++frame_;
    }

  private:
    static constexpr int kTapEvery = 30;
    static constexpr int kSteerEvery = 4 * kFps;
    static constexpr float kCell = 1.6f;
    static constexpr float kRange = 12.0f;  // metres from the start before turning back
    // Cells within the break reach around the player, in cells.
    struct Offset {
        float dx, dy;
    };
    static constexpr std::array<Offset, 10> kOffsets{
        {{-2, 0}, {-1, 0}, {1, 0}, {2, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, 2}}};

    void steer() {
        float x = player_.position().x;
        auto h = static_cast<float>(std::uniform_int_distribution<int>(-1, 1)(rng_));
        if (x > startX_ + kRange) h = -1;
        if (x < startX_ - kRange) h = 1;
        float v = std::uniform_int_distribution<int>(0, 3)(rng_) == 0 ? 1.0f : 0.0f;  // fly up
        g_.engine.input.scriptedAxes = engine::Vec2{h, v};
    }

    bench::Game& g_;
    engine::GameObject& player_;
    float startX_ = 0;
    std::mt19937 rng_{20240607};
    std::uniform_int_distribution<std::size_t> pick_{0, kOffsets.size() - 1};
    engine::Vec2 tapAt_{};
    long frame_ = 0;
};

void BM_BusyChallenge(benchmark::State& state) {
    int itemsAtEnd = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto g = std::make_unique<bench::Game>();
        g->engine.loadScene("Staza1");
        g->frames(1);
        // Items already lying around the player when the clock starts.
        engine::Vec3 p = g->controller().player->position();
        g->dropItems(kItemsAround, p.x - 12.0f, 24.0f, p.y + 2.0f);
        g->frames(bench::kPastCountdownFrames - 1);
        Digger digger(*g);
        state.ResumeTiming();
        for (int i = 0; i < kChallengeFrames; ++i) {
            digger.beforeFrame();
            g->engine.frame();
        }
        state.PauseTiming();
        itemsAtEnd = g->droppedItems();
        g.reset();
        state.ResumeTiming();
    }
    gameTime(state);
    state.counters["items_start"] = kItemsAround;
    state.counters["items_end"] = itemsAtEnd;
}
BENCHMARK(BM_BusyChallenge)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
