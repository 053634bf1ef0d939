#pragma once
// The game's icon (a menu entry, a phone's home screen), drawn from the atlas's own art: the
// house of the menu's counter on a block of grass under a sky, in whole pixels at any size.
#include <cstdint>
#include <vector>

#include "engine/sprite_atlas.hpp"

namespace art {

inline constexpr int kMinIconSize = 16;
inline constexpr int kMaxIconSize = 1024;

// size x size pixels, 0xAARRGGBB row by row from the top.
std::vector<std::uint32_t> paintAppIcon(const engine::SpriteAtlas& atlas, int size);

}  // namespace art
