/*
 * Supplies only the pictures that Crop reads through T::growthSprites; timing, ripening and
 * restoring stay in that shared base.
 */
#pragma once
// A planted carrot.
#include <string_view>
#include <vector>

#include "world/crop.hpp"

namespace game {

class carrot : public Crop<carrot> {
  public:
    static constexpr std::string_view kTypeName = "carrot";
    static const std::vector<engine::SpriteId>& growthSprites(const display& d) {
        return d.carrotSprite;
    }
};

}  // namespace game
