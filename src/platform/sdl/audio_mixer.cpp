/*
 * Turns a list of play, stop and volume commands into SDL2_mixer calls. apply() gets a
 * device-format chunk from chunkFor() and a channel from channelFor(), then sets the volume and
 * starts playback. sourceChannel_ and channelOwner_ are two views of the same assignment and must
 * change together. When the device did not open, apply() returns at once and both maps stay empty.
 */
#include "platform/sdl/audio_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;  // about 23 ms of latency at 44.1 kHz
}  // namespace

AudioMixer::AudioMixer() {
    if (!audio_.ok()) return;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkSize) != 0) {
        SDL_LogInfo(SDL_LOG_CATEGORY_AUDIO, "no audio device, running silent: %s", Mix_GetError());
        return;
    }
    // The device may have settled on another rate or channel count than requested, so chunkFor()
    // converts to what is queried here.
    open_ = Mix_QuerySpec(&frequency_, &format_, &channels_) != 0;
    if (!open_) Mix_CloseAudio();
}

AudioMixer::~AudioMixer() {
    if (!open_) return;
    // Chunks must not be freed while a channel still plays them.
    Mix_HaltChannel(-1);
    // Chunks are freed while the mixer is still open, before Mix_CloseAudio() shuts it down.
    clips_.clear();
    Mix_CloseAudio();
}

// Clamps first, then scales to the mixer's 0 to 128 range: 0.5 gives 64 and 1.7 gives 128.
int AudioMixer::mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* AudioMixer::chunkFor(const engine::ClipPtr& clip) {
    if (!clip || clip->pcm().empty() || clip->sampleRate <= 0) return nullptr;
    if (auto it = clips_.find(clip.get()); it != clips_.end()) return it->second.chunk.get();

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sampleRate, format_,
                          static_cast<Uint8>(channels_), frequency_) < 0) {
        return nullptr;
    }
    Clip entry;
    entry.clip = clip;
    const std::size_t bytes = clip->samples.size() * sizeof(std::int16_t);
    cvt.len = static_cast<int>(bytes);
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len_mult
    // times the input.
    entry.pcm.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(entry.pcm.data(), clip->samples.data(), bytes);
    std::size_t converted = bytes;
    if (cvt.needed) {
        cvt.buf = entry.pcm.data();
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        converted = static_cast<std::size_t>(cvt.len_cvt);
    }
    // Must precede the chunk's creation: the chunk points into pcm, which may not be resized
    // afterwards. Moving the entry into the map keeps the vector's storage where it is.
    entry.pcm.resize(converted);
    entry.chunk.reset(Mix_QuickLoad_RAW(entry.pcm.data(), static_cast<Uint32>(converted)));
    if (!entry.chunk) return nullptr;
    return clips_.emplace(clip.get(), std::move(entry)).first->second.chunk.get();
}

int AudioMixer::channelFor(std::uint64_t source) {
    if (auto it = sourceChannel_.find(source); it != sourceChannel_.end()) return it->second;
    // Reuse a channel whose source has gone quiet, so short-lived sources do not pile up.
    for (std::size_t ch = 0; ch < channelOwner_.size(); ++ch) {
        const int channel = static_cast<int>(ch);
        if (channelOwner_[ch] && Mix_Playing(channel) != 0) continue;
        // Without this, a late Stop or Volume from the old source would reach the new owner's
        // sound.
        if (channelOwner_[ch]) sourceChannel_.erase(*channelOwner_[ch]);
        channelOwner_[ch] = source;
        sourceChannel_[source] = channel;
        return channel;
    }
    const int channel = static_cast<int>(channelOwner_.size());
    // Passing -1 only asks for the current count. Channel 8 needs nine channels, so the mixer
    // grows just when the index falls outside.
    if (Mix_AllocateChannels(-1) <= channel) Mix_AllocateChannels(channel + 1);
    channelOwner_.push_back(source);
    sourceChannel_[source] = channel;
    return channel;
}

void AudioMixer::apply(const std::vector<engine::AudioCommand>& commands) {
    if (!open_) return;
    for (const engine::AudioCommand& cmd : commands) {
        switch (cmd.action) {
            case engine::AudioAction::Play: {
                Mix_Chunk* chunk = chunkFor(cmd.clip);
                if (chunk == nullptr) break;
                const int channel = channelFor(cmd.source);
                // Set before playback starts, so the sound does not begin at the volume the
                // channel's previous owner left.
                Mix_Volume(channel, mixVolume(cmd.volume));
                Mix_PlayChannel(channel, chunk, cmd.loop ? -1 : 0);
                break;
            }
            case engine::AudioAction::Stop:
                if (auto it = sourceChannel_.find(cmd.source); it != sourceChannel_.end()) {
                    Mix_HaltChannel(it->second);
                }
                break;
            case engine::AudioAction::Volume:
                if (auto it = sourceChannel_.find(cmd.source); it != sourceChannel_.end()) {
                    Mix_Volume(it->second, mixVolume(cmd.volume));
                }
                break;
        }
    }
}

int AudioMixer::channelOf(std::uint64_t source) const {
    auto it = sourceChannel_.find(source);
    return it == sourceChannel_.end() ? -1 : it->second;
}

bool AudioMixer::isPlaying(std::uint64_t source) const {
    const int channel = channelOf(source);
    return open_ && channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace platform
