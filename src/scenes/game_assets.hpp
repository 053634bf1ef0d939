#pragma once
// What scenes are built from: the sprite atlas, the synthesised sounds, and the addresses the
// game fetches from (the configured ones unless the command line points elsewhere).
#include <string>

#include "art/sound_synth.hpp"
#include "base/config.hpp"
#include "engine/sprite_atlas.hpp"

namespace game {

struct GameAssets {
    const engine::SpriteAtlas& atlas;
    const art::SoundBank& sounds;
    // Where the menu's promotion panel reads its text; empty: no panel.
    std::string promoTextAndroid = std::string(config::kPromoTextAndroid);
    std::string promoTextIos = std::string(config::kPromoTextIos);
};

}  // namespace game
