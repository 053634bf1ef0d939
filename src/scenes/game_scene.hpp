#pragma once
#include "engine/scene.hpp"
#include "scenes/game_assets.hpp"

namespace game {

// The game scene "Staza1": world, characters, HUD and screens, as a scene file would hold them.
void buildGameScene(engine::Scene& s, const GameAssets& a);
// The menu scene "Menu".
void buildMenuScene(engine::Scene& s, const GameAssets& a);
// A small scene exercising the engine: sprites, text, a button and a joystick.
void buildDemoScene(engine::Scene& s, const GameAssets& a);

}  // namespace game
