#include "art/atlas_builder.hpp"

#include <algorithm>

#include "art/atlas_packer.hpp"
#include "art/sprite_set.hpp"

namespace art {

namespace {

constexpr int kAtlasWidth = 512;
// One spare pixel around each sprite, filled with a copy of its edge, so filtering or rounding
// at a sprite's border never picks up its neighbour.
constexpr int kGutter = 1;

void blitExtruded(engine::SpriteAtlas& atlas, const Canvas& image, int ox, int oy) {
    for (int y = -kGutter; y < image.height() + kGutter; ++y)
        for (int x = -kGutter; x < image.width() + kGutter; ++x) {
            int sx = std::clamp(x, 0, image.width() - 1);
            int sy = std::clamp(y, 0, image.height() - 1);
            auto index = static_cast<std::size_t>(oy + y) * static_cast<std::size_t>(atlas.width) +
                         static_cast<std::size_t>(ox + x);
            atlas.pixels[index] = image.at(sx, sy);
        }
}

}  // namespace

// People are drawn on a coarser grid than blocks: the game shows its characters at about
// half scale, and at 6.25 pixels a unit they stand a little under two cells tall.
// Backdrop strips are wide pictures the scene scales up: at 64 pixels a unit a strip is 4 units
// wide at scale 1, so the largest sprite (which bounds what the engine looks at when it culls)
// stays a block-sized one.
static float pixelsPerUnit(const std::string& name) {
    constexpr float kPeople = 6.25f;
    constexpr float kBackdrop = 64.0f;
    if (name.rfind("character", 0) == 0 || name.rfind("zombie:", 0) == 0) return kPeople;
    if (name.rfind("bg:", 0) == 0) return kBackdrop;
    return 0.0f;
}

engine::SpriteAtlas buildAtlas() {
    SpriteSet set;
    addBlockSprites(set);
    addCreatureSprites(set);
    addSkySprites(set);
    addUiSprites(set);

    std::vector<PackSize> sizes;
    sizes.reserve(set.size());
    for (const SpriteArt& s : set) sizes.push_back({s.image.width(), s.image.height()});
    Packing packing = packShelves(sizes, kAtlasWidth, kGutter);

    engine::SpriteAtlas atlas;
    atlas.width = packing.width;
    atlas.height = packing.height;
    atlas.pixels.assign(
        static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height), 0);
    for (std::size_t i = 0; i < set.size(); ++i) {
        const SpriteArt& s = set[i];
        PackPlace at = packing.places[i];
        blitExtruded(atlas, s.image, at.x, at.y);
        atlas.add({s.name, at.x, at.y, s.image.width(), s.image.height(), s.pivotX, s.pivotY,
                   s.border, pixelsPerUnit(s.name)});
    }
    // An empty slot's icon: one clear pixel of the atlas.
    for (int i = static_cast<int>(atlas.pixels.size()) - 1; i >= 0; --i)
        if ((atlas.pixels[static_cast<std::size_t>(i)] >> 24) == 0) {
            atlas.add({"ui:blank", i % atlas.width, i / atlas.width, 1, 1});
            break;
        }
    return atlas;
}

}  // namespace art
