#include "scenes/scenes.hpp"

#include "base/grid.hpp"
#include "scenes/game_scene.hpp"

namespace game {

namespace {
// The world's blocks share static bodies eight cells on a side. Nothing in the game moves fast
// enough to pass through a block in one step, so the time-of-impact pass (which walks every
// contact of the world at each step) is left out.
constexpr engine::PhysicsSettings kWorldPhysics{.staticRegion = 8 * kCell, .continuous = false};
}  // namespace

void registerScenes(engine::Engine& engine, const GameAssets& assets) {
    const GameAssets* a = &assets;
    engine.registerScene(
        "Menu", [a](engine::Scene& s) { buildMenuScene(s, *a); }, kWorldPhysics);
    engine.registerScene(
        "Staza1", [a](engine::Scene& s) { buildGameScene(s, *a); }, kWorldPhysics);
    engine.registerScene(
        "Demo", [a](engine::Scene& s) { buildDemoScene(s, *a); }, kWorldPhysics);
}

}  // namespace game
