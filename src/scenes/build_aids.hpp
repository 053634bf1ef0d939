#pragma once
// Aids to building over the blueprint: its marks and legend, the target cursor, the pick shortcut.
#include "engine/scene.hpp"
#include "scenes/game_assets.hpp"
#include "scenes/scene_parts.hpp"

namespace game {

// Needs the main camera's controller, the HUD canvas and the countdown (buildChallengeUi) made.
void buildBuildAids(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui);

}  // namespace game
