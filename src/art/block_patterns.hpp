#pragma once
// The drawing patterns behind the material table: each one paints a whole block picture from a
// palette, a variant number (small differences inside one family) and a seed.
#include <cstdint>

#include "art/pixel_canvas.hpp"

namespace art {

inline constexpr int kBlockPx = 16;

struct Palette {
    Argb base = 0, light = 0, dark = 0, deep = 0;  // the material's own shades, lit to shadowed
    Argb accent = 0, accentLight = 0;              // a second material: ore, moss, mortar, top...
};

using BlockPainter = Canvas (*)(const Palette& p, int variant, std::uint32_t seed);

// Picks one of the four shades for a noise value in [0, 1].
Argb tone(const Palette& p, float n);

// Surfaces: full 16x16 opaque (or evenly translucent) tiles.
Canvas paintGrain(const Palette& p, int variant, std::uint32_t seed);  // 0 fine, 1 clumpy, 2 soft
Canvas paintRootedDirt(const Palette& p, int variant, std::uint32_t seed);
Canvas paintToppedDirt(const Palette& p, int variant, std::uint32_t seed);  // 0 grass, 1 snow
Canvas paintStone(const Palette& p, int variant,
                  std::uint32_t seed);  // 0 plain 1 moss 2 rough 3 glassy
Canvas paintOre(const Palette& p, int variant, std::uint32_t seed);
Canvas paintPebbles(const Palette& p, int variant, std::uint32_t seed);
Canvas paintLog(const Palette& p, int variant, std::uint32_t seed);
Canvas paintPlanks(const Palette& p, int variant, std::uint32_t seed);
Canvas paintBricks(const Palette& p, int variant, std::uint32_t seed);  // 0 small, 1 large
Canvas paintChiselled(const Palette& p, int variant, std::uint32_t seed);
Canvas paintSandstone(const Palette& p, int variant, std::uint32_t seed);
Canvas paintSmooth(const Palette& p, int variant, std::uint32_t seed);
Canvas paintMetal(const Palette& p, int variant, std::uint32_t seed);  // 0 plates 1 ingots 2 facets
Canvas paintGlass(const Palette& p, int variant, std::uint32_t seed);
Canvas paintIce(const Palette& p, int variant, std::uint32_t seed);
Canvas paintWool(const Palette& p, int variant, std::uint32_t seed);
Canvas paintLeaves(const Palette& p, int variant, std::uint32_t seed);
Canvas paintLiquid(const Palette& p, int variant, std::uint32_t seed);  // 0 water, 1 lava
Canvas paintHay(const Palette& p, int variant, std::uint32_t seed);
Canvas paintCactus(const Palette& p, int variant, std::uint32_t seed);
Canvas paintGourd(const Palette& p, int variant, std::uint32_t seed);  // 0 ribbed, 1 striped
Canvas paintLamp(const Palette& p, int variant, std::uint32_t seed);

// Objects: furniture, plants and shapes with transparent parts.
Canvas paintChest(const Palette& p, int variant, std::uint32_t seed);
Canvas paintCraftingTable(const Palette& p, int variant, std::uint32_t seed);
Canvas paintBookshelf(const Palette& p, int variant, std::uint32_t seed);
Canvas paintNoteblock(const Palette& p, int variant, std::uint32_t seed);
Canvas paintTnt(const Palette& p, int variant, std::uint32_t seed);
Canvas paintAnvil(const Palette& p, int variant, std::uint32_t seed);
Canvas paintTorch(const Palette& p, int variant, std::uint32_t seed);
Canvas paintLadder(const Palette& p, int variant, std::uint32_t seed);
// Stairs: variant picks the surface (0 planks, 1 cobble, 2 smooth, 3 bricks); upper right empty.
Canvas paintStairs(const Palette& p, int variant, std::uint32_t seed);
Canvas paintFencePost(const Palette& p, int variant, std::uint32_t seed);   // 0 wood, 1 stone
Canvas paintFenceRails(const Palette& p, int variant, std::uint32_t seed);  // 0 wood, 1 stone
Canvas paintSign(const Palette& p, int variant, std::uint32_t seed);
Canvas paintSapling(const Palette& p, int variant,
                    std::uint32_t seed);  // 0 young 1 bush 2 withered
Canvas paintTuft(const Palette& p, int variant, std::uint32_t seed);
Canvas paintIronBars(const Palette& p, int variant, std::uint32_t seed);
Canvas paintTrapdoor(const Palette& p, int variant, std::uint32_t seed);
Canvas paintDoor(const Palette& p, int variant, std::uint32_t seed);  // 16x32; 0 plank, 1 glazed
Canvas paintBed(const Palette& p, int variant, std::uint32_t seed);   // 32x16
// A crop at one growth stage (0 sprout .. 3 ripe); crop 0 carrot, 1 wheat.
Canvas paintCropStage(int crop, int stage);

}  // namespace art
