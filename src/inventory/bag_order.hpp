#pragma once
// How the bag shows its slots: materials grouped by family, each family under a caption, and the
// names the player reads for them. Only the showing order changes; the record stays as it is.
#include <string_view>
#include <vector>

#include "inventory/inventory.hpp"

namespace game {

// In the order the bag shows them.
enum class BagFamily {
    Terrain,       // dirt, grass, sand, snow, ice, liquids...
    Wood,          // logs, planks, leaves, saplings, wooden stairs and fences
    Stone,         // stone, bricks, stone stairs and fences, sandstone, obsidian
    GlassAndWool,  // glass panes and wool
    DoorsAndLadders,
    Ores,  // ores and the blocks made of them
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

// The record slots [first, last) in the order the bag shows them: by family, then by slot.
std::vector<int> bagOrder(const Inventory& inventory, int first, int last);

}  // namespace game
