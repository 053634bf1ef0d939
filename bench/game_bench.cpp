// The game scene: loading it (terrain and blueprint) and running its frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "creatures/animal.hpp"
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
    state.counters["awake"] = g.awakeDynamicBodies();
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
// countdown), left to settle until nothing is awake, one 0.02 s step: the settled world, which the
// game never has (its walking animals stay awake), kept as the floor of Box2D's own cost.
void BM_GameWorldBareStep(benchmark::State& state) {
    b2World world({0, 0});
    {
        Game g;
        g.startChallenge();
        bench::copyWorld(g.scene().physics().world(), world);
    }
    // The copy starts without contacts: let it find them and settle, as the game's world had.
    for (int i = 0; i < 150; ++i) bench::step(world);
    for (auto _ : state) bench::step(world);
    state.counters["bodies"] = world.GetBodyCount();
    state.counters["contacts"] = world.GetContactCount();
    state.counters["awake"] = bench::awakeDynamicBodies(world);
}
BENCHMARK(BM_GameWorldBareStep)->Unit(benchmark::kMicrosecond);

// Counts the physics steps of the frame it lives in: fixed updates run once before each step.
class StepCounter : public engine::Behaviour<StepCounter> {
  public:
    static constexpr std::string_view kTypeName = "StepCounter";
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

// What the game does to the bodies of the idle challenge, frame by frame, recorded from a run of
// it: how many physics steps each frame took, and how each farm animal's update drives its body
// (standing, or walking left or right at its walk speed). Nothing else of the game's logic moves
// a body while nobody plays, but the player's update, which holds the character still.
struct IdleWorldRecord {
    static constexpr int kWarmFrames = 30;  // replayed before the timing: contacts found, settled
    b2World world{{0, 0}};
    std::vector<b2Body*> animals;  // the copies of the animals' bodies
    b2Body* player = nullptr;
    std::vector<std::uint8_t> steps;  // per frame
    // Per frame, one entry an animal: 0 standing, -1 or 1 its walking direction, as the frame's
    // update saw it (so as the frame before it left it).
    std::vector<std::int8_t> drive;
    int walking = 0;              // animal-frames spent walking, over the frames timed
    std::vector<b2Vec2> endedAt;  // where the game's animals stood after the last frame
    int awakeAtEnd = 0;           // the game's dynamic bodies awake after the last frame

    template <typename Animal>
    static bool driving(engine::GameObject& o, std::int8_t& d) {
        auto* a = o.getComponent<Animal>();
        if (!a) return false;
        d = static_cast<std::int8_t>(a->go && a->rb ? a->dir : 0);
        return true;
    }
    static bool driving(engine::GameObject& o, std::int8_t& d) {
        return driving<game::pig>(o, d) || driving<game::sheep>(o, d) ||
               driving<game::chicken>(o, d);
    }

    // The copy is taken kWarmFrames before the end of the countdown, so that the frames timed are
    // the idle frame's: those after it.
    explicit IdleWorldRecord(int frames) {
        Game g;
        g.engine.loadScene("Staza1");
        g.frames(bench::kPastCountdownFrames - kWarmFrames);
        const bench::WorldCopy copy = bench::copyWorld(g.scene().physics().world(), world);
        std::vector<engine::GameObject*> live;
        for (engine::GameObject* o : g.scene().worldObjects()) {
            std::int8_t d = 0;
            if (o->live() && driving(*o, d))
                if (b2Body* b = copy.of(*o)) {
                    live.push_back(o);
                    animals.push_back(b);
                }
        }
        player = copy.of(*g.controller().player);
        auto& counter = g.controller().player->addComponent<StepCounter>();
        auto record = [&] {
            for (engine::GameObject* o : live) {
                std::int8_t d = 0;
                if (o->live()) driving(*o, d);
                drive.push_back(d);
            }
        };
        record();
        for (int f = 0; f < kWarmFrames + frames; ++f) {
            counter.steps = 0;
            g.engine.frame();
            steps.push_back(static_cast<std::uint8_t>(counter.steps));
            record();
            if (f >= kWarmFrames)
                for (std::size_t i = 0; i < live.size(); ++i)
                    walking += drive[drive.size() - 1 - i] != 0;
        }
        for (engine::GameObject* o : live) {
            auto* rb = o->live() ? o->getComponent<engine::RigidBody>() : nullptr;
            endedAt.push_back(rb && rb->body() ? rb->body()->GetPosition() : b2Vec2_zero);
        }
        awakeAtEnd = g.awakeDynamicBodies();
    }

    // How far the copy's animals ended from the game's, after every frame was replayed: the
    // replay is faithful while this stays a fraction of a cell.
    float drift() const {
        float most = 0;
        for (std::size_t i = 0; i < animals.size(); ++i)
            most = std::max(most, (animals[i]->GetPosition() - endedAt[i]).Length());
        return most;
    }

    // Frame f again, on the copy: its steps, then its updates' writes to the bodies.
    void replay(std::size_t f) {
        for (int s = 0; s < steps[f]; ++s) bench::step(world);
        const std::int8_t* d = &drive[f * animals.size()];
        for (std::size_t i = 0; i < animals.size(); ++i)
            if (d[i] != 0)
                animals[i]->SetLinearVelocity({static_cast<float>(d[i]) * game::pig::kWalkSpeed,
                                               animals[i]->GetLinearVelocity().y});
        if (player && player->GetLinearVelocity() != b2Vec2_zero) player->SetLinearVelocity({0, 0});
    }
};

// Box2D alone on a copy of the idle challenge's world as the game has it: the same bodies awake,
// the farm animals walking and standing as they did in a recorded run of the same challenge
// (same seed), the character held still. One iteration is one game frame's physics (five frames
// in six hold a step at 60 fps), so it is the floor under BM_GameIdleFrame, frame for frame.
void BM_WalkingWorldBareStep(benchmark::State& state) {
    IdleWorldRecord r(static_cast<int>(state.max_iterations));
    for (std::size_t f = 0; f < IdleWorldRecord::kWarmFrames; ++f) r.replay(f);
    std::size_t f = IdleWorldRecord::kWarmFrames;
    int touching = 0;
    for (auto _ : state) r.replay(f++);
    for (b2Body* b : r.animals)
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
            touching += e->contact->IsTouching();
    const auto frames = static_cast<double>(f - IdleWorldRecord::kWarmFrames);
    int steps = 0;
    for (std::size_t i = IdleWorldRecord::kWarmFrames; i < f; ++i) steps += r.steps[i];
    state.counters["steps_per_frame"] = steps / frames;
    state.counters["bodies"] = r.world.GetBodyCount();
    state.counters["animals"] = static_cast<double>(r.animals.size());
    state.counters["walking"] = r.walking / frames;  // animals walking, on average
    state.counters["awake"] = bench::awakeDynamicBodies(r.world);
    state.counters["animal_contacts"] = touching;  // touching, at the end
    if (f == r.steps.size()) {
        state.counters["drift_m"] = r.drift();
        state.counters["game_awake"] = r.awakeAtEnd;
    }
}
BENCHMARK(BM_WalkingWorldBareStep)->Iterations(kIdleFrames)->Unit(benchmark::kMicrosecond);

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
    state.counters["parked"] = static_cast<double>(g.scene().physics().parkedCount());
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
