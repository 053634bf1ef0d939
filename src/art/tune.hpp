#pragma once
// The background tune: eight bars that loop seamlessly.
#include "art/synth_voice.hpp"

namespace art {

inline constexpr float kTuneBpm = 128.0f;
inline constexpr int kTuneBars = 8;

SampleBuffer composeTune();

}  // namespace art
