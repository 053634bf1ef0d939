/*
 * Plays interface sounds on a small set of audio sources used in turn, so that quick sounds can
 * overlap.
 */
#include "ui/ui_sounds.hpp"

#include "base/settings_keys.hpp"
#include "engine/engine.hpp"

namespace game {

uiSounds* uiSounds::of(engine::Scene& scene) {
    engine::GameObject* o = scene.find("uiSounds");
    return o ? o->getComponent<uiSounds>() : nullptr;
}

void uiSounds::awake() {
    sources_.clear();
    for (int i = 0; i < kSources; ++i)
        sources_.push_back(&gameObject().addComponent<engine::AudioSource>());
}

void uiSounds::play(const engine::ClipPtr& clip) {
    if (!clip || sources_.empty()) return;
    if (engine().settings.getInt(keys::globalSound, keys::kDefaultSound) != 1) return;
    // With three sources the fourth sound goes back to the first one and replaces whatever it
    // still plays.
    engine::AudioSource* src = sources_[next_++ % sources_.size()];
    src->clip = clip;
    src->Play();
}

void uiSounds::playAfter(const engine::ClipPtr& clip, double seconds) {
    startRoutine(later(clip, seconds));
}

// The clip is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the wait. The effects switch is read by play(), so turning it off
// during the wait silences the sound.
engine::Routine uiSounds::later(engine::ClipPtr clip, double seconds) {
    co_await waitRealtime(seconds);
    play(clip);
}

}  // namespace game
