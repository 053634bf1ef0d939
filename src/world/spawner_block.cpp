/*
 * Fills the world when its scene loads. awake records the scene's own blocks, builds the terrain
 * unless a stored game is being loaded, lays out one random house as see-through shadows and
 * starts their blinking. Ore and tufts are drawn from a generator seeded with worldSeed, while the
 * seed itself, the house and the desert tree's lean come from the engine's shared one; this keeps
 * other draws from changing the terrain. placeBlock notes in generated_ what the terrain puts in
 * each cell.
 */
#include "world/spawner_block.hpp"

#include <array>

#include "base/catalogue.hpp"
#include "base/cell_index.hpp"
#include "base/grid.hpp"
#include "base/settings_keys.hpp"
#include "base/world_block.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "world/block_senka_checker.hpp"
#include "world/blueprints.hpp"
#include "world/tree.hpp"
#include "world/world_cells.hpp"

namespace game {

namespace {
constexpr int kSoilDepth = 3;        // kind 0 under the surface
constexpr int kMaxDepth = 24;        // a column never goes deeper
constexpr float kOreFloor = -27.2f;  // below this: bedrock
constexpr float kBedrockFloor = -33.6f;
constexpr int kTuftOdds = 3;  // one column in three
constexpr int kShadowSortOrder = -40;
constexpr float kShadowAlpha = 0.6f;
constexpr const char* kSurfaceName = "grassNotCollect(Clone)";

// The scene's own blocks stand on the surface too: a tuft in the same cell would make a touch
// there hit whichever of the two comes first.
bool blockStandsAt(engine::Scene& scene, engine::Vec2 at) {
    for (const CellBlock* b : CellIndex::of(scene).at(cellIndex(at.x), cellIndex(at.y)))
        if (b->gameObject().tag == kTagBlock) return true;
    return false;
}
}  // namespace

// sceneCells_ is taken before the terrain is built, so it holds none of the generated blocks. The
// seed is drawn from 1 up because a worldSeed of 0 means that no terrain was built.
void SpawnerBlock::awake() {
    display* d = display::of(scene());
    if (!d) return;
    // What a stored game's changes to the scene's own blocks are measured against.
    sceneCells_ = sceneCellsOf(scene());
    // Each new world draws its own seed, so that its terrain can be made again from it alone.
    if (engine().settings.getInt(keys::loadGame, 0) != 1)
        buildTerrainFromSeed(static_cast<std::uint32_t>(engine().random.range(1, 0x7fffffff)));
    createHouseNumber(engine().random.range(0, 13) + 1);
    startRoutine(WaitAndShowTutorial());
}

// kind is used directly as an index, so it must be one that d.blocks holds. The returned reference
// lets buildTerrain rename the surface block.
engine::GameObject& SpawnerBlock::placeBlock(display& d, int kind, float x, float y) {
    generated_[{cellIndex(x), cellIndex(y)}] = kind;
    return placeWorldBlock(scene(), *d.blocks[static_cast<std::size_t>(kind)], {x, y},
                           d.blocksFolder);
}

// Seeding restarts the number sequence that the ore and tuft draws follow. Only the record of
// cells is emptied here, not the scene.
void SpawnerBlock::buildTerrainFromSeed(std::uint32_t seed) {
    display* d = display::of(scene());
    if (!d) return;
    worldSeed = seed;
    terrainRandom_.seed(seed);
    generated_.clear();
    buildTerrain(*d);
}

void SpawnerBlock::buildTerrain(display& d) {
    visinaKreiranja = kSurfaceRow;
    for (int a = kFirstColumn; a <= kLastColumn; ++a) {
        float x = static_cast<float>(a) * kCell;
        if (a == 0) d.middleVisinaSpawning = visinaKreiranja;
        placeBlock(d, kind::surfaceGrass, x, static_cast<float>(visinaKreiranja) * kCell).name =
            kSurfaceName;
        // The row is 2 - i: i = 1 to 3 gives soil in rows 1 to -1, i = 12 lies at y = -16 in the
        // ore band, i = 21 at -30.4 in bedrock, and i = 24 at -35.2 ends the column.
        for (int i = 1; i <= kMaxDepth; ++i) {
            float y =
                (static_cast<float>(-i) * kCell) + (static_cast<float>(visinaKreiranja) * kCell);
            if (i <= kSoilDepth) {
                placeBlock(d, kind::grass, x, y);
            } else if (y > kOreFloor) {
                placeBlock(d, oreLottery(), x, y);
            } else if (y > kBedrockFloor) {
                placeBlock(d, kind::bedrock, x, y);
            } else {
                break;
            }
        }
        float tuftY = static_cast<float>(visinaKreiranja + 1) * kCell;
        // The draw stands first so that it is made in every column. With the scene test in front,
        // a block standing there would save a draw and shift the numbers of all later columns.
        if (terrainRandom_.range(0, kTuftOdds) == 0 && !blockStandsAt(scene(), {x, tuftY}))
            placeBlock(d, kind::trava, x, tuftY);
    }
}

// All five numbers are drawn before the first test, so a cell uses five whatever it becomes;
// changing their count or order would give existing seeds another terrain. The first zero in test
// order wins: f and h both 0 gives iron, not diamond. About 94 cells in 100 become stone.
int SpawnerBlock::oreLottery() {
    engine::Random& r = terrainRandom_;
    int e = r.range(0, 150);
    int f = r.range(0, 40);
    int g = r.range(0, 80);
    int h = r.range(0, 120);
    int l = r.range(0, 150);
    if (e == 0) return kind::lava;
    if (f == 0) return kind::iron;
    if (g == 0) return kind::gold;
    if (h == 0) return kind::diamond;
    if (l == 0) return kind::coal;
    return kind::stone;
}

void SpawnerBlock::createHouseNumber(int n) {
    using Builder = void (SpawnerBlock::*)();
    static constexpr std::array<Builder, 13> kBuilders{
        &SpawnerBlock::CreateSenkaHouse1,  &SpawnerBlock::CreateSenkaHouse2,
        &SpawnerBlock::CreateSenkaHouse3,  &SpawnerBlock::CreateSenkaHouse4,
        &SpawnerBlock::CreateSenkaHouse5,  &SpawnerBlock::CreateSenkaHouse6,
        &SpawnerBlock::CreateSenkaHouse7,  &SpawnerBlock::CreateSenkaHouse8,
        &SpawnerBlock::CreateSenkaHouse9,  &SpawnerBlock::CreateSenkaHouse10,
        &SpawnerBlock::CreateSenkaHouse11, &SpawnerBlock::CreateSenkaHouse12,
        &SpawnerBlock::CreateSenkaHouse13};
    if (n < 1 || n > 13) return;
    (this->*kBuilders[static_cast<std::size_t>(n - 1)])();
}

void SpawnerBlock::createHouse(int number) {
    display* d = display::of(scene());
    if (!d) return;
    houseNumber = number;
    for (const auto& cell : blueprints()[static_cast<std::size_t>(number - 1)].cells)
        createBlockSenka(
            *d->blocks[static_cast<std::size_t>(cell.kind)],
            {static_cast<float>(cell.column) * kCell, static_cast<float>(cell.row) * kCell});
}

void SpawnerBlock::createBlockSenka(const engine::GameObject& g2, engine::Vec2 pos) {
    display* d = display::of(scene());
    if (!d) return;
    auto& copy = scene().instantiate(g2, {pos.x, pos.y, 0.0f}, d->blockSenkaFolder);
    // Without colliders, physics queries cannot hit the shadow; the probe in tree.cpp, for one,
    // would otherwise find its cell taken.
    for (auto* c : copy.getComponents<engine::Collider>()) copy.removeComponent(c);
    // A shadow is no block of the world.
    if (auto* cb = copy.getComponent<CellBlock>()) copy.removeComponent(cb);
    copy.addComponent<BlockSenkaChecker>();
    if (auto* sr = copy.getComponent<engine::SpriteRenderer>()) {
        sr->sortingOrder = kShadowSortOrder;
        sr->color.a = kShadowAlpha;
    }
    copy.setActive(true);
}

// One step of the blinking: each run starts the next, so the whole folder switches between shown
// and hidden every 3 seconds. While finished is set the folder keeps its last state, but the
// routine still renews itself.
engine::Routine SpawnerBlock::WaitAndShowTutorial() {
    co_await wait(kBlinkSeconds);
    display* d = display::of(scene());
    if (d && !d->finished && d->blockSenkaFolder)
        d->blockSenkaFolder->setActive(!d->blockSenkaFolder->activeSelf());
    startRoutine(WaitAndShowTutorial());
}

void SpawnerBlock::createTree(engine::Vec2 treePos) {
    if (display* d = display::of(scene())) buildTree(scene(), *d, treePos);
}

// The lean is drawn before the display is looked up, so a shared random number is used even when
// no tree is built.
void SpawnerBlock::createTreeDesert(engine::Vec2 treePos) {
    int side = drawDesertSide(scene());
    if (display* d = display::of(scene())) buildDesertTree(scene(), *d, treePos, side);
}

void SpawnerBlock::fields(engine::Fields& f) const {
    f("visinaKreiranja", visinaKreiranja);
    f("houseNumber", houseNumber);
    f("worldSeed", worldSeed);
}

}  // namespace game
