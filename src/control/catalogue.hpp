/*
 * Holds compile-time data and a single lookup by name. Each row of kMaterials sits at the index
 * equal to its number, so a number can index the array directly, while materialByName goes from a
 * name to its row. The numbers in kStartingSlots and in the kind namespace point back at the same
 * rows, so renumbering a row means changing those too. kExtraKinds lists names that have no row,
 * and so no number, tag or shape here.
 */
#pragma once
// The one table of materials: kind number (the same in the block and the item list), kind name,
// tag, starting inventory slot and the shape of its block. Nothing else spells a kind's number.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Set apart from the tag, but the two agree in the table: each Solid row carries kTagBlock, and
// each Trigger row carries another tag or an empty one.
enum class Shape {
    Solid,    // full 1.6 box, solid
    Trigger,  // full 1.6 box, walk-through (liquids, plants, ladders, doors...)
    None,     // no collider (decoration)
};

// An aggregate filled by position, so the order of the fields is part of the table's format. A
// weapon row has to write 0 for food before it can give its damage, as woodSword does with "0,
// 30". A field added in the middle would shift the values of the existing rows.
struct Material {
    // Equal to the row's index in kMaterials: the carrot has number 18 and is kMaterials[18].
    int number;
    // A view of a string literal, which lives as long as the program, so a copied row stays valid.
    std::string_view name;
    std::string_view tag;  // "block", "hrana", "weapon" or ""
    Shape shape;
    // Independent of the tag: the carrot has an empty tag and still restores 20.
    int food = 0;    // health restored when eaten
    // The two swords carry 30 and 70; the pickaxes leave it at 0.
    int damage = 0;  // weapon strength
};

inline constexpr std::string_view kTagBlock = "block";
inline constexpr std::string_view kTagFood = "hrana";
inline constexpr std::string_view kTagWeapon = "weapon";

// Numbers 0..71 are the game's list; 72.. hold the kinds that are named but not numbered.
inline constexpr std::array<Material, 80> kMaterials{{
    {0, "grass", kTagBlock, Shape::Solid},
    {1, "chest", kTagBlock, Shape::Solid},
    {2, "leaves", kTagBlock, Shape::Solid},
    {3, "wood", kTagBlock, Shape::Solid},
    {4, "gravel", kTagBlock, Shape::Solid},
    {5, "brick", kTagBlock, Shape::Solid},
    {6, "stone", kTagBlock, Shape::Solid},
    {7, "lava", "", Shape::Trigger},
    {8, "water", "", Shape::Trigger},
    {9, "torch", "", Shape::Trigger},
    {10, "craftingTable", kTagBlock, Shape::Solid},
    {11, "pumpkin", kTagBlock, Shape::Solid},
    {12, "grassSurface", kTagBlock, Shape::Solid},
    {13, "grana", "", Shape::Trigger},
    {14, "sand", kTagBlock, Shape::Solid},
    {15, "egg", kTagFood, Shape::Trigger, 15},
    {16, "wood2", kTagBlock, Shape::Solid},
    {17, "door", "", Shape::Trigger},
    // A crop first: the food tag would keep it from being planted. Eating goes by name.
    {18, "carrot", "", Shape::Trigger, 20},
    {19, "psenica", "", Shape::Trigger},
    {20, "glass", kTagBlock, Shape::Solid},
    {21, "merdevine", "", Shape::Trigger},
    {22, "stepenice", kTagBlock, Shape::Solid},
    {23, "bookshelf", kTagBlock, Shape::Solid},
    {24, "sign", "", Shape::Trigger},
    {25, "chick", "", Shape::Trigger},
    {26, "chickenEat", kTagFood, Shape::Trigger, 30},
    {27, "bed", "", Shape::Trigger},
    {28, "noteblock", kTagBlock, Shape::Solid},
    {29, "snow", kTagBlock, Shape::Solid},
    {30, "tnt", kTagBlock, Shape::Solid},
    {31, "gold", kTagBlock, Shape::Solid},
    {32, "bedrock", kTagBlock, Shape::Solid},
    {33, "diamond", kTagBlock, Shape::Solid},
    {34, "iron", kTagBlock, Shape::Solid},
    {35, "ironBlock", kTagBlock, Shape::Solid},
    {36, "diamondBlock", kTagBlock, Shape::Solid},
    {37, "goldBlock", kTagBlock, Shape::Solid},
    {38, "coal", kTagBlock, Shape::Solid},
    {39, "fence", "", Shape::Trigger},
    {40, "fence2", "", Shape::Trigger},
    {41, "anvil", kTagBlock, Shape::Solid},
    {42, "stoneFence", "", Shape::Trigger},
    {43, "stoneFence2", "", Shape::Trigger},
    {44, "cactus", kTagBlock, Shape::Solid},
    {45, "sandBlock", kTagBlock, Shape::Solid},
    {46, "seno", kTagBlock, Shape::Solid},
    {47, "ironBar", kTagBlock, Shape::Solid},
    {48, "trava", "", Shape::Trigger},
    {49, "obsidian", kTagBlock, Shape::Solid},
    {50, "ice", kTagBlock, Shape::Solid},
    {51, "clay", kTagBlock, Shape::Solid},
    {52, "leaves2", kTagBlock, Shape::Solid},
    {53, "granaDesert", "", Shape::Trigger},
    {54, "sheep", "", Shape::Trigger},
    {55, "pig", "", Shape::Trigger},
    {56, "stoneBlock", kTagBlock, Shape::Solid},
    {57, "trapdoor", "", Shape::Trigger},
    {58, "mossyStone", kTagBlock, Shape::Solid},
    {59, "lamp", kTagBlock, Shape::Solid},
    {60, "quartz", kTagBlock, Shape::Solid},
    {61, "planksDark", kTagBlock, Shape::Solid},
    {62, "melon", kTagBlock, Shape::Solid},
    {63, "wool", kTagBlock, Shape::Solid},
    {64, "stoneBlock2", kTagBlock, Shape::Solid},
    {65, "glassBlue", kTagBlock, Shape::Solid},
    {66, "stepeniceStone", kTagBlock, Shape::Solid},
    {67, "woolGray", kTagBlock, Shape::Solid},
    {68, "stepeniceWhite", kTagBlock, Shape::Solid},
    {69, "stepeniceBlack", kTagBlock, Shape::Solid},
    {70, "door2", "", Shape::Trigger},
    {71, "woolOrange", kTagBlock, Shape::Solid},
    {72, "apple", kTagFood, Shape::Trigger, 10},
    {73, "appleGolden", kTagFood, Shape::Trigger, 20},
    {74, "bread", kTagFood, Shape::Trigger, 20},
    {75, "barut", "", Shape::Trigger},
    {76, "woodSword", kTagWeapon, Shape::Trigger, 0, 30},
    {77, "stoneSword", kTagWeapon, Shape::Trigger, 0, 70},
    {78, "woodPickaxe", "", Shape::Trigger},
    {79, "stonePickaxe", "", Shape::Trigger},
}};

