#pragma once
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/types.hpp"

namespace game {

// One of the menu's on/off switches, the effects' ("globalSound") or the music's: it writes its
// stored choice and shows it (an icon per state: off, crossed out).
class soundToggleUI : public engine::GameBehaviour<soundToggleUI> {
  public:
    static constexpr std::string_view kTypeName = "soundToggleUI";
    const char* key = "globalSound";
    engine::ObjectRef icon;
    engine::SpriteId onSprite = -1;
    engine::SpriteId offSprite = -1;
    void start() override { refresh(); }
    void onClickToggle();
    void refresh();
};

}  // namespace game
