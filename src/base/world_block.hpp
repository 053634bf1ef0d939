#pragma once
// Placing a world block, the one way terrain, touches, trees and the rest do it: a copy of the
// template at (x, y) with no rotation, put under the blocks folder, then activated.
#include <functional>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/types.hpp"

namespace game {

// How lit a block is at height y: full light down to the soil, then darker with every row deeper,
// to half at the bottom of the world, so that the underground reads as deep.
float depthShade(float y);

// Blocks are shaded by depthShade as they are placed. Depth is 0 but where a kind keeps its own (a fence post behind its rails).
// prepare, when given, sees the copy before it becomes live (a chest emptied, stairs turned), so
// that its awake and its physics start from the finished block.
engine::GameObject& placeWorldBlock(engine::Scene& scene, const engine::GameObject& tmpl,
                                    engine::Vec2 at, engine::GameObject* folder,
                                    const std::function<void(engine::GameObject&)>& prepare = {},
                                    float depth = 0.0f);

}  // namespace game