// Starting inventory: slot s holds kind kStartingSlots[s].
inline constexpr std::array<int, 40> kStartingSlots{
    0,  2,  3,  6,  7,  8,  14, 16, 17, 21, 22, 23, 28, 31, 32, 33, 34, 35, 36, 37,
    38, 39, 42, 45, 46, 47, 50, 52, 56, 57, 63, 64, 17, 65, 66, 67, 68, 69, 70, 71};

// Objects the scene holds outside the two lists, with art of their own.
inline constexpr std::array<std::string_view, 5> kExtraKinds{"dirt", "grassSnow", "granaDead",
                                                             "chicken", "zombie1"};

// Kind numbers the rules address directly.
namespace kind {
// Each value must equal the number of the matching row above; no compile-time check ties the two
// together. Names can differ from the table's: surfaceGrass is the row "grassSurface" and
// hatchling is the row "chick", so a constant's name is not always one that materialByName finds.
// Some rows have no constant, such as 4, 5 and 11.
inline constexpr int grass = 0, chest = 1, leaves = 2, wood = 3, stone = 6, lava = 7, water = 8,
                     torch = 9, craftingTable = 10, surfaceGrass = 12, grana = 13, sand = 14,
                     egg = 15, wood2 = 16, door = 17, carrot = 18, psenica = 19, merdevine = 21,
                     stepenice = 22, bookshelf = 23, sign = 24, hatchling = 25, chickenEat = 26,
                     bed = 27, noteblock = 28, tnt = 30, gold = 31, bedrock = 32, diamond = 33,
                     iron = 34, ironBlock = 35, diamondBlock = 36, goldBlock = 37, coal = 38,
                     fence = 39, fence2 = 40, anvil = 41, stoneFence = 42, stoneFence2 = 43,
                     cactus = 44, sandBlock = 45, seno = 46, ironBar = 47, trava = 48, ice = 50,
                     leaves2 = 52, granaDesert = 53, sheep = 54, pig = 55, stoneBlock = 56,
                     trapdoor = 57, wool = 63, stoneBlock2 = 64, glassBlue = 65,
                     stepeniceStone = 66, woolGray = 67, stepeniceWhite = 68, stepeniceBlack = 69,
                     door2 = 70, woolOrange = 71, apple = 72, appleGolden = 73, bread = 74,
                     barut = 75, woodSword = 76, stoneSword = 77, woodPickaxe = 78,
                     stonePickaxe = 79;
}  // namespace kind

// 80 as an int, so signed kind numbers compare with it without mixing signedness; valid numbers
// run from 0 to kListSize - 1. A new row needs the array's extent raised with it. An extent larger
// than the number of rows would leave zeroed entries at the end, and their number 0 is that of
// grass.
inline constexpr int kListSize = static_cast<int>(kMaterials.size());

// Scans from the front with an exact, case-sensitive comparison, so "carrot" gives row 18. The
// pointer leads into the static table: it stays valid for the whole program and is not the
// caller's to free.
inline const Material* materialByName(std::string_view name) {
    // By reference, because the address of m is returned; a copy would be gone once the loop
    // ended.
    for (const auto& m : kMaterials)
        if (m.name == name) return &m;
    // Names from kExtraKinds, such as "dirt", end up here, so a caller has to handle null.
    return nullptr;
}

}  // namespace game
