#pragma once
// The voices the sounds are made of: a square, triangle or noise oscillator with an ADSR
// envelope, an exponential pitch slide, vibrato and an optional one-pole low-pass.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_clip.hpp"

namespace art {

inline constexpr int kSampleRate = 22050;

using SampleBuffer = std::vector<float>;  // mono, full scale is 1.0

enum class Wave { Square, Triangle, Noise };

struct Voice {
    Wave wave = Wave::Square;
    // Pitch at the start and at the end of the sound (for noise: how often it changes value).
    float from = 440, to = 440;
    float duty = 0.5f;                      // square only
    float vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the pitch
    float attack = 0.005f, decay = 0.1f, sustain = 0.0f, release = 0.02f;  // seconds, level
    float gate = 0.1f;  // how long the note is held before its release, seconds
    float volume = 1.0f;
    float lowpassFrom = 0, lowpassTo = 0;  // cutoff in Hz sliding like the pitch; 0 = open
};

// Deterministic white noise, one generator per sound so every build sounds the same.
class NoiseSource {
  public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed | 1u) {}
    float next();  // in [-1, 1]

  private:
    std::uint32_t state_;
};

// How many samples a sound of this length holds, and that many of silence.
std::size_t sampleCount(float seconds);
SampleBuffer silence(float seconds);
// Adds the voice into `out` starting at `at` seconds. With `wrap` the samples that run past the
// end continue from the start, which is how loops join without a seam.
void addVoice(SampleBuffer& out, const Voice& v, float at, NoiseSource& noise, bool wrap = false);
// A held note of `gate` seconds with a quick percussive shape, the common case.
Voice pluck(Wave wave, float from, float to, float gate, float volume);

// Scales the buffer so its loudest sample sits at `peak` of full scale, and stores it as int16.
engine::ClipPtr makeClip(std::string name, const SampleBuffer& samples, float peak);

float midiToHz(int note);

}  // namespace art
