#pragma once
// PCM sound and the commands a backend mixer carries out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;  // mono
    double seconds() const {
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
