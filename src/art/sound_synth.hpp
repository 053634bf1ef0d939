#pragma once
// Every sound of the game, synthesised the first time it is played.
#include <vector>

#include "engine/audio_clip.hpp"

namespace art {

struct SoundBank {
    // The game's sound list, played by index: 2 block placed, 3 object broken, 4 eating,
    // 7 stone made, 8 and 9 player hurt, 10 chicken call, 11 chicken touched, 12 pickup,
    // 14 and 15 zombie groan, 16 pig call, 17 sheep, 18 pig touched, 19 sword hit; the other
    // entries are soft clicks.
    std::vector<engine::ClipPtr> effects;
    engine::ClipPtr explosion;
    engine::ClipPtr steps;  // loops
    engine::ClipPtr tune;   // loops

    // The interface and the challenge's moments.
    engine::ClipPtr click;             // a button pressed
    engine::ClipPtr countdownBeep;     // 3, 2, 1
    engine::ClipPtr countdownGo;       // higher and longer: go
    engine::ClipPtr tick;              // each of the last seconds
    engine::ClipPtr jingleComplete;    // a house finished
    engine::ClipPtr jingleUnfinished;  // time ran out on a house
    engine::ClipPtr fanfare;           // a triumph
};

inline constexpr int kEffectCount = 20;

// Deterministic: the same samples on every call. Cheap: each clip knows its length at once and
// makes its samples the first time they are asked for (AudioClip::pcm).
SoundBank buildSounds();

}  // namespace art
