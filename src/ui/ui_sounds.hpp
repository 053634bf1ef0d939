#pragma once
// The interface's own sounds: button clicks, countdown beeps, the last seconds' ticks, and the
// jingles at the end of a house. They follow the effects switch ("globalSound") as it stands
// when each plays, and play on sources of their own so they never cut the game's effects short.
#include <string_view>
#include <vector>

#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"

namespace game {

class uiSounds : public engine::GameBehaviour<uiSounds> {
  public:
    static constexpr std::string_view kTypeName = "uiSounds";
    static constexpr int kSources = 3;

    engine::ClipPtr click;
    engine::ClipPtr countdownBeep;
    engine::ClipPtr countdownGo;
    engine::ClipPtr tick;
    engine::ClipPtr jingleComplete;
    engine::ClipPtr jingleUnfinished;
    engine::ClipPtr fanfare;

    // The scene's, or null when it has none.
    static uiSounds* of(engine::Scene& scene);
    // Plays the clip now (nothing when the effects are off or there is no clip).
    void play(const engine::ClipPtr& clip);
    // Plays it after this many real seconds (a jingle after a fanfare).
    void playAfter(const engine::ClipPtr& clip, double seconds);

    void awake() override;

  private:
    engine::Routine later(engine::ClipPtr clip, double seconds);
    std::vector<engine::Ref<engine::AudioSource>> sources_;
    std::size_t next_ = 0;
};

}  // namespace game
