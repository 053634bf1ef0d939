#pragma once
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/types.hpp"

namespace game {

// The menu's sound on/off switch; it writes the stored sound choice.
class soundToggleUI : public engine::GameBehaviour<soundToggleUI> {
  public:
    static constexpr std::string_view kTypeName = "soundToggleUI";
    engine::ObjectRef icon;
    engine::SpriteId onSprite = -1;
    engine::SpriteId offSprite = -1;
    void start() override { refresh(); }
    void onClickToggle();
    void refresh();
};

}  // namespace game
