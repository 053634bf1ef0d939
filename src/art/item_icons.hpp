#pragma once
// Hand-placed 8x8 pictures for the items that are not simply a small block: food, tools, and
// kinds whose block is too tall or too wide to shrink well.
#include "art/pixel_canvas.hpp"

namespace art {

inline constexpr int kItemPx = 8;

enum class ItemIcon {
    None,  // the item is the block at half size
    Apple,
    GoldenApple,
    Bread,
    Egg,
    RawChicken,
    Carrot,
    Wheat,
    WoodSword,
    StoneSword,
    WoodPickaxe,
    StonePickaxe,
    Gunpowder,
    Door,
    GlazedDoor,
    Bed,
    Sign,
};

Canvas paintItemIcon(ItemIcon icon);

}  // namespace art
