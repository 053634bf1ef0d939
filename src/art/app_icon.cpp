#include "art/app_icon.hpp"

#include <algorithm>
#include <cstddef>

#include "art/pixel_canvas.hpp"

namespace art {

namespace {

// Copies the named sprite, scaled by whole pixels where it can be, centred on (cx, cy).
void stamp(const engine::SpriteAtlas& atlas, const char* name, std::vector<std::uint32_t>& out,
           int size, int box, int cx, int cy) {
    const engine::SpriteRegion* r = atlas.region(atlas.find(name));
    if (!r || r->w <= 0 || r->h <= 0) return;
    const int side = std::max(r->w, r->h);
    const int scale = std::max(1, box / side);
    // Below a whole pixel a side, nearest sampling over the box.
    const int w = box >= side ? r->w * scale : r->w * box / side;
    const int h = box >= side ? r->h * scale : r->h * box / side;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int px = cx - w / 2 + x, py = cy - h / 2 + y;
            if (px < 0 || py < 0 || px >= size || py >= size) continue;
            const Argb c = atlas.pixel(r->x + x * r->w / w, r->y + y * r->h / h);
            if (alphaOf(c) < 128) continue;
            out[static_cast<std::size_t>(py) * static_cast<std::size_t>(size) +
                static_cast<std::size_t>(px)] = c | 0xFF000000u;
        }
    }
}

}  // namespace

std::vector<std::uint32_t> paintAppIcon(const engine::SpriteAtlas& atlas, int size) {
    size = std::clamp(size, kMinIconSize, kMaxIconSize);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    // The menu's sky, lighter towards the ground.
    const Argb top = hex(0x3a7bd5), bottom = hex(0x8ec5f0);
    for (int y = 0; y < size; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(size - 1);
        const Argb c = argb(redOf(top) + static_cast<int>((redOf(bottom) - redOf(top)) * t),
                            greenOf(top) + static_cast<int>((greenOf(bottom) - greenOf(top)) * t),
                            blueOf(top) + static_cast<int>((blueOf(bottom) - blueOf(top)) * t));
        std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(y) * size, size, c);
    }
    // A band of grass along the bottom, and the house standing on it.
    const int ground = size * 3 / 4;
    const int cell = std::max(1, size / 4);
    for (int x = cell / 2; x < size + cell; x += cell)
        stamp(atlas, "block:grassSurface", out, size, cell, x, ground + cell / 2);
    stamp(atlas, "icon:house", out, size, size * 5 / 8, size / 2,
          ground - size * 5 / 16 + size / 16);
    return out;
}

}  // namespace art
