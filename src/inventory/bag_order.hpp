#pragma once
// How the bag shows its slots: the starting materials grouped by family, each family under a
// caption, and the names the player reads for them. The grouping places the slots once, by what
// they hold at the start; a slot keeps its place whatever is moved into it later, and the record
// stays as it is.
#include <string_view>

#include "hub/inventory.hpp"

namespace game {

// In the order the bag shows them.
enum class BagFamily {
    Terrain,       // dirt, grass, sand, snow, ice, liquids...
    Wood,          // logs, planks, leaves, saplings, wooden stairs and fences
    Stone,         // stone, bricks, stone stairs and fences, sandstone, obsidian
    GlassAndWool,  // glass panes and wool
    DoorsAndLadders,
    Ores,   // ores and the blocks made of them
    Other,  // food, tools, furniture and the rest
    Empty,  // an empty slot: after every material
};

inline constexpr int kBagFamilies = static_cast<int>(BagFamily::Empty);

// The family of a kind name ("" is Empty; an unknown name is Other).
BagFamily bagFamily(std::string_view kindName);
// The caption shown above a family's group.
std::string_view bagCaption(BagFamily family);
// The name the player reads for a kind name ("" for an empty slot).
std::string_view materialTitle(std::string_view kindName);

// The family of what a slot holds at the start of a game (Empty out of range).
BagFamily startingFamily(int slot);

}  // namespace game
