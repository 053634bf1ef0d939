#pragma once
// The one table of materials: kind number (the same in the block and the item list), kind name,
// tag, starting inventory slot and the shape of its block. Nothing else spells a kind's number.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Shape is separate from the tag. In the table each row tagged as a block is Solid, but lava and
// the bed are Solid without that tag, so neither value can be worked out from the other.
enum class Shape {
    Solid,    // full 1.6 box, solid
    Trigger,  // full 1.6 box, walk-through (liquids, plants, ladders, doors...)
    None,     // no collider (decoration)
};

// Rows are filled by position, so the order of these fields matters: inserting one in the middle
// would shift the values in the table. The last three have defaults and may be left off, but a row
// that changes only pickedUp must still write the two before it, as gravel does with 0, 0, false.
// The string views point at literals, which live as long as the program.
struct Material {
    int number;
    std::string_view name;
    std::string_view tag;  // "block", "hrana", "weapon" or ""
    Shape shape;
    int food = 0;    // health restored when eaten
    int damage = 0;  // weapon strength
    bool pickedUp = true;  // its dropped item is picked up when the character walks into it
};

inline constexpr std::string_view kTagBlock = "block";
inline constexpr std::string_view kTagFood = "hrana";  // food
inline constexpr std::string_view kTagWeapon = "weapon";

