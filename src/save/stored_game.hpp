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
#include "engine/ref.hpp"
#include "engine/safe_file.hpp"
#include "save/save_writer.hpp"

namespace engine {
class Engine;
class Settings;
class Text;
}  // namespace engine

namespace game {

class StoredGame {
  public:
    // What "save1" holds while a world file exists.
    static constexpr const char* kMarker = "1";

    // A store beside the settings file; none (nothing saved or loaded) for settings kept in
    // memory. Settings another running copy owns, or in a folder that takes no writes, give a
    // store that reads and never writes.
    StoredGame(engine::Settings& settings, engine::safe_file::FileOps ops = {});
    static StoredGame& of(engine::Engine& engine);

    // A data folder is there to read a stored game from.
    bool enabled() const { return writer_ != nullptr; }
    // What is played now can be kept: the folder is this copy's and no unreadable save is there.
    bool canSave();
    // Hands a snapshot to the writer thread; returns at once. Without threads the next poll
    // writes it.
    void save(nlohmann::json world);
    // Waits for the writes under way (at a quit).
    void flush();
    // Main loop, once a frame while a game is played: writes a snapshot waiting (without
    // threads), and marks the settings once a save reached the disk. Returns the message to show, once a run: that this game cannot be saved, or that a
    // save failed; else empty.
    std::string poll();
    // A save that reached the files but not the place that keeps them (a browser's storage
    // turned the flush down): said by the next poll, once a run, as a failed write is.
    void reportFailure(std::string why);
    // What the latest write of the stored game took, milliseconds; -1 before the first.
    double lastWriteMs() { return writer_ ? writer_->lastWriteMs() : -1; }

    // The stored game to continue, when a usable one is there. A file whose content is not is
    // moved aside and the marker cleared; one that cannot be read stays, and so does the marker.
    std::optional<nlohmann::json> load();
    // For the menu: whether there is a game to continue, from the file itself. The marker is set
    // for a usable file (one written before a kill may not have been marked yet) and cleared when
    // there is none, or its file was set aside; then "loadGame" returns to 0 too, so that the next
    // game gets its terrain. A file that cannot be read keeps its marker: CONTINUE is only dimmed
    // for this run, and notice() says why.
    bool check();
    // The result of the last check.
    bool continuable() const { return continuable_; }
    // What the menu shows about the stored game (it cannot be read), else empty.
    const std::string& notice() const { return notice_; }
    // The game is over (scored, died, replaced by a new one): the file and the marker go.
    void end();
    // The stored game cannot be used after all: moved aside like an unreadable file.
    void reject(const std::string& why);

  private:
    void setMarker(bool on);
    engine::Settings& settings_;
    std::unique_ptr<SaveWriter> writer_;
    bool readOnly_ = false;
    std::string noSaveReason_;  // why nothing can be saved this run, for the player
    std::string note_;          // why the last file was set aside
    std::string notice_;
    bool continuable_ = false;
    bool warned_ = false;
    std::string outsideFailure_;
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
    engine::Ref<engine::Text> notice;  // says when the stored game cannot be read
    bool stored = false;
    void awake() override;
    void fields(engine::Fields& f) const override { f("stored", stored); }
};

}  // namespace game
