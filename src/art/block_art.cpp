// The material table: for every kind name, the pattern that draws its block, the palette it
// draws with, and how its item looks.
#include <array>
#include <string>

#include "art/atlas_builder.hpp"
#include "art/block_patterns.hpp"
#include "art/creature_art.hpp"
#include "art/item_icons.hpp"
#include "art/sprite_set.hpp"

namespace art {

namespace {

// Kinds drawn by other parts of the art, adapted to the pattern signature.
Canvas paintCrop(const Palette&, int crop, std::uint32_t) {
    // The row's variant picks the crop: 0 in the carrot row, 1 in the psenica row. Stage 3 is the
    // last of the four that addBlockSprites draws, so the plain block shows the crop at that
    // stage. Palette and seed go unused, which is why those rows leave the palette empty.
    return paintCropStage(crop, 3);
}

// The variant column of the table holds the number switched on here, so the two must be changed
// together: 0 sheep, 1 pig, 2 chick, 3 chicken. The zombie1 row passes 4 and lands in the default
// branch, as any other number would. The palette and the seed are ignored.
Canvas paintCreature(const Palette&, int which, std::uint32_t) {
    // Sets a smaller picture on the bottom edge of a block-sized canvas, centred across. In a
    // block of 16 pixels, a picture 10 wide and 12 high would go to x = (16 - 10) / 2 = 3 and y =
    // 16 - 12 = 4, so that the feet touch the ground instead of floating in mid-cell.
    auto onGround = [](const Canvas& small) {
        Canvas c(kBlockPx, kBlockPx);
        c.draw(small, (kBlockPx - small.width()) / 2, kBlockPx - small.height());
        return c;
    };
    switch (which) {
        case 0:
            return paintAnimal(Animal::Sheep, 0);
        case 1:
            return paintAnimal(Animal::Pig, 0);
        case 2:
            return onGround(paintAnimal(Animal::Chick, 0));
        case 3:
            return onGround(paintAnimal(Animal::Chicken, 0));
        default:
            // Keeps the square at the top left of the picture, so this kind fills one cell like
            // the other blocks.
            return cropped(paintZombie(0), 0, 0, kBlockPx, kBlockPx);  // head and shoulders
    }
}

// One row of the table. The rows are written by position, so the order of the fields matters, and
// a row that stops early keeps variant 0 and no icon. A row without a painter must name an icon,
// because its block is then made from that icon; its palette and variant are not read.
struct BlockStyle {
    std::string_view name;
    BlockPainter paint;  // nullptr: the block is the item icon at double size
    Palette palette;
    // Passed on to the painter, which gives it its meaning: paintCrop takes it as the crop,
    // paintCreature as the animal. The same number in two rows with different painters has nothing
    // in common.
    int variant = 0;
    // With None the item is the finished block at half size.
    ItemIcon icon = ItemIcon::None;
};

// Palettes shared by several kinds.
// Moist soil under the surface, and the drier, paler dirt the scene places itself.
constexpr Palette kSoil{hex(0x845428), hex(0x9C6838), hex(0x68421F), hex(0x4E3016), 0, 0};
constexpr Palette kDirt{hex(0x9A6C3E), hex(0xB28250), hex(0x7C5432), hex(0x5E3E22), 0, 0};
// The ore rows and mossyStone build on this palette as well and only add accents, so a change here
// recolours them along with plain stone.
constexpr Palette kStone{hex(0x82828A), hex(0x9C9CA4), hex(0x6A6A72), hex(0x55555C), 0, 0};
// Shared by both stone fence rows and the stone stairs, which keeps them matching.
constexpr Palette kCobble{hex(0x8A8A92), hex(0xAEAEB6), hex(0x6A6A72),
                          hex(0x3E3E44), hex(0x76767E), 0};
// Used as it is by the wood2, ladder, stairs, bookshelf, sign and fence rows; planksDark and the
// doors have palettes of their own.
constexpr Palette kPlanks{hex(0xB8864C), hex(0xD4A468), hex(0x946A38), hex(0x5E4020), 0, 0};
// Shared by the quartz block and the white stairs.
constexpr Palette kQuartz{hex(0xECE6DE), hex(0xFFFFFF), hex(0xCFC6BA), hex(0xB0A698), 0, 0};
constexpr Palette kSand{hex(0xE2CC8E), hex(0xF0DEA8), hex(0xCCB274), hex(0xB89C60), 0, 0};

// Takes the palette by value, so the shared constant stays as it was and each row gets its own
// copy with the two accents replaced.
constexpr Palette withAccent(Palette p, Argb accent, Argb accentLight) {
    p.accent = accent;
    p.accentLight = accentLight;
    return p;
}

using P = Palette;

// clang-format off
const std::array<BlockStyle, 85>& styles() {
    // The row count is part of the type, here and in the return type, and both must grow with the
    // table: one row too many does not compile, while one too few leaves an empty row with no name
    // and no painter. The position of a row also sets the seed its painter receives, so a row
    // inserted in the middle shifts the seed of all rows after it and can alter their patterns;
    // adding at the end leaves the others alone.
    static const std::array<BlockStyle, 85> kStyles{{
        {"grass", paintRootedDirt, withAccent(kSoil, hex(0xC8A070), hex(0xE0C090))},
        {"chest", paintChest, P{hex(0xA87236), hex(0xC48C4C), hex(0x8A5A28), hex(0x4E3216), hex(0x9A9CA4), hex(0xE0E2E8)}},
        {"leaves", paintLeaves, P{hex(0x3E9A32), hex(0x6CC24A), hex(0x2C7626), hex(0x1C5018)}},
        {"wood", paintLog, P{hex(0x6E4A2A), hex(0x8A6038), hex(0x563820), hex(0x3A2412)}},
        {"gravel", paintPebbles, P{hex(0x8C8480), hex(0xAAA29C), hex(0x6E6864), hex(0x4A4442), hex(0x9A7E6A)}},
        {"brick", paintBricks, P{hex(0xA84A36), hex(0xC4644C), hex(0x86382A), hex(0x5E2418), hex(0xBCB4AA)}},
        {"stone", paintStone, kStone},
        {"lava", paintLiquid, P{hex(0xE85A10), hex(0xFF9A22), hex(0xB8380A), hex(0x7A1E06), 0, hex(0xFFE060)}, 1},
        {"water", paintLiquid, P{hex(0x3A78E0, 180), hex(0x6EA4F4, 190), hex(0x2E64CC, 180), 0, 0, hex(0xC8E4FF, 200)}},
        {"torch", paintTorch, P{hex(0xFF9A22), hex(0xFFE060), 0, 0, 0, hex(0xFFF4C0)}},
        {"craftingTable", paintCraftingTable, P{hex(0x8A5A30), hex(0xA87442), hex(0x6E4622), hex(0x3E2612), hex(0xC89858), hex(0xDCB070)}},
        {"pumpkin", paintGourd, P{hex(0xE08020), hex(0xF8A040), hex(0xB05A10), hex(0x804010), hex(0x5A6A20), hex(0x8A9A30)}},
        {"grassSurface", paintToppedDirt, withAccent(kSoil, hex(0x5DAE3A), hex(0x8ED65A))},
        {"grana", paintSapling, P{hex(0x4CAA3A), hex(0x7ACB52), hex(0x2E7A26), hex(0x1E5218)}},
        {"sand", paintGrain, kSand},
        {"egg", nullptr, {}, 0, ItemIcon::Egg},
        {"wood2", paintPlanks, kPlanks},
        {"door", paintDoor, P{hex(0xA87840), hex(0xC89858), hex(0x86602E), hex(0x4E3418)}, 0, ItemIcon::Door},
        {"carrot", paintCrop, {}, 0, ItemIcon::Carrot},
        {"psenica", paintCrop, {}, 1, ItemIcon::Wheat},
        {"glass", paintGlass, P{hex(0xFFFFFF, 210), hex(0xE4F4FA), hex(0x8EB8C8), 0, hex(0xC8E8F4, 60), 0}},
        {"merdevine", paintLadder, kPlanks},
        {"stepenice", paintStairs, kPlanks, 0},
        {"bookshelf", paintBookshelf, kPlanks},
        {"sign", paintSign, kPlanks, 0, ItemIcon::Sign},
        {"chick", paintCreature, {}, 2},
        {"chickenEat", nullptr, {}, 0, ItemIcon::RawChicken},
        {"bed", paintBed, P{hex(0xC83A34), hex(0xE8605A), hex(0x9A2420), hex(0x6A1410)}, 0, ItemIcon::Bed},
        {"noteblock", paintNoteblock, P{hex(0x6A4428), hex(0x845A36), hex(0x52341E), hex(0x341F10), hex(0xE8D8A8), hex(0xFFFFFF)}},
        {"snow", paintGrain, P{hex(0xEEF4FA), hex(0xFFFFFF), hex(0xD4E0EE), hex(0xBCCCE0)}, 2},
        {"tnt", paintTnt, P{hex(0xD83A2A), hex(0xF0604A), hex(0xA0241A), hex(0x5A140E), hex(0xB8B0A8), hex(0xF4F0EA)}},
        {"gold", paintOre, withAccent(kStone, hex(0xF0C030), hex(0xFFF08A))},
        {"bedrock", paintStone, P{hex(0x4A4A50), hex(0x6C6C74), hex(0x323236), hex(0x1C1C20)}, 2},
        {"diamond", paintOre, withAccent(kStone, hex(0x3ED8E0), hex(0xC8FFFF))},
        {"iron", paintOre, withAccent(kStone, hex(0xD6A88A), hex(0xF4DCC8))},
        {"ironBlock", paintMetal, P{hex(0xD4D6DC), hex(0xF6F8FA), hex(0xA6A8B0), hex(0x70727C)}, 0},
        {"diamondBlock", paintMetal, P{hex(0x5CE6E0), hex(0xD4FFFC), hex(0x2EB4B0), hex(0x1A7A7C)}, 2},
        {"goldBlock", paintMetal, P{hex(0xF4C440), hex(0xFFF2A0), hex(0xD09A1C), hex(0x9A6810)}, 1},
        {"coal", paintOre, withAccent(kStone, hex(0x202024), hex(0x4A4A50))},
        {"fence", paintFencePost, kPlanks, 0},
        {"fence2", paintFenceRails, kPlanks, 0},
        {"anvil", paintAnvil, P{hex(0x4E5058), hex(0x7A7C86), hex(0x363840), hex(0x1C1C22)}},
        {"stoneFence", paintFencePost, kCobble, 1},
        {"stoneFence2", paintFenceRails, kCobble, 1},
        {"cactus", paintCactus, P{hex(0x4E9A3A), hex(0x72BE52), hex(0x3A7A2A), hex(0x24521A), 0, hex(0xF0E8A0)}},
        {"sandBlock", paintSandstone, P{hex(0xD6B474), hex(0xEED09A), hex(0xB89454), hex(0x94733C)}},
        {"seno", paintHay, P{hex(0xD8B040), hex(0xF0D060), hex(0xB08A28), hex(0x8A6A1C), hex(0x8A4A1E), 0}},
        {"ironBar", paintIronBars, P{hex(0x8A8C94), hex(0xC8CAD2), hex(0x5A5C64), hex(0x3A3C44)}},
        {"trava", paintTuft, P{hex(0x5DAE3A), hex(0x8ED65A), hex(0x3E8A2A), 0, 0, hex(0xB8F07A)}},
        {"obsidian", paintStone, P{hex(0x2A1E40), hex(0x3C2C5C), hex(0x1C1430), hex(0x100A1C), hex(0x5A44A0), hex(0xA890E8)}, 3},
        {"ice", paintIce, P{hex(0xA0CCF4, 220), hex(0xCCE6FF, 220), hex(0x80B0E8, 220), 0, hex(0xE8F6FF, 230), hex(0xFFFFFF, 240)}},
        {"clay", paintGrain, P{hex(0xA4AAB8), hex(0xB8BECA), hex(0x8C92A2), hex(0x7A8090)}, 2},
        {"leaves2", paintLeaves, P{hex(0xA8A43A), hex(0xD0C85C), hex(0x807C2A), hex(0x5C581C)}},
        {"granaDesert", paintSapling, P{hex(0x9A6A3A), hex(0xC08A50), hex(0x6E4626), hex(0x4A2E16)}, 1},
        {"sheep", paintCreature, {}, 0},
        {"pig", paintCreature, {}, 1},
        {"stoneBlock", paintBricks, P{hex(0x8A8A92), hex(0xA8A8B0), hex(0x6E6E76), hex(0x4E4E56), hex(0x4A4A52)}, 1},
        {"trapdoor", paintTrapdoor, P{hex(0x9A6A38), hex(0xB8864C), hex(0x7A5028), hex(0x4A3016)}},
        {"mossyStone", paintStone, withAccent(kStone, hex(0x4E8A34), hex(0x74B04A)), 1},
        {"lamp", paintLamp, P{hex(0xE8A830), hex(0x8A6A3A), hex(0x5A3E1E), hex(0x3A2612), 0, hex(0xFFF4B0)}},
        {"quartz", paintSmooth, kQuartz},
        {"planksDark", paintPlanks, P{hex(0x6A4428), hex(0x845A36), hex(0x52341E), hex(0x341F10)}},
        {"melon", paintGourd, P{hex(0x6AAE34), hex(0x90CC50), hex(0x3E7420), hex(0x2A5614)}, 1},
        {"wool", paintWool, P{hex(0xE8E8E8), hex(0xFAFAFA), hex(0xCCCCCC), hex(0xB4B4B4)}},
        {"stoneBlock2", paintChiselled, P{hex(0x8E8E96), hex(0xB0B0B8), hex(0x6E6E76), hex(0x4A4A52)}},
        {"glassBlue", paintGlass, P{hex(0xE0F0FF, 190), hex(0x7AA8F0), hex(0x2A4EA8), 0, hex(0x3A6FD8, 120), 0}},
        {"stepeniceStone", paintStairs, kCobble, 1},
        {"woolGray", paintWool, P{hex(0x6A6A70), hex(0x84848A), hex(0x55555A), hex(0x424246)}},
        {"stepeniceWhite", paintStairs, kQuartz, 2},
        {"stepeniceBlack", paintStairs, P{hex(0x34343C), hex(0x50505A), hex(0x24242A), hex(0x141418), hex(0x101012)}, 3},
        {"door2", paintDoor, P{hex(0xE2D6B8), hex(0xF4ECD8), hex(0xB8A888), hex(0x7A6A4E), hex(0xE0B040), hex(0xFFF0A0)}, 1, ItemIcon::GlazedDoor},
        {"woolOrange", paintWool, P{hex(0xEA8228), hex(0xF8A24C), hex(0xC8661A), hex(0xA04E12)}},
        {"apple", nullptr, {}, 0, ItemIcon::Apple},
        {"appleGolden", nullptr, {}, 0, ItemIcon::GoldenApple},
        {"bread", nullptr, {}, 0, ItemIcon::Bread},
        {"barut", nullptr, {}, 0, ItemIcon::Gunpowder},
        {"woodSword", nullptr, {}, 0, ItemIcon::WoodSword},
        {"stoneSword", nullptr, {}, 0, ItemIcon::StoneSword},
        {"woodPickaxe", nullptr, {}, 0, ItemIcon::WoodPickaxe},
        {"stonePickaxe", nullptr, {}, 0, ItemIcon::StonePickaxe},
        // Objects of the scene that are not in the numbered lists.
        {"dirt", paintGrain, kDirt, 1},
        {"grassSnow", paintToppedDirt, withAccent(kSoil, hex(0xE4ECF6), hex(0xFFFFFF)), 1},
        {"granaDead", paintSapling, P{hex(0x8A6A3A), hex(0xA88A58), hex(0x6A4E2A), hex(0x4E3A20)}, 2},
        {"chicken", paintCreature, {}, 3},
        {"zombie1", paintCreature, {}, 4},
    }};
    return kStyles;
}
// clang-format on

}  // namespace

// Lists the names in table order, including the scene objects at its end. The crop stages are not
// rows of the table, so names such as "carrot0" do not appear.
std::vector<std::string> materialNames() {
    std::vector<std::string> names;
    for (const BlockStyle& s : styles()) names.emplace_back(s.name);
    return names;
}

// Appends to the set and leaves what is already there: first a block and an item for each row,
// then the growth stages of the two crops.
void addBlockSprites(SpriteSet& out) {
    // The seed is the row's position counted from 1 and not a random number, so a row is given the
    // same seed on every call, which buildAtlas needs to return the same atlas each time.
    std::uint32_t seed = 1;
    for (const BlockStyle& s : styles()) {
        // The factor is a whole-number division, so the block size has to be a multiple of the
        // icon size for the enlarged icon to fill the cell.
        Canvas block = s.paint ? s.paint(s.palette, s.variant, seed)
                               : scaledUp(paintItemIcon(s.icon), kBlockPx / kItemPx);
        // An icon wins even where the row has a painter, as for the doors, the bed, the sign and
        // the two crops. This has to happen before the block is moved into the set below, since
        // halfSize still reads it.
        Canvas item = s.icon != ItemIcon::None ? paintItemIcon(s.icon) : halfSize(block);
        // A door stands on its lower cell: the pivot is that cell's centre.
        float pivotY = block.height() == 2 * kBlockPx ? 0.25f : 0.5f;
        std::string name(s.name);
        // The pivot is a share of the height counted from the bottom: in a picture two cells tall
        // the centre of the lower cell lies half a cell up, and 0.5 / 2 = 0.25. After this line
        // block has been moved from and must not be read.
        out.push_back({"block:" + name, std::move(block), 0.5f, pivotY});
        // No pivot is given, so the item keeps the defaults of SpriteArt.
        out.push_back({"item:" + name, std::move(item)});
        // Counts up for rows without a painter too, so the seed stays tied to the position in the
        // table.
        ++seed;
    }
    // Gives "block:carrot0" to "block:carrot3" and the same for psenica. These have no item sprite
    // of their own, and stage 3 comes from the same call as the plain block of the crop.
    for (int stage = 0; stage < 4; ++stage) {
        // The first argument is the crop number that the table holds as the variant of the carrot
        // and psenica rows; the two places have to agree, or the stages would show the other
        // plant.
        out.push_back({"block:carrot" + std::to_string(stage), paintCropStage(0, stage)});
        out.push_back({"block:psenica" + std::to_string(stage), paintCropStage(1, stage)});
    }
}

}  // namespace art
