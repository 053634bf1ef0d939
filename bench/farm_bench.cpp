// The farm after half an hour of game time with no cap on breeding, then the cost of a frame of
// the game with all those animals. Two farms: the real draws of the scene's own animals, and the
// worst case, in which every grown pig and sheep has a young one at the earliest moment breeding
// allows (every 300 s), exactly as breeding makes them, and the young grow up and breed in turn.
#include <benchmark/benchmark.h>

#include <vector>

#include "creatures/animal.hpp"
#include "engine/physics.hpp"
#include "game_fixture.hpp"
#include "hub/display.hpp"

namespace {

constexpr int kFps = 60;
constexpr int kHalfAnHourFrames = 30 * 60 * kFps;
constexpr int kMeasuredFrames = 3000;

struct Farm {
    int pigs = 0, sheep = 0, chickens = 0;
    int total() const { return pigs + sheep + chickens; }
};

Farm count(bench::Game& g) {
    Farm f;
    for (engine::GameObject* o : g.scene().worldObjects()) {
        if (!o->live()) continue;
        if (o->getComponent<game::pig>()) ++f.pigs;
        if (o->getComponent<game::sheep>()) ++f.sheep;
        if (o->getComponent<game::chicken>()) ++f.chickens;
    }
    return f;
}

constexpr int kBreedEveryFrames = 300 * kFps;

// One young one beside every grown pig and sheep, placed, sized and marked as breeding does it.
template <typename Kind>
void breedAll(bench::Game& g) {
    auto* d = game::display::of(g.scene());
    std::vector<engine::GameObject*> adults;
    for (engine::GameObject* o : g.scene().worldObjects())
        if (o->live())
            if (auto* a = o->getComponent<Kind>(); a && !a->small) adults.push_back(o);
    for (engine::GameObject* parent : adults) {
        engine::Vec3 p = parent->position();
        engine::GameObject& young = g.scene().instantiate(*d->blocks[Kind::kYoungKind],
                                                          {p.x + Kind::kNewbornOffset, p.y, 0.0f});
        young.setLocalScale({Kind::kYoungScale, Kind::kYoungScale});
        young.getComponent<Kind>()->small = true;
        young.setActive(true);
    }
}

void BM_GameFrameAfterHalfAnHourOfBreeding(benchmark::State& state) {
    const bool everyone = state.range(0) != 0;
    bench::Game g;
    g.startChallenge();
    Farm before = count(g);
    for (int done = 0; done < kHalfAnHourFrames; done += kBreedEveryFrames) {
        g.frames(kBreedEveryFrames);
        if (everyone) {
            breedAll<game::pig>(g);
            breedAll<game::sheep>(g);
        }
    }
    Farm after = count(g);
    for (auto _ : state) g.engine.frame();
    state.counters["animals_at_start"] = before.total();
    state.counters["animals"] = after.total();
    state.counters["pigs"] = after.pigs;
    state.counters["sheep"] = after.sheep;
    state.counters["chickens"] = after.chickens;
    state.counters["bodies"] = static_cast<double>(g.scene().physics().bodyCount());
    state.counters["awake"] = g.awakeDynamicBodies();
}
BENCHMARK(BM_GameFrameAfterHalfAnHourOfBreeding)
    ->ArgName("everyAdultBreeds")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
