/*
 * Writes the stored game to one file and reads it back, moving a file it cannot use out of the
 * way. save stamps the version that load insists on, and load hands each unusable file to
 * setAside. When that rename fails, keepFile_ stays set for the life of the store and both save
 * and erase leave the file alone.
 */
#include "world/world_store.hpp"

#include <system_error>

namespace game {

namespace fs = std::filesystem;
using namespace engine::safe_file;

namespace {
constexpr const char* kTempPrefix = "world.json.tmp";
}

WorldStore::WorldStore(fs::path folder, FileOps ops) : ops_(std::move(ops)) {
    if (!folder.empty()) file_ = folder / kFileName;
}

bool WorldStore::save(const nlohmann::json& world, std::string& error) {
    if (file_.empty()) {
        error = "no data folder";
        return false;
    }
    if (keepFile_) {
        error = "the stored game that could not be set aside is kept as it is";
        return false;
    }
    if (!world.is_object()) {
        error = "a stored world is an object";
        return false;
    }
    // Works on a copy, so the caller's object gains no "version"; one it already had is replaced
    // in the copy.
    nlohmann::json doc = world;
    doc["version"] = kVersion;
    std::string text;
    try {
        text = doc.dump();
    } catch (const nlohmann::json::exception& e) {  // text that is not UTF-8
        error = e.what();
        return false;
    }
    return writeAtomically(ops_, file_, text, kTempPrefix, {}, error);
}

std::optional<nlohmann::json> WorldStore::load(std::string& note) {
    note.clear();
    if (file_.empty()) return std::nullopt;
    FileRead read = readFile(ops_, file_, kMaxBytes);
    switch (read.status) {
        case ReadStatus::missing:
            return std::nullopt;
        case ReadStatus::tooLarge:
            setAside("larger than any stored game", note);
            return std::nullopt;
        case ReadStatus::failed:
            setAside("unreadable (" + read.error + ")", note);
            return std::nullopt;
        case ReadStatus::ok:
            break;
    }
    // The last argument turns off exceptions: text that does not parse comes back as a discarded
    // value.
    nlohmann::json doc = nlohmann::json::parse(read.content, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        setAside("not a stored game", note);
        return std::nullopt;
    }
    auto version = doc.find("version");
    // The type is tested as well as the value because a stored 1.0 would compare equal to 1.
    if (version == doc.end() || !version->is_number_integer() || *version != kVersion) {
        setAside("of another version", note);
        return std::nullopt;
    }
    return doc;
}

bool WorldStore::exists() const {
    std::error_code ec;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as a
    // file.
    return !file_.empty() && fs::exists(fs::symlink_status(file_, ec));
}

bool WorldStore::erase() {
    // A kept file makes this false while it is there; with no folder there is nothing to remove
    // and it is true.
    if (file_.empty() || keepFile_) return !exists();
    std::error_code ec;
    fs::remove(file_, ec);
    // remove also returns false when there was no file, so the answer comes from looking again.
    return !exists();
}

void WorldStore::removeLeftovers() {
    if (file_.empty()) return;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(file_.parent_path(), ec)) {
        // rfind from position 0 can match only at the start of the name, and world.json itself is
        // shorter than the prefix.
        if (e.path().filename().string().rfind(kTempPrefix, 0) != 0) continue;
        std::error_code rm;
        fs::remove(e.path(), rm);
    }
}

void WorldStore::setAside(const std::string& why, std::string& note) {
    const fs::path aside = asideName(file_);
    if (sysRename(ops_, file_, aside) == 0) {
        note = "stored game " + why + "; moved to " + aside.string();
    } else {
        note = "stored game " + why + " and could not be moved aside: " + errnoText(errno) +
               "; it is kept, and nothing is saved over it this run";
        keepFile_ = true;
    }
}

}  // namespace game
