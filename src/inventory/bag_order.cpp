/*
 * Answers what family a kind belongs to and what the player reads for it, from one constant table
 * searched by kind name. The starting family of a slot goes through the same lookup: slot number
 * to material index, index to material name, name to family. Nothing here keeps state, so the
 * answers depend on the arguments and the constant tables alone, not on what the slots hold now.
 */
#include "inventory/bag_order.hpp"

#include <array>

#include "base/catalogue.hpp"

namespace game {

namespace {

// One row of the table. The array's size is written out, so a new kind needs the 80 raised with
// it. The views point at string literals, which live as long as the program.
struct Entry {
    std::string_view kind;
    BagFamily family;
    std::string_view title;
};

using F = BagFamily;

// Every kind a slot can hold. The kind named "grass" is the rooted dirt under the turf; the turf
// itself is "grassSurface".
constexpr std::array<Entry, 80> kEntries{{
    {"grass", F::Terrain, "Dirt"},
    {"grassSurface", F::Terrain, "Grass"},
    {"gravel", F::Terrain, "Gravel"},
    {"sand", F::Terrain, "Sand"},
    {"snow", F::Terrain, "Snow"},
    {"ice", F::Terrain, "Ice"},
    {"clay", F::Terrain, "Clay"},
    {"cactus", F::Terrain, "Cactus"},
    {"trava", F::Terrain, "Tall Grass"},
    {"water", F::Terrain, "Water"},
    {"lava", F::Terrain, "Lava"},
    {"wood", F::Wood, "Log"},
    {"wood2", F::Wood, "Planks"},
    {"planksDark", F::Wood, "Dark Planks"},
    {"leaves", F::Wood, "Leaves"},
    {"leaves2", F::Wood, "Autumn Leaves"},
    {"grana", F::Wood, "Sapling"},
    {"granaDesert", F::Wood, "Desert Sapling"},
    {"stepenice", F::Wood, "Wooden Stairs"},
    {"bookshelf", F::Wood, "Bookshelf"},
    {"craftingTable", F::Wood, "Crafting Table"},
    {"fence", F::Wood, "Fence"},
    {"fence2", F::Wood, "Fence Rail"},
    {"stone", F::Stone, "Stone"},
    {"brick", F::Stone, "Bricks"},
    {"stoneBlock", F::Stone, "Stone Bricks"},
    {"stoneBlock2", F::Stone, "Chiselled Stone"},
    {"mossyStone", F::Stone, "Mossy Stone"},
    {"stepeniceStone", F::Stone, "Stone Stairs"},
    {"stepeniceWhite", F::Stone, "Quartz Stairs"},
    {"stepeniceBlack", F::Stone, "Dark Stairs"},
    {"stoneFence", F::Stone, "Stone Fence"},
    {"stoneFence2", F::Stone, "Stone Fence Rail"},
    {"sandBlock", F::Stone, "Sandstone"},
    {"quartz", F::Stone, "Quartz"},
    {"obsidian", F::Stone, "Obsidian"},
    {"bedrock", F::Stone, "Bedrock"},
    {"glass", F::GlassAndWool, "Glass"},
    {"glassBlue", F::GlassAndWool, "Blue Glass"},
    {"wool", F::GlassAndWool, "Wool"},
    {"woolGray", F::GlassAndWool, "Gray Wool"},
    {"woolOrange", F::GlassAndWool, "Orange Wool"},
    {"door", F::DoorsAndLadders, "Door"},
    {"door2", F::DoorsAndLadders, "Glazed Door"},
    {"trapdoor", F::DoorsAndLadders, "Trapdoor"},
    {"merdevine", F::DoorsAndLadders, "Ladder"},
    {"coal", F::Ores, "Coal Ore"},
    {"iron", F::Ores, "Iron Ore"},
    {"gold", F::Ores, "Gold Ore"},
    {"diamond", F::Ores, "Diamond Ore"},
    {"ironBlock", F::Ores, "Iron Block"},
    {"goldBlock", F::Ores, "Gold Block"},
    {"diamondBlock", F::Ores, "Diamond Block"},
    {"chest", F::Other, "Chest"},
    {"torch", F::Other, "Torch"},
    {"lamp", F::Other, "Lamp"},
    {"pumpkin", F::Other, "Pumpkin"},
    {"melon", F::Other, "Melon"},
    {"seno", F::Other, "Hay Bale"},
    {"noteblock", F::Other, "Note Block"},
    {"anvil", F::Other, "Anvil"},
    {"ironBar", F::Other, "Iron Bars"},
    {"tnt", F::Other, "TNT"},
    {"barut", F::Other, "Gunpowder"},
    {"sign", F::Other, "Sign"},
    {"bed", F::Other, "Bed"},
    {"egg", F::Other, "Egg"},
    {"chick", F::Other, "Chick"},
    {"chickenEat", F::Other, "Raw Chicken"},
    {"carrot", F::Other, "Carrot"},
    {"psenica", F::Other, "Wheat"},
    {"apple", F::Other, "Apple"},
    {"appleGolden", F::Other, "Golden Apple"},
    {"bread", F::Other, "Bread"},
    {"sheep", F::Other, "Sheep"},
    {"pig", F::Other, "Pig"},
    {"woodSword", F::Other, "Wooden Sword"},
    {"stoneSword", F::Other, "Stone Sword"},
    {"woodPickaxe", F::Other, "Wooden Pickaxe"},
    {"stonePickaxe", F::Other, "Stone Pickaxe"},
}};

// A linear search over exact, case-sensitive names; the first match wins, so a second row for the
// same kind would have no effect. The pointer returned refers to the constant table and stays
// valid.
const Entry* entryOf(std::string_view kind) {
    for (const auto& e : kEntries)
        if (e.kind == kind) return &e;
    return nullptr;
}

}  // namespace

BagFamily bagFamily(std::string_view kindName) {
    // The empty name is settled before the search, because a failed search means Other: "" gives
    // Empty, while a name the table lacks lands under "MORE" with the food and tools.
    if (kindName.empty()) return BagFamily::Empty;
    const Entry* e = entryOf(kindName);
    return e ? e->family : BagFamily::Other;
}

// The views returned are literals, and their length matters to bagView, which sizes a caption by
// its character count.
std::string_view bagCaption(BagFamily family) {
    switch (family) {
        case BagFamily::Terrain: return "TERRAIN";
        case BagFamily::Wood: return "WOOD";
        case BagFamily::Stone: return "STONE";
        case BagFamily::GlassAndWool: return "GLASS & WOOL";
        case BagFamily::DoorsAndLadders: return "DOORS & LADDERS";
        case BagFamily::Ores: return "ORES";
        case BagFamily::Other: return "MORE";
        // Empty leaves the switch for the "" below, which the layout takes as a group without a
        // caption or a caption band.
        case BagFamily::Empty: break;
    }
    return "";
}

std::string_view materialTitle(std::string_view kindName) {
    if (kindName.empty()) return "";
    const Entry* e = entryOf(kindName);
    // An unknown kind is shown by its own name. In that case the result views the caller's
    // characters, so it must not outlive the string that was passed in.
    return e ? e->title : kindName;
}

BagFamily startingFamily(int slot) {
    // The range check comes before the table is indexed, so a caller may pass -1 for a button that
    // has no slot and get Empty.
    if (slot < 0 || slot >= Inventory::kSlots) return BagFamily::Empty;
    // The entry is used as an index into kMaterials with no further check, so each value in
    // kStartingSlots must be a valid index there. A slot comes out as Empty when the material it
    // names has an empty name.
    int kind = kStartingSlots[static_cast<std::size_t>(slot)];
    return bagFamily(kMaterials[static_cast<std::size_t>(kind)].name);
}

}  // namespace game
