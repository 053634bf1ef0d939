#pragma once
// The stored game: one JSON document in the data folder beside settings.json, written the same
// safe way (a temporary file, flushed, renamed over the old one), with a version number. A file
// whose content is not a document of this version, or that is larger than any game makes, is set
// aside under a fresh name, never overwritten, and reads as no stored game. A file that cannot be
// read at all stays where it is, and nothing is written over it this run.
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/safe_file.hpp"

namespace game {

class WorldStore {
  public:
    static constexpr int kVersion = 1;
    static constexpr const char* kFileName = "world.json";
    // Far beyond a full world (a few hundred KB): a larger file is taken for corrupt.
    static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

    // A store in this folder; an empty folder stores nothing (every save fails, nothing loads).
    // A read-only store (another copy owns the folder, or it takes no writes) loads what is there
    // and changes nothing: no save, no erase, nothing set aside.
    explicit WorldStore(std::filesystem::path folder, engine::safe_file::FileOps ops = {},
                        bool readOnly = false);

    struct Loaded {
        enum class Outcome {
            none,        // no file
            loaded,      // world holds it
            setAside,    // it was unusable and went aside (or would have, in a read-only store)
            unreadable,  // it could not be read; it stays where it is
        };
        Outcome outcome = Outcome::none;
        std::optional<nlohmann::json> world;
        std::string note;    // for the log, with the file's name
        std::string reason;  // for the player: why it cannot be read, without the path
    };

    // Writes the world (an object; its "version" is set here). False with why in error when it
    // cannot be written (a full or read-only disk): what was stored before is left as it was.
    bool save(nlohmann::json world, std::string& error);
    // The stored world, when a readable one of this version is there. Otherwise nothing; a file
    // whose content was unusable is moved aside, one that could not be read is kept.
    Loaded load();
    // The same, for callers that need only the world and what the log says.
    std::optional<nlohmann::json> load(std::string& note) {
        Loaded l = load();
        note = std::move(l.note);
        return std::move(l.world);
    }
    // The loaded file turned out unusable after all (a value the world cannot be rebuilt from):
    // it is set aside as a file that does not load would be.
    void reject(const std::string& why, std::string& note) { setAside(why, note); }
    // A file is there (whether or not it will load).
    bool exists() const;
    // Removes the stored world (a game that ended); true when none is left.
    bool erase();
    // Removes temporary files a killed save left behind. Only for the process that owns the data
    // folder (the one holding the settings store's lock), never while another may be saving.
    void removeLeftovers();
    const std::filesystem::path& file() const { return file_; }
    // A file is there that this run must not write over or remove.
    bool keepsFile() const { return keepFile_ || readOnly_; }

  private:
    void setAside(const std::string& why, Loaded& out);
    void setAside(const std::string& why, std::string& note);
    std::filesystem::path file_;
    engine::safe_file::FileOps ops_;
    bool readOnly_ = false;
    bool keepFile_ = false;  // a file that could not be read or set aside: never write over it
};

}  // namespace game
