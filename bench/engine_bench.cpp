// The engine core on the game's block world: 80 columns x 23 rows of 1.6 m blocks without rigid
// bodies (1,840 fixtures of the shared static body). Building it, idle frames, frames with bodies
// resting on it, point and circle queries; and bare Box2D on an equivalent world for comparison.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"

namespace {

// Cell centres run from 0 to 126.4 m across and from 0 to 35.2 m up, so with half a cell more on
// each side the blocks fill x from -0.8 to 127.2 and y from -0.8 to 36.
constexpr int kColumns = 80;
constexpr int kRows = 23;
constexpr float kCell = 1.6f;
// Points looked up in one iteration of a query benchmark. perQuery multiplies by the same number,
// so a loop that walked a different number of points would report a wrong time per query.
constexpr int kQueries = 10000;

// Every call returns at once and drawing and sound are discarded, so the frames timed here hold
// the engine's own work and no device's.
class NullBackend : public engine::Backend {
  public:
    void pollInput(engine::InputFrame&) override {}
    double frameSeconds() override { return 1.0 / 60; }
    void present(const engine::DrawList&) override {}
    void playAudio(const std::vector<engine::AudioCommand>&) override {}
    bool openUrl(const std::string&) override { return false; }
    void setTextInput(bool) override {}
    std::optional<std::string> screenshot(const engine::DrawList&) override { return std::nullopt; }
};

// A headless engine holding the block world as its one scene.
struct World {
    // Members are built in this order and destroyed in reverse. The engine is constructed from the
    // three above it, so it has to stay the last.
    engine::SpriteAtlas atlas;
    engine::Settings settings;
    NullBackend backend;
    engine::Engine engine{backend, atlas, settings};

