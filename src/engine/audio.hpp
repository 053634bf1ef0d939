#pragma once
// Audio sources and the record of every sound played.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio_clip.hpp"
#include "engine/game_object.hpp"

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
  public:
    static constexpr std::string_view kTypeName = "AudioSource";
    ClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    void setVolume(float v);
    void awake() override;
    void onDisable() override;
    void fields(Fields& f) const override;
    std::uint64_t sourceId() const { return sourceId_; }

  private:
    std::uint64_t sourceId_ = 0;
    double startedAt_ = -1;  // unscaled time
    bool playing_ = false;
};

struct SoundRecord {
    std::uint64_t frame;
    int clipIndex;  // index in the registered sound list, -1 when not in it
    std::string clip;
    std::string source;  // name of the source's object
};

class Audio {
  public:
    // The most recent plays, for tests and dumps; the oldest half goes once it is full, so a long
    // session does not grow it for ever.
    static constexpr std::size_t kMaxRecorded = 4096;
    std::vector<SoundRecord> played;
    void record(SoundRecord r);
    std::vector<AudioCommand> pending;  // for the backend, cleared every frame
    // The game's numbered sound list, so records can name clip indexes.
    void registerClipList(const std::vector<ClipPtr>& list);
    int clipIndex(const ClipPtr& clip) const;
    std::uint64_t nextSourceId() { return ++sources_; }

  private:
    std::unordered_map<const AudioClip*, int> index_;
    std::uint64_t sources_ = 0;
};

}  // namespace engine
