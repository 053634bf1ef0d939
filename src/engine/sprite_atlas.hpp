#pragma once
// One RGBA image holding every sprite of the game, with named regions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Sprite id: index into SpriteAtlas::sprites; -1 means no sprite.
using SpriteId = int;
inline constexpr SpriteId kNoSprite = -1;

struct SpriteRegion {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;  // pixels inside the atlas image
    float pivotX = 0.5f;             // pivot as a fraction of the region, y up from the bottom
    float pivotY = 0.5f;
    int border = 0;           // nine-slice border in pixels (0: stretch the whole region)
    float pixelsPerUnit = 0;  // world size of a pixel; 0: the engine's default
};

class SpriteAtlas {
  public:
    int width = 0;
    int height = 0;
    // Pixels row by row from the top, each 0xAARRGGBB.
    std::vector<std::uint32_t> pixels;
    std::vector<SpriteRegion> sprites;

    SpriteId add(SpriteRegion region) {
        auto id = static_cast<SpriteId>(sprites.size());
        index_[region.name] = id;
        sprites.push_back(std::move(region));
        return id;
    }
    SpriteId find(std::string_view name) const {
        auto it = index_.find(std::string(name));
        return it == index_.end() ? kNoSprite : it->second;
    }
    const SpriteRegion* region(SpriteId id) const {
        if (id < 0 || id >= static_cast<SpriteId>(sprites.size())) return nullptr;
        return &sprites[static_cast<std::size_t>(id)];
    }
    std::uint32_t pixel(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }

  private:
    std::unordered_map<std::string, SpriteId> index_;
};

}  // namespace engine
