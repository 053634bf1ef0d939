#include "engine/settings.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/json_document.hpp"
#include "engine/safe_file.hpp"

namespace engine {

namespace fs = std::filesystem;

using namespace safe_file;

namespace {
constexpr const char* kFileName = "settings.json";
constexpr const char* kLockName = "settings.lock";
// Every temporary file starts so; whatever bears it when the lock is taken is left by a crash.
constexpr const char* kTempPrefix = "settings.json.tmp";

constexpr const char* kNoWrites = "the folder takes no writes";

bool takesNoWrites(int err) {
    return err == EROFS || err == EACCES || err == EPERM;
}

// Reads one JSON object of integers and strings without building a tree of it. A value of any
// other kind (fraction, boolean, null, array, object, an integer out of range) makes its key
// invalid without spoiling the others. The caller has made sure the text starts an object.
class SettingsReader : public nlohmann::json_sax<nlohmann::json> {
  public:
    std::map<std::string, Settings::Value> values;
    std::vector<std::string> invalid;

    bool null() override { return scalar(std::nullopt); }
    bool boolean(bool) override { return scalar(std::nullopt); }
    bool number_integer(number_integer_t v) override {
        if (v < INT_MIN || v > INT_MAX) return scalar(std::nullopt);
        return scalar(Settings::Value{static_cast<int>(v)});
    }
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<number_unsigned_t>(INT_MAX)) return scalar(std::nullopt);
        return scalar(Settings::Value{static_cast<int>(v)});
    }
    bool number_float(number_float_t, const string_t&) override { return scalar(std::nullopt); }
    bool string(string_t& s) override { return scalar(Settings::Value{std::move(s)}); }
    bool binary(binary_t&) override { return scalar(std::nullopt); }
    bool start_object(std::size_t) override { return open(); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        if (depth_ == 1) key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool open() {
        if (depth_ == 1) markInvalid();  // a nested value; what is inside it is skipped
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    bool scalar(std::optional<Settings::Value> v) {
        if (depth_ != 1) return true;  // inside a nested value
        if (v) {
            values[key_] = std::move(*v);
            std::erase(invalid, key_);
        } else {
            markInvalid();
        }
        return true;
    }
    // The last occurrence of a repeated key decides, as in any JSON reader.
    void markInvalid() {
        values.erase(key_);
        if (std::find(invalid.begin(), invalid.end(), key_) == invalid.end())
            invalid.push_back(key_);
    }

    int depth_ = 0;
    std::string key_;
};

struct Parsed {
    bool ok = false;
    std::map<std::string, Settings::Value> values;
    std::vector<std::string> invalid;
};

Parsed parseSettings(const std::string& text) {
    Parsed out;
    // Only an object will do at the top: look at the first character that is not blank (after
    // a byte order mark, which the parser skips too).
    std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < text.size() &&
           (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    if (i >= text.size() || text[i] != '{') return out;
    if (!plainJsonText(text)) return out;
    SettingsReader reader;
    DepthLimitedSax<SettingsReader> limited(reader);
    if (!nlohmann::json::sax_parse(text, &limited)) return out;
    out.ok = true;
    out.values = std::move(reader.values);
    out.invalid = std::move(reader.invalid);
    return out;
}

}  // namespace

Settings::Settings(fs::path folder, FileOps ops) : ops_(std::move(ops)) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    file_ = folder / kFileName;
    lock(folder);
    if (!readOnly_) removeStaleTemporaries(folder);
    load();
}

std::unique_ptr<Settings> Settings::readOnlyIn(fs::path folder, std::string reason) {
    auto s = std::make_unique<Settings>();
    s->file_ = folder / kFileName;
    s->goReadOnly(std::move(reason));
    s->load();
    return s;
}

Settings::~Settings() {
    if (lockFd_ >= 0) ::close(lockFd_);  // releases the lock
}

void Settings::goReadOnly(std::string reason) {
    readOnly_ = true;
    if (readOnlyReason_.empty()) readOnlyReason_ = std::move(reason);
}

void Settings::report(std::string message) {
    error_ = std::move(message);
    std::fprintf(stderr, "blockhouse: %s\n", error_.c_str());
}

void Settings::lock(const fs::path& folder) {
    fs::path path = folder / kLockName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    int err = errno;
    // A lock file of another user can still be locked through a read-only descriptor.
    if (fd < 0 && err == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        std::string why = errnoText(err);  // why it could not be made, the first failure
        goReadOnly(takesNoWrites(err) ? kNoWrites : why);
        report("cannot lock " + folder.string() + ": " + why +
               "; settings will not be saved this run");
        return;
    }
    lockFd_ = fd;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        // A lock file that was already there can be locked in a folder that takes no new files
        // (nor, then, the temporary file of any save).
        if (::access(folder.c_str(), W_OK) != 0) {
            goReadOnly(kNoWrites);
            report("the folder " + folder.string() + " takes no writes (" + errnoText(errno) +
                   "); settings will not be saved this run");
        }
        return;
    }
    err = errno;
    if (err == EWOULDBLOCK) {
        goReadOnly("another copy of the game has it");
        report("another copy of the game is using " + folder.string() +
               "; settings will not be saved this run");
        return;
    }
    // A file system without locks: go on as the only copy, which is what it was before.
    report("cannot lock " + folder.string() + ": " + errnoText(err) + "; going on without");
}

