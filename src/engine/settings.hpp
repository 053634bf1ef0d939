#pragma once
// Persistent string-keyed integers and strings, stored as one JSON object in settings.json.
// Every change is written atomically; a corrupt file is moved aside and defaults are used.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Settings {
  public:
    using Value = std::variant<int, std::string>;

    Settings() = default;  // in memory only
    explicit Settings(std::filesystem::path folder);

    int getInt(const std::string& key, int fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    const std::map<std::string, Value>& values() const { return values_; }

    const std::filesystem::path& file() const { return file_; }
    // Where a corrupt file was moved, if that happened on load.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }
    std::string lastError() const { return error_; }

    // Test hook: called after the temporary file is complete, before the rename; returning
    // false simulates a crash at that moment.
    std::function<bool()> beforeRename;

  private:
    void load();
    void save();
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    std::optional<std::filesystem::path> movedAside_;
    std::string error_;
};

}  // namespace engine
