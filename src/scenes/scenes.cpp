/*
 * Registers each scene's builder under its name; the builders keep a pointer to the assets, which
 * must therefore outlive the engine's use of them.
 */
#include "scenes/scenes.hpp"

#include "scenes/game_scene.hpp"

namespace game {

void registerScenes(engine::Engine& engine, const GameAssets& assets) {
    const GameAssets* a = &assets;
    engine.registerScene("Menu", [a](engine::Scene& s) { buildMenuScene(s, *a); });
    engine.registerScene("Staza1", [a](engine::Scene& s) { buildGameScene(s, *a); });
    engine.registerScene("Demo", [a](engine::Scene& s) { buildDemoScene(s, *a); });
}

}  // namespace game
