#pragma once
// Registers the game's scenes: "Menu" (index 0), "Staza1" (index 1), and the engine demo.
#include "engine/engine.hpp"
#include "scenes/game_assets.hpp"

namespace game {

void registerScenes(engine::Engine& engine, const GameAssets& assets);

}  // namespace game
