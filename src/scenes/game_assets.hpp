#pragma once
// What scenes are built from: the sprite atlas and the synthesised sounds.
#include "art/sound_synth.hpp"
#include "engine/sprite_atlas.hpp"

namespace game {

struct GameAssets {
    const engine::SpriteAtlas& atlas;
    const art::SoundBank& sounds;
};

}  // namespace game
