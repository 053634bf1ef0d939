#pragma once
// PCM sound and the commands a backend mixer carries out.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    // Mono PCM. A clip with `make` is made the first time its samples are needed, through pcm()
    // (the game's sounds all are): a headless run never plays one, so it never pays for them.
    // Its length before then is lengthBeforeMade, which must be what the samples will hold.
    mutable std::vector<std::int16_t> samples;
    mutable std::function<std::vector<std::int16_t>()> make;
    double lengthBeforeMade = 0;  // seconds, for a clip not made yet

    const std::vector<std::int16_t>& pcm() const {
        if (make) {
            samples = make();
            make = nullptr;
        }
        return samples;
    }
    double seconds() const {
        if (make) return lengthBeforeMade;
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
};
using ClipPtr = std::shared_ptr<const AudioClip>;

enum class AudioAction { Play, Stop, Volume };

// A source (by stable id) starts, stops or changes volume; the mixer gives each source a channel.
struct AudioCommand {
    AudioAction action = AudioAction::Play;
    std::uint64_t source = 0;
    ClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
};

}  // namespace engine