void Settings::removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.filename().string().rfind(kTempPrefix, 0) != 0) continue;
        // A symbolic link goes as a link; its target is not touched.
        if (fs::is_directory(fs::symlink_status(p, ec))) continue;
        stale.push_back(p);
    }
    for (const auto& p : stale) ::unlink(p.c_str());
}

void Settings::load() {
    FileRead read = readFile(ops_, file_, kMaxFileBytes);
    switch (verdictOf(read.status)) {
        case Verdict::none:
            return;  // first launch
        case Verdict::keep:
            // What could not be read may hold every counter: it stays, and nothing replaces it.
            goReadOnly("the settings cannot be read");
            report("cannot read " + file_.string() + ": " + read.error +
                   "; running on defaults, settings will not be saved this run");
            return;
        case Verdict::setAside:
            setAside("larger than 1 MB");
            return;
        case Verdict::read:
            break;
    }
    Parsed parsed = parseSettings(read.content);
    if (!parsed.ok) {
        setAside("not a JSON object of settings");
        return;
    }
    values_ = std::move(parsed.values);
    if (!parsed.invalid.empty()) keepCopyAside(read.content, parsed.invalid.size());
}

void Settings::setAside(const std::string& why) {
    if (readOnly_) {
        // Without the folder to this copy alone the file is left as it is.
        report("settings file " + file_.string() + " is corrupt (" + why +
               "); left in place, running on defaults");
        return;
    }
    std::optional<fs::path> aside = moveAside(ops_, file_);
    if (!aside) {
        int err = errno;
        goReadOnly("the settings file could not be set aside");  // replacing it would lose it
        report("settings file " + file_.string() + " is corrupt (" + why +
               ") and could not be moved aside: " + errnoText(err) +
               "; running on defaults, settings will not be saved this run");
        return;
    }
    movedAside_ = *aside;
    report("settings file was unreadable (" + why + "); moved to " + aside->string() +
           ", starting with defaults");
}

void Settings::keepCopyAside(const std::string& content, std::size_t invalid) {
    std::string what = std::to_string(invalid) + (invalid == 1 ? " value" : " values") + " of " +
                       file_.string() + " invalid, using defaults for them";
    if (readOnly_) {
        report(what);
        return;
    }
    fs::path aside = asideName(file_);
    int raw = createExclusive(aside);
    bool kept = false;
    int err = errno;
    if (raw >= 0) {
        UniqueFd fd(raw);
        kept =
            writeAll(ops_, fd.get(), content) && sysFsync(ops_, fd.get()) == 0 && fd.close() == 0;
        err = errno;
        if (!kept) ::unlink(aside.c_str());
    }
    if (!kept) {
        // Rewriting the file now would drop the invalid values unseen.
        goReadOnly("a copy of the settings could not be kept");
        report(what + "; could not keep a copy (" + errnoText(err) +
               "), settings will not be saved this run");
        return;
    }
    movedAside_ = aside;
    report(what + "; the original is kept as " + aside.string());
    save();  // the next start finds a clean file
}

void Settings::save() {
    if (file_.empty() || readOnly_) return;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            j[k] = *i;
        else
            j[k] = std::get<std::string>(v);
    }
    // Text that is not UTF-8 cannot go into JSON; it is stored with replacement characters
    // rather than stopping the game.
    std::string content = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (content.size() > kMaxFileBytes) {
        // The next start would take such a file for corrupt; the last good one stays.
        report("settings not saved: they would take more than 1 MB");
        return;
    }
    std::string error;
    if (!writeAtomically(ops_, file_, content, kTempPrefix, beforeRename, error) && !error.empty())
        report(error);
}

int Settings::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return fallback;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return fallback;
}

void Settings::setInt(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void Settings::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    save();
}

bool Settings::hasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void Settings::deleteKey(const std::string& key) {
    if (values_.erase(key)) save();
}

void Settings::deleteAll() {
    values_.clear();
    save();
}

void Settings::replaceAll(std::map<std::string, Value> values) {
    values_ = std::move(values);
    save();
}

}  // namespace engine
