#pragma once
// What one frame draws, in screen pixels, already in draw order (first drawn first).
// The engine fills it from the world and the UI; a backend only paints it.
#include <string>
#include <vector>

#include "engine/picture.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/types.hpp"

namespace engine {

enum class DrawKind {
    Sprite,     // atlas region stretched over rect, optionally mirrored
    NineSlice,  // atlas region drawn as a nine-slice panel using the region's border
    Fill,       // solid rectangle of colour
    Text,       // a line (or lines split on '\n') of text inside rect
    Picture,    // a run-time picture stretched over rect
};

enum class TextAlign { Left, Center, Right };

struct DrawCmd {
    DrawKind kind = DrawKind::Sprite;
    SpriteId sprite = kNoSprite;
    Rect rect;    // destination in screen pixels, y down
    Color color;  // tint and alpha (text: fill colour)
    bool flipX = false;
    bool flipY = false;
    float angle = 0;  // degrees clockwise around the rect centre (sprites only)
    // Picture only: which one, and its pixels (held by the engine while the list is painted).
    PictureId pictureId = 0;
    const engine::Picture* picture = nullptr;
    // Text only.
    std::string text;
    float fontPx = 0;  // glyph height in screen pixels
    TextAlign align = TextAlign::Center;
    bool outline = true;  // dark outline for legibility on any background
    Color outlineColor = Color::black();
};

// How a draw list finds the world's objects: the buckets of the scene's draw grid around the view,
// or every object that draws (what the grid must always agree with).
enum class WorldWalk { InView, Everything };

struct DrawList {
    int width = 1280;
    int height = 720;
    Color clear = Color::black();
    std::vector<DrawCmd> cmds;
};

}  // namespace engine
