#pragma once
// Persistent string-keyed integers and strings, stored as one JSON object in settings.json.
// Every change is written atomically. One running copy of the game owns the data folder (an
// advisory lock on settings.lock); another copy reads the file but writes nothing. A file that
// cannot be read stays where it is and the run saves nothing; a corrupt one is moved aside; a
// file with some invalid values keeps the valid ones and a copy of the original is set aside.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/safe_file.hpp"

namespace engine {

class Settings {
  public:
    using Value = std::variant<int, std::string>;

    // The system calls the store makes on its files; an empty entry is the real call. Tests put
    // failing stand-ins here, since a real I/O error cannot be had on demand.
    using FileOps = safe_file::FileOps;

    // A larger file is taken for corrupt: what the game stores is a few hundred bytes, and a
    // huge file would stall the start and every save.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    Settings() = default;  // in memory only
    explicit Settings(std::filesystem::path folder, FileOps ops = {});
    // A store the platform knows it cannot keep (a browser that keeps no files): it reads what
    // is there and writes nothing, for the reason given.
    static std::unique_ptr<Settings> readOnlyIn(std::filesystem::path folder, std::string reason);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int getInt(const std::string& key, int fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    // Every key replaced by these, in one write.
    void replaceAll(std::map<std::string, Value> values);
    const std::map<std::string, Value>& values() const { return values_; }

    const std::filesystem::path& file() const { return file_; }
    // Where the original file was set aside on load: moved when it was corrupt, copied when
    // some of its values were kept.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
    std::string lastError() const { return error_; }
    // Changes stay in memory for this run: another copy owns the folder, or the file on disk
    // could not be read or set aside and must not be replaced.
    bool readOnly() const { return readOnly_; }
    // Why, in a few words a player can read ("another copy of the game has it"); empty when the
    // store may write.
    const std::string& readOnlyReason() const { return readOnlyReason_; }

    // Test hook: called after the temporary file is complete, before the rename; returning
    // false simulates a crash at that moment.
    std::function<bool()> beforeRename;

  private:
    void lock(const std::filesystem::path& folder);
    void removeStaleTemporaries(const std::filesystem::path& folder);
    void load();
    void setAside(const std::string& why);
    void keepCopyAside(const std::string& content, std::size_t invalid);
    void save();
    void report(std::string message);
    void goReadOnly(std::string reason);
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    std::optional<std::filesystem::path> movedAside_;
    std::string error_;
    FileOps ops_;
    int lockFd_ = -1;
    bool readOnly_ = false;
    std::string readOnlyReason_;
};

}  // namespace engine
