/*
 * Tells Crop which picture list to use through a static function; the waiting, ripening and
 * restoring all come from that base.
 */
#pragma once
// A planted wheat crop.
#include <string_view>
#include <vector>

#include "world/crop.hpp"

namespace game {

class psenica : public Crop<psenica> {
  public:
    static constexpr std::string_view kTypeName = "psenica";
    static const std::vector<engine::SpriteId>& growthSprites(const display& d) {
        return d.psenicaSprite;
    }
};

}  // namespace game
