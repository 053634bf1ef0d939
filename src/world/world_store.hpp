#pragma once
// The stored game: one JSON document in the data folder beside settings.json, written the same
// safe way (a temporary file, flushed, renamed over the old one), with a version number. A file
// that cannot be read, is not a document of this version, or is larger than any game makes is
// set aside under a fresh name, never overwritten, and reads as no stored game.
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
    explicit WorldStore(std::filesystem::path folder, engine::safe_file::FileOps ops = {});

    // Writes the world (an object; its "version" is set here). False with why in error when it
    // cannot be written (a full or read-only disk): what was stored before is left as it was.
    bool save(const nlohmann::json& world, std::string& error);
    // The stored world, when a readable one of this version is there. Otherwise nothing, and a
    // file that was there but unusable is moved aside (why in note, empty when there was none).
    std::optional<nlohmann::json> load(std::string& note);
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

  private:
    void setAside(const std::string& why, std::string& note);
    std::filesystem::path file_;
    engine::safe_file::FileOps ops_;
    bool keepFile_ = false;  // an unusable file could not be moved aside: never write over it
};

}  // namespace game
