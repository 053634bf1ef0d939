#pragma once
// Keeps the game that is being played: continues the stored one when the menu asked for it
// ("loadGame" = 1), saves every ten seconds of play and whenever the player may be about to
// leave (a pause, the app going to the background or losing focus, Back, a quit), and ends the
// stored game when the challenge is scored or the builder dies. Free play after the score (KEEP
// BUILDING) is kept again from the moment it begins.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/ref.hpp"

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace game {

class SpawnerBlock;

class gameKeeper : public engine::GameBehaviour<gameKeeper> {
  public:
    static constexpr std::string_view kTypeName = "gameKeeper";
    static constexpr float kSaveEvery = 10.0f;     // seconds of play between saves
    static constexpr float kNoticeSeconds = 4.0f;  // how long "cannot save" stays up

    engine::Ref<SpawnerBlock> spawner;
    engine::Ref<engine::Text> notice;  // says once that the game cannot be saved

    // For the state dump and tests.
    bool continued = false;  // this game is a stored one brought back
    int saves = 0;           // snapshots handed to the writer
    int skipped = 0;         // stored entries that could not be used
    bool ended = false;      // the stored game was ended with this game (until free play)
    // What the latest save cost its frame, in milliseconds: the snapshot (the writer's thread
    // writes it, or without threads the next frame). Not part of the dump.
    double lastSaveMs = -1;

    void awake() override;
    void fixedUpdate() override;
    void update() override;

    // Hands the game as it stands to the writer (nothing once the game is over).
    void saveNow();
    // True once the challenge was scored (and not played on) or the builder died.
    bool over() const;

    void fields(engine::Fields& f) const override;

  private:
    // The play goes back once every start has run (the builder fills its own slots in its
    // start, which comes after this one's): at the first step of the first frame.
    void restorePlay();
    bool paused() const;
    // Shows a message (that the game cannot be saved) for a few seconds.
    void say(const std::string& message);
    std::optional<nlohmann::json> stored_;  // the play still to put back
    float sincePlay_ = 0;
    bool wasPaused_ = false;
    float noticeLeft_ = 0;
};

// A run that ends by a quit saves the game being played first and waits for the write.
void saveBeforeExit(engine::Engine& engine);

}  // namespace game
