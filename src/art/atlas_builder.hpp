#pragma once
// The game's one sprite atlas, drawn by code at start-up.
#include <string>
#include <vector>

#include "engine/sprite_atlas.hpp"

namespace art {

// Draws every sprite and packs them into one image; the same atlas on every call.
engine::SpriteAtlas buildAtlas();

// Every material and scene-object kind that has a "block:<name>" and an "item:<name>" sprite.
std::vector<std::string> materialNames();

}  // namespace art
