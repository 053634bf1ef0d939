#pragma once
// The pictures the atlas builder collects before packing, and the parts of the art that add them.
#include <string>
#include <vector>

#include "art/pixel_canvas.hpp"

namespace art {

struct SpriteArt {
    std::string name;
    Canvas image;
    float pivotX = 0.5f;  // fractions of the picture, y up from the bottom
    float pivotY = 0.5f;
    int border = 0;  // nine-slice border in pixels
};
using SpriteSet = std::vector<SpriteArt>;

void addBlockSprites(SpriteSet& out);     // block:*, item:*, crop stages
void addCreatureSprites(SpriteSet& out);  // characters, animals, zombie
void addSkySprites(SpriteSet& out);       // sky, sun, moon, clouds, hills, effects
void addUiSprites(SpriteSet& out);        // panels, buttons, slots, icons, cell marks

}  // namespace art
