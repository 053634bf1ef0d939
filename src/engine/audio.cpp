/*
 * Turns play, stop and volume calls into queued commands for the backend, and logs each started
 * sound. Nothing is heard from these methods directly; a source keeps its own start time and flag
 * to answer isPlaying.
 */
#include "engine/audio.hpp"

#include "engine/engine.hpp"

namespace engine {

void AudioSource::awake() {
    if (playOnAwake) Play();
}

void Audio::record(SoundRecord r) {
    // Dropping 2048 entries in one go spares shifting the whole list on every later play.
    if (played.size() >= kMaxRecorded)
        played.erase(played.begin(), played.begin() + static_cast<long>(kMaxRecorded / 2));
    played.push_back(std::move(r));
}

void AudioSource::onDisable() {
    if (playing_) Stop();
}

void AudioSource::Play() {
    if (!clip) return;
    Engine& e = engine();
    // Taken at the first play and kept, so later commands name the same source; 0 means none yet.
    if (sourceId_ == 0) sourceId_ = e.audio.nextSourceId();
    startedAt_ = e.time.unscaledTime;
    playing_ = true;
    e.audio.record({e.time.frameCount, e.audio.clipIndex(clip), clip->name, gameObject().name});
    e.audio.pending.push_back({AudioAction::Play, sourceId_, clip, volume, loop});
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    engine().audio.pending.push_back({AudioAction::Stop, sourceId_, clip, volume, loop});
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    // playing_ stays set when a clip runs out, so the end is worked out from the clock.
    return engine().time.unscaledTime < startedAt_ + clip->seconds();
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (playing_)
        engine().audio.pending.push_back({AudioAction::Volume, sourceId_, clip, volume, loop});
}

void AudioSource::fields(Fields& f) const {
    f("clip", clip ? clip->name : std::string());
    f("volume", volume);
    f("loop", loop);
    f("isPlaying", isPlaying());
}

void Audio::registerClipList(const std::vector<ClipPtr>& list) {
    index_.clear();
    // Empty slots are skipped but still count towards the index; a clip listed twice keeps its
    // first position.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]) index_.emplace(list[i].get(), static_cast<int>(i));
}

int Audio::clipIndex(const ClipPtr& clip) const {
    auto it = index_.find(clip.get());
    return it == index_.end() ? -1 : it->second;
}

}  // namespace engine
