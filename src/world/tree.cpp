#include "world/tree.hpp"

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/world_block.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "hub/display.hpp"

namespace game {

namespace {

constexpr float kProbeRadius = 0.1f;  // a cell is taken when any collider reaches its centre

bool taken(engine::Scene& scene, engine::Vec2 at) {
    return scene.physics().overlapCircle(at, kProbeRadius).collider != nullptr;
}

void place(engine::Scene& scene, display& d, int kind, engine::Vec2 at) {
    auto k = static_cast<std::size_t>(kind);
    if (k >= d.blocks.size() || !d.blocks[k]) return;
    placeWorldBlock(scene, *d.blocks[k], at, d.blocksFolder);
}

// Cell (column, row) of a tree whose row 0, column 0 is origin.
engine::Vec2 cellOf(engine::Vec2 origin, int column, int row) {
    return {origin.x + static_cast<float>(column) * kCell,
            origin.y + static_cast<float>(row) * kCell};
}

// The ordinary tree: a trunk two cells high under a crown five wide and two high, the crown's top
// corners left out.
//   row 3  .LLL.
//   row 2  LLLLL
//   row 1  ..T..
//   row 0  ..T..
constexpr int kTrunkHeight = 2;
constexpr int kCrownHalfWidth = 2;
constexpr int kCrownRows = 2;

// The desert tree, leaning right (mirrored for the left):
//   row 5  .NNN
//   row 4  .NNN
//   row 3  ..T.
//   row 2  ..T.
//   row 1  .TT.
//   row 0  .T..
struct Cell {
    int column, row;
};
constexpr Cell kDesertTrunk[] = {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 3}};
constexpr int kDesertCrownRow = 4;
constexpr int kDesertCrownHalfWidth = 1;
constexpr int kDesertCrownRows = 2;

}  // namespace

void buildTree(engine::Scene& scene, display& d, engine::Vec2 origin) {
    for (int row = 0; row < kTrunkHeight; ++row)
        place(scene, d, kind::wood, cellOf(origin, 0, row));
    for (int i = -kCrownHalfWidth; i <= kCrownHalfWidth; ++i)
        for (int j = 0; j < kCrownRows; ++j) {
            bool corner = (i == -kCrownHalfWidth || i == kCrownHalfWidth) && j == kCrownRows - 1;
            engine::Vec2 at = cellOf(origin, i, kTrunkHeight + j);
            if (!corner && !taken(scene, at)) place(scene, d, kind::leaves, at);
        }
}

void buildDesertTree(engine::Scene& scene, display& d, engine::Vec2 origin, int side) {
    for (const Cell& c : kDesertTrunk)
        place(scene, d, kind::wood, cellOf(origin, c.column * side, c.row));
    for (int i = -kDesertCrownHalfWidth; i <= kDesertCrownHalfWidth; ++i)
        for (int j = 0; j < kDesertCrownRows; ++j) {
            engine::Vec2 at = cellOf(origin, side + i, kDesertCrownRow + j);
            if (!taken(scene, at)) place(scene, d, kind::leaves2, at);
        }
}

int drawDesertSide(engine::Scene& scene) {
    return scene.engine().random.range(0, 2) == 0 ? -1 : 1;
}

void tree::start() {
    // A sapling brought back from a stored game keeps the wait it was given.
    if (restored_) return;
    startRoutine(waitAndTreeGrowUp());
}

engine::Routine tree::waitAndTreeGrowUp() {
    return growAfter(engine().random.range(kMinGrowSeconds, kMaxGrowSeconds));
}

engine::Routine tree::growAfter(double seconds) {
    growAt = engine().time.time + seconds;
    co_await wait(seconds);
    ++attempts;
    // Blocked: the sapling stays and tries again after a fresh wait.
    if (!growUp()) startRoutine(waitAndTreeGrowUp());
}

double tree::secondsLeft() const {
    if (growAt < 0) return -1;
    const double left = growAt - engine().time.time;
    return left > 0 ? left : 0;
}

void tree::restoreWait(double seconds, int attemptsSoFar) {
    restored_ = true;
    stopRoutines();
    attempts = attemptsSoFar;
    startRoutine(growAfter(seconds));
}

bool tree::growUp() {
    engine::Scene& s = scene();
    display* d = display::of(s);
    if (!d) return false;
    engine::Vec3 p = gameObject().position();
    engine::Vec2 origin{p.x, p.y};
    if (!desertTree) {
        if (taken(s, cellOf(origin, 0, 1))) return false;
        buildTree(s, *d, origin);
    } else {
        int side = drawDesertSide(s);
        // Every trunk cell above the sapling must be free: a trunk block put into a taken cell
        // would stand inside the block already there.
        for (const Cell& c : kDesertTrunk)
            if (c.row > 0 && taken(s, cellOf(origin, c.column * side, c.row))) return false;
        buildDesertTree(s, *d, origin, side);
    }
    s.destroy(gameObject());
    return true;
}

void tree::fields(engine::Fields& f) const {
    f("desertTree", desertTree);
    f("attempts", attempts);
    f("growAt", growAt);
}

}  // namespace game
