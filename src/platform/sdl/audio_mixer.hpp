#pragma once
// Carries out the engine's sound commands with SDL2_mixer: one channel per playing source,
// clips converted once to the device format. Without an audio device it stays silent.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/audio_clip.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace platform {

class AudioMixer {
  public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    bool isOpen() const { return open_; }
    void apply(const std::vector<engine::AudioCommand>& commands);

    // For tests: the channel a source last played on (-1: none), and what it plays now.
    int channelOf(std::uint64_t source) const;
    bool isPlaying(std::uint64_t source) const;
    std::size_t cachedClips() const { return clips_.size(); }

    static int mixVolume(float volume);

  private:
    struct Clip {
        engine::ClipPtr clip;    // held so its address cannot be reused by another clip
        std::vector<Uint8> pcm;  // the chunk points into it
        ChunkPtr chunk;
    };
    Mix_Chunk* chunkFor(const engine::ClipPtr& clip);
    int channelFor(std::uint64_t source);

    SdlSubsystemGuard audio_{SDL_INIT_AUDIO};
    bool open_ = false;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    std::unordered_map<const engine::AudioClip*, Clip> clips_;
    std::unordered_map<std::uint64_t, int> sourceChannel_;
    std::vector<std::optional<std::uint64_t>> channelOwner_;
};

}  // namespace platform
