#pragma once
// The stored game of this data folder, shared by the menu and the game scene: one per engine,
// made the first time it is asked for. It keeps the settings store's "save1" marker true to the
// world file (set once a save has reached the disk, cleared when the file is gone) and says once
// per run when the game cannot be saved.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/safe_file.hpp"
#include "save/save_writer.hpp"

namespace engine {
class Engine;
class Settings;
}  // namespace engine

namespace game {

class StoredGame {
  public:
    // What "save1" holds while a world file exists.
    static constexpr const char* kMarker = "1";

    // A store beside the settings file; none (nothing saved or loaded) for settings kept in
    // memory or ones another running copy owns.
    StoredGame(engine::Settings& settings, engine::safe_file::FileOps ops = {});
    static StoredGame& of(engine::Engine& engine);

    bool enabled() const { return writer_ != nullptr; }
    // Hands a snapshot to the writer thread; returns at once.
    void save(nlohmann::json world);
    // Waits for the writes under way (at a quit).
    void flush();
    // Main loop, once a frame: marks the settings once a save reached the disk. Returns the
    // message to show when saving failed for the first time this run, else empty.
    std::string poll();

    // The stored game to continue, when a usable one is there. A file that is not is moved aside
    // and the marker cleared.
    std::optional<nlohmann::json> load();
    // For the menu: whether there is a game to continue. The marker is set for a usable file
    // (one written before a kill may not have been marked yet); when an unusable file was set
    // aside, the marker goes and "loadGame" returns to 0, so that the next game gets its terrain.
    // A marker with no file at all is left as it is: the menu's own rule for it stands.
    bool check();
    // The game is over (scored, died, replaced by a new one): the file and the marker go.
    void end();
    // The stored game cannot be used after all: moved aside like an unreadable file.
    void reject(const std::string& why);

  private:
    void setMarker(bool on);
    engine::Settings& settings_;
    std::unique_ptr<SaveWriter> writer_;
    std::string note_;  // why the last file was set aside
    bool warned_ = false;
};

// A stored game's top-level values that the world is rebuilt from, when all are usable.
struct StoredHead {
    std::uint32_t seed = 0;
    int house = 0;
    int character = 0;
};
std::optional<StoredHead> storedHead(const nlohmann::json& world);

// The menu's side: puts "save1" right before the buttons read it.
class savedGameCheck : public engine::GameBehaviour<savedGameCheck> {
  public:
    static constexpr std::string_view kTypeName = "savedGameCheck";
    bool stored = false;
    void awake() override;
    void fields(engine::Fields& f) const override { f("stored", stored); }
};

}  // namespace game