    explicit World(int dynamicBodies = 0) {
        engine.fixedFrameTime = 1.0 / 60;
        engine.renderEveryFrame = false;
        engine::SpriteId sprite = atlas.add({"block", 0, 0, 16, 16});
        // The sprite and the body count are captured by value, so the scene builder does not
        // depend on the constructor's locals.
        engine.registerScene("Blocks", [sprite, dynamicBodies](engine::Scene& s) {
            s.create("Camera").tag = "MainCamera";
            engine::GameObject& block = s.createTemplate("block", true);
            block.tag = "block";
            block.addComponent<engine::SpriteRenderer>(sprite);
            block.addComponent<engine::BoxCollider>(engine::Vec2{kCell, kCell});
            engine::GameObject& folder = s.create("blocksFolder");
            for (int row = 0; row < kRows; ++row)
                for (int col = 0; col < kColumns; ++col)
                    s.instantiate(block, {col * kCell, row * kCell, 0}, &folder);
            // Bodies dropped in a line just above the top row.
            float top = (kRows - 1) * kCell + kCell * 0.5f;
            // With 0 bodies the loop never runs, so the division by dynamicBodies below is never
            // reached.
            for (int i = 0; i < dynamicBodies; ++i) {
                engine::GameObject& o = s.create("drop");
                // For 200 bodies the spacing is 127.2 / 200 = 0.636 m, which leaves 0.136 m
                // between boxes 0.5 m wide, so they land side by side and not on each other. The
                // top row ends at y = 36 and the centres start at 36.3, a drop of 0.05 m.
                o.setPosition(0.4f + i * (kColumns * kCell - 0.8f) / dynamicBodies, top + 0.3f);
                // Without rotation the boxes cannot tip over, so they come to rest flat.
                o.addComponent<engine::RigidBody>().fixedRotation = true;
                o.addComponent<engine::BoxCollider>(engine::Vec2{0.5f, 0.5f});
            }
        });
        engine.loadScene("Blocks");
    }
};

void BM_BuildBlockWorld(benchmark::State& state) {
    for (auto _ : state) {
        auto w = std::make_unique<World>();
        benchmark::DoNotOptimize(w->engine.scene().physics().fixtureCount());
        // Tearing the world down is kept out of the timing. Left to the end of the loop body, the
        // unique_ptr would destroy it while the clock runs.
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["blocks"] = kColumns * kRows;
}
BENCHMARK(BM_BuildBlockWorld)->Unit(benchmark::kMillisecond);

// One frame at 60 fps: five frames in six hold a physics step.
void BM_IdleFrame(benchmark::State& state) {
    World w;
    for (int i = 0; i < 10; ++i) w.engine.frame();
    for (auto _ : state) w.engine.frame();
    state.counters["fixtures"] = static_cast<double>(w.engine.scene().physics().fixtureCount());
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// Box2D alone: one static body holding the same 1,840 boxes, one 0.02 s step.
void BM_BareBox2DStep(benchmark::State& state) {
    // The benchmark's argument is the number of loose boxes: 0 for the terrain alone, 200 to match
    // BM_FrameWithRestingBodies.
    const auto dynamicBodies = static_cast<int>(state.range(0));
    b2World world({0, -9.81f});
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            b2PolygonShape box;
            // SetAsBox takes half extents, and the centre given here places each box in the one
            // body, which itself stays at the origin.
            box.SetAsBox(kCell * 0.5f, kCell * 0.5f, {col * kCell, row * kCell}, 0);
            ground->CreateFixture(&box, 0);
        }
    float top = (kRows - 1) * kCell + kCell * 0.5f;
    for (int i = 0; i < dynamicBodies; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.fixedRotation = true;
        // The same line of boxes as World drops, so that the two runs compare like with like.
        bd.position = {0.4f + i * (kColumns * kCell - 0.8f) / dynamicBodies, top + 0.3f};
        b2PolygonShape box;
        box.SetAsBox(0.25f, 0.25f);
        world.CreateBody(&bd)->CreateFixture(&box, 1);
    }
    // 150 steps of 0.02 s make 3 s, the same game time as the 180 frames in
    // BM_FrameWithRestingBodies.
    for (int i = 0; i < 150; ++i) world.Step(0.02f, 8, 3);  // settle, as the engine runs do
    for (auto _ : state) world.Step(0.02f, 8, 3);
}
BENCHMARK(BM_BareBox2DStep)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

// 200 dynamic bodies that fell onto the top row and came to rest there.
void BM_FrameWithRestingBodies(benchmark::State& state) {
    World w(200);
    for (int i = 0; i < 180; ++i) w.engine.frame();  // 3 s: fallen and settled
    for (auto _ : state) w.engine.frame();
    // Less the static body that carries the blocks, so the counter gives the dropped ones.
    state.counters["bodies"] = static_cast<double>(w.engine.scene().physics().bodyCount() - 1);
}
BENCHMARK(BM_FrameWithRestingBodies)->Unit(benchmark::kMicrosecond);

// The fixed seed gives every query benchmark the same points. They spread over x from -1.6 to 128
// and y from -1.6 to 43.2, past the blocks on each side, so roughly a fifth of them hit nothing
// and misses are measured too.
std::vector<engine::Vec2> queryPoints() {
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> x(-kCell, kColumns * kCell);
    std::uniform_real_distribution<float> y(-kCell, kRows * kCell + 4 * kCell);
    std::vector<engine::Vec2> pts(kQueries);
    for (auto& p : pts) p = {x(gen), y(gen)};
    return pts;
}

// Call it after the timing loop, when the iteration count is final. The inverted rate is time per
// query: 100 iterations are 1,000,000 queries, and 0.5 s spent on them shows as 0.5 µs.
void perQuery(benchmark::State& state) {
    state.counters["per_query"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kQueries,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PointQueries(benchmark::State& state) {
    World w;
    w.engine.frame();
    auto& physics = w.engine.scene().physics();
    const auto pts = queryPoints();
    for (auto _ : state)
        for (const auto& p : pts) benchmark::DoNotOptimize(physics.overlapPoint(p).object);
    perQuery(state);
}
BENCHMARK(BM_PointQueries)->Unit(benchmark::kMicrosecond);

// Unlike BM_PointQueries, which takes a single hit for each point, this collects all the hits, so
// the cost of building the result is included.
void BM_PointQueriesAll(benchmark::State& state) {
    World w;
    w.engine.frame();
    auto& physics = w.engine.scene().physics();
    const auto pts = queryPoints();
    for (auto _ : state)
        for (const auto& p : pts) benchmark::DoNotOptimize(physics.overlapPointAll(p).size());
    perQuery(state);
}
BENCHMARK(BM_PointQueriesAll)->Unit(benchmark::kMicrosecond);

// Box2D's own tree walk for the same points, for comparison: the floor under the engine's queries.
void BM_BarePointQueries(benchmark::State& state) {
    b2World world({0, -9.81f});
    b2BodyDef def;
    b2Body* ground = world.CreateBody(&def);
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            b2PolygonShape box;
            box.SetAsBox(kCell * 0.5f, kCell * 0.5f, {col * kCell, row * kCell}, 0);
            ground->CreateFixture(&box, 0);
        }
    world.Step(0.02f, 8, 3);
    struct Hit : b2QueryCallback {
        b2Vec2 p;
        b2Fixture* found = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            // The tree reports fixtures by their enlarged bounding boxes, so the exact test
            // decides. Returning true keeps the walk going after a hit, and on an edge shared by
            // two blocks the last one reported stays.
            if (f->TestPoint(p)) found = f;
            return true;
        }
    } hit;
    const auto pts = queryPoints();
    for (auto _ : state)
        for (const auto& p : pts) {
            hit.p = {p.x, p.y};
            // The callback object is reused, so without this reset a point that misses would still
            // show the previous point's fixture.
            hit.found = nullptr;
            b2AABB box;
            // Both corners are the point itself: a box of no size, which picks out the tree leaves
            // that contain it.
            box.lowerBound = hit.p;
            box.upperBound = hit.p;
            world.QueryAABB(&hit, box);
            benchmark::DoNotOptimize(hit.found);
        }
    perQuery(state);
}
BENCHMARK(BM_BarePointQueries)->Unit(benchmark::kMicrosecond);

// Radius 0.1: the game's "is this cell taken" probe; 2.5: its widest search.
void BM_CircleQueries(benchmark::State& state) {
    // Benchmark arguments are whole numbers, so the radius is passed in tenths of a metre: 1
    // becomes 0.1 and 25 becomes 2.5, a circle about three cells across.
    const float radius = static_cast<float>(state.range(0)) / 10.0f;
    World w;
    w.engine.frame();
    auto& physics = w.engine.scene().physics();
    const auto pts = queryPoints();
    for (auto _ : state)
        for (const auto& p : pts)
            benchmark::DoNotOptimize(physics.overlapCircleAll(p, radius).size());
    perQuery(state);
}
BENCHMARK(BM_CircleQueries)->Arg(1)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
