#include "engine/settings.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kFileName = "settings.json";

// Write to a temporary file, flush it to disk, then rename over the old file, so a crash at any
// point leaves either the old or the new file complete.
bool writeAtomically(const fs::path& target, const std::string& content,
                     const std::function<bool()>& beforeRename, std::string& error) {
    fs::path tmp = target;
    tmp += ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot open " + tmp.string();
        return false;
    }
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            ::close(fd);
            error = "cannot write " + tmp.string();
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = "cannot flush " + tmp.string();
        return false;
    }
    if (beforeRename && !beforeRename()) return false;
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        error = "cannot replace " + target.string() + ": " + ec.message();
        return false;
    }
    int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}
}  // namespace

Settings::Settings(fs::path folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    file_ = folder / kFileName;
    load();
}

void Settings::load() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;  // first launch
    std::stringstream buf;
    buf << in.rdbuf();
    in.close();
    bool ok = true;
    std::map<std::string, Value> loaded;
    try {
        auto j = nlohmann::json::parse(buf.str());
        if (!j.is_object()) ok = false;
        for (auto it = j.begin(); ok && it != j.end(); ++it) {
            if (it->is_number_integer())
                loaded[it.key()] = it->get<int>();
            else if (it->is_string())
                loaded[it.key()] = it->get<std::string>();
            else
                ok = false;
        }
    } catch (const nlohmann::json::exception&) {
        ok = false;
    }
    if (ok) {
        values_ = std::move(loaded);
        return;
    }
    // Keep the unreadable file for inspection; start with defaults.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    fs::path aside = file_;
    aside += ".corrupt-" + std::to_string(stamp);
    // Never over an earlier copy moved aside in the same second.
    for (int n = 1; fs::exists(aside); ++n) {
        aside = file_;
        aside += ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (!ec) movedAside_ = aside;
    error_ = "settings file was unreadable; moved to " + aside.string();
    std::fprintf(stderr, "blockhouse: %s\n", error_.c_str());
}

void Settings::save() {
    if (file_.empty()) return;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            j[k] = *i;
        else
            j[k] = std::get<std::string>(v);
    }
    if (!writeAtomically(file_, j.dump(2) + "\n", beforeRename, error_) && !error_.empty())
        std::fprintf(stderr, "blockhouse: %s\n", error_.c_str());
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

}  // namespace engine