// Numbers 0..71 are the game's list; 72.. hold the kinds that are named but not numbered.
inline constexpr std::array<Material, 80> kMaterials{{
    {0, "grass", kTagBlock, Shape::Solid},
    // The chest is reached by walking up to it: a walk-through box without the ground tag, which
    // would hide it from the reach test.
    {1, "chest", "", Shape::Trigger},
    {2, "leaves", kTagBlock, Shape::Solid},
    {3, "wood", kTagBlock, Shape::Solid},
    {4, "gravel", kTagBlock, Shape::Solid, 0, 0, false},
    {5, "brick", kTagBlock, Shape::Solid, 0, 0, false},
    {6, "stone", kTagBlock, Shape::Solid},
    // Lava burns on touch: a solid box the character bumps into.
    {7, "lava", "", Shape::Solid},
    {8, "water", "", Shape::Trigger},
    {9, "torch", "", Shape::Trigger},
    {10, "craftingTable", kTagBlock, Shape::Solid},
    {11, "pumpkin", kTagBlock, Shape::Solid, 0, 0, false},
    {12, "grassSurface", kTagBlock, Shape::Solid, 0, 0, false},
    {13, "grana", "", Shape::Trigger},  // sapling
    {14, "sand", kTagBlock, Shape::Solid},
    {15, "egg", kTagFood, Shape::Trigger, 15},
    {16, "wood2", kTagBlock, Shape::Solid},
    {17, "door", "", Shape::Trigger},
    // A crop first: the food tag would keep it from being planted. Eating goes by name.
    {18, "carrot", "", Shape::Trigger, 20},
    {19, "psenica", "", Shape::Trigger},  // wheat
    {20, "glass", kTagBlock, Shape::Solid, 0, 0, false},
    {21, "merdevine", "", Shape::Trigger},  // ladder
    {22, "stepenice", kTagBlock, Shape::Solid},  // stairs
    {23, "bookshelf", kTagBlock, Shape::Solid},
    {24, "sign", "", Shape::Trigger},
    {25, "chick", "", Shape::Trigger, 0, 0, false},
    {26, "chickenEat", kTagFood, Shape::Trigger, 30},
    // A bed is lain on: solid, so that touching it offers sleep.
    {27, "bed", "", Shape::Solid},
    {28, "noteblock", kTagBlock, Shape::Solid},
    {29, "snow", kTagBlock, Shape::Solid, 0, 0, false},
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
    {40, "fence2", "", Shape::Trigger, 0, 0, false},
    {41, "anvil", kTagBlock, Shape::Solid},
    {42, "stoneFence", "", Shape::Trigger},
    {43, "stoneFence2", "", Shape::Trigger, 0, 0, false},
    {44, "cactus", kTagBlock, Shape::Solid},
    {45, "sandBlock", kTagBlock, Shape::Solid},
    {46, "seno", kTagBlock, Shape::Solid},  // hay bale
    {47, "ironBar", kTagBlock, Shape::Solid},
    {48, "trava", "", Shape::Trigger, 0, 0, false},  // grass tuft
    {49, "obsidian", kTagBlock, Shape::Solid, 0, 0, false},
    {50, "ice", kTagBlock, Shape::Solid, 0, 0, false},
    {51, "clay", kTagBlock, Shape::Solid, 0, 0, false},
    {52, "leaves2", kTagBlock, Shape::Solid},
    {53, "granaDesert", "", Shape::Trigger},
    {54, "sheep", "", Shape::Trigger, 0, 0, false},
    {55, "pig", "", Shape::Trigger, 0, 0, false},
    {56, "stoneBlock", kTagBlock, Shape::Solid},
    {57, "trapdoor", "", Shape::Trigger},
    {58, "mossyStone", kTagBlock, Shape::Solid, 0, 0, false},
    {59, "lamp", kTagBlock, Shape::Solid, 0, 0, false},
    {60, "quartz", kTagBlock, Shape::Solid, 0, 0, false},
    {61, "planksDark", kTagBlock, Shape::Solid, 0, 0, false},
    {62, "melon", kTagBlock, Shape::Solid, 0, 0, false},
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
    {74, "bread", kTagFood, Shape::Trigger, 20, 0, false},
    {75, "barut", "", Shape::Trigger},  // gunpowder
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
// Numbers are written by hand here and proved against the table by the static_asserts further
// down; a new constant needs one of its own. Not each row has a constant: gravel (4) and brick (5)
// are in the table only, hence the step from wood = 3 to stone = 6. A constant's name may also
// differ from the name in the table, so pass the table's spelling, not the constant's, to a search
// by name.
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

// The named numbers and the table agree, entry by entry.
constexpr bool isKind(int number, std::string_view name) {
    // The range test comes first, so a negative or too large number gives false and never reaches
    // the array. Then the row at that position must carry the same number and the same name. For
    // 18 and "carrot" all three hold; if rows 18 and 19 were swapped, position 18 would carry
    // number 19 and the result would be false. Being constexpr, it can run inside static_assert,
    // so a mismatch stops the build and nothing is checked at run time.
    return number >= 0 && number < static_cast<int>(kMaterials.size()) &&
           kMaterials[static_cast<std::size_t>(number)].number == number &&
           kMaterials[static_cast<std::size_t>(number)].name == name;
}
// One check for each constant, in the order of the constants, so a gap is easy to spot.
static_assert(isKind(kind::grass, "grass"));
static_assert(isKind(kind::chest, "chest"));
static_assert(isKind(kind::leaves, "leaves"));
static_assert(isKind(kind::wood, "wood"));
static_assert(isKind(kind::stone, "stone"));
static_assert(isKind(kind::lava, "lava"));
static_assert(isKind(kind::water, "water"));
static_assert(isKind(kind::torch, "torch"));
static_assert(isKind(kind::craftingTable, "craftingTable"));
// The constant and the table use different names for this kind; the string has to be the table's.
static_assert(isKind(kind::surfaceGrass, "grassSurface"));
static_assert(isKind(kind::grana, "grana"));
static_assert(isKind(kind::sand, "sand"));
static_assert(isKind(kind::egg, "egg"));
static_assert(isKind(kind::wood2, "wood2"));
static_assert(isKind(kind::door, "door"));
static_assert(isKind(kind::carrot, "carrot"));
static_assert(isKind(kind::psenica, "psenica"));
static_assert(isKind(kind::merdevine, "merdevine"));
static_assert(isKind(kind::stepenice, "stepenice"));
static_assert(isKind(kind::bookshelf, "bookshelf"));
static_assert(isKind(kind::sign, "sign"));
// Here too the names differ: number 25 is called "chick" in the table.
static_assert(isKind(kind::hatchling, "chick"));
static_assert(isKind(kind::chickenEat, "chickenEat"));
static_assert(isKind(kind::bed, "bed"));
static_assert(isKind(kind::noteblock, "noteblock"));
static_assert(isKind(kind::tnt, "tnt"));
static_assert(isKind(kind::gold, "gold"));
static_assert(isKind(kind::bedrock, "bedrock"));
static_assert(isKind(kind::diamond, "diamond"));
static_assert(isKind(kind::iron, "iron"));
static_assert(isKind(kind::ironBlock, "ironBlock"));
static_assert(isKind(kind::diamondBlock, "diamondBlock"));
static_assert(isKind(kind::goldBlock, "goldBlock"));
static_assert(isKind(kind::coal, "coal"));
static_assert(isKind(kind::fence, "fence"));
static_assert(isKind(kind::fence2, "fence2"));
static_assert(isKind(kind::anvil, "anvil"));
static_assert(isKind(kind::stoneFence, "stoneFence"));
static_assert(isKind(kind::stoneFence2, "stoneFence2"));
static_assert(isKind(kind::cactus, "cactus"));
static_assert(isKind(kind::sandBlock, "sandBlock"));
static_assert(isKind(kind::seno, "seno"));
static_assert(isKind(kind::ironBar, "ironBar"));
static_assert(isKind(kind::trava, "trava"));
static_assert(isKind(kind::ice, "ice"));
static_assert(isKind(kind::leaves2, "leaves2"));
static_assert(isKind(kind::granaDesert, "granaDesert"));
static_assert(isKind(kind::sheep, "sheep"));
static_assert(isKind(kind::pig, "pig"));
static_assert(isKind(kind::stoneBlock, "stoneBlock"));
static_assert(isKind(kind::trapdoor, "trapdoor"));
static_assert(isKind(kind::wool, "wool"));
static_assert(isKind(kind::stoneBlock2, "stoneBlock2"));
static_assert(isKind(kind::glassBlue, "glassBlue"));
static_assert(isKind(kind::stepeniceStone, "stepeniceStone"));
static_assert(isKind(kind::woolGray, "woolGray"));
static_assert(isKind(kind::stepeniceWhite, "stepeniceWhite"));
static_assert(isKind(kind::stepeniceBlack, "stepeniceBlack"));
static_assert(isKind(kind::door2, "door2"));
static_assert(isKind(kind::woolOrange, "woolOrange"));
// Kinds from 72 up follow the same rule as the rest: number and position agree.
static_assert(isKind(kind::apple, "apple"));
static_assert(isKind(kind::appleGolden, "appleGolden"));
static_assert(isKind(kind::bread, "bread"));
static_assert(isKind(kind::barut, "barut"));
static_assert(isKind(kind::woodSword, "woodSword"));
static_assert(isKind(kind::stoneSword, "stoneSword"));
static_assert(isKind(kind::woodPickaxe, "woodPickaxe"));
static_assert(isKind(kind::stonePickaxe, "stonePickaxe"));

// Taken from the table, so it grows with it. With 80 rows the valid kind numbers are 0 to 79. It
// is an int because kind numbers are, which avoids comparing signed with unsigned.
inline constexpr int kListSize = static_cast<int>(kMaterials.size());

// Compares whole names, case included, from the first row on, so "chick" does not find
// "chickenEat" and a duplicate name would return the earlier row. The result points into the table
// itself: the caller does not own it, and it stays valid for the whole run.
inline const Material* materialByName(std::string_view name) {
    // The reference matters: the address of a copy would be dangling after the return.
    for (const auto& m : kMaterials)
        if (m.name == name) return &m;
    // An empty or unknown name ends here, and so do the names in kExtraKinds, such as "dirt",
    // which have no row. Callers must test for null before reading a field.
    return nullptr;
}

// A sword: swung at zombies, never placed.
inline bool isWeapon(std::string_view name) {
    // The null test has to come before the tag is read, so an unknown name counts as no weapon.
    // The tag decides, not the damage value: "woodSword" gives true, "woodPickaxe" has an empty
    // tag and gives false.
    const Material* m = materialByName(name);
    return m && m->tag == kTagWeapon;
}

}  // namespace game
