/*
 * Keeps one game as a versioned JSON file and decides what happens to a file that cannot be used.
 * Loading sorts the file into absent, loaded, set aside or unreadable. The last case, like a
 * failed move aside, sets a flag that makes later saves and erases leave the file alone. That
 * protection exists only once a load or a rejection has looked at the file, so load before saving.
 */
#include "world/world_store.hpp"

#include <system_error>

#include "engine/json_document.hpp"

namespace game {

namespace fs = std::filesystem;
using namespace engine::safe_file;

namespace {
// Shared by save, which names its temporary files with it, and removeLeftovers, which finds them
// by it.
constexpr const char* kTempPrefix = "world.json.tmp";
}

WorldStore::WorldStore(fs::path folder, FileOps ops, bool readOnly)
    : ops_(std::move(ops)), readOnly_(readOnly) {
    if (!folder.empty()) file_ = folder / kFileName;
}

bool WorldStore::save(nlohmann::json world, std::string& error) {
    if (file_.empty()) {
        error = "no data folder";
        return false;
    }
    if (readOnly_) {
        error = "the data folder is not this copy's to write";
        return false;
    }
    if (keepFile_) {
        error = "the stored game that could not be read or set aside is kept as it is";
        return false;
    }
    if (!world.is_object()) {
        error = "a stored world is an object";
        return false;
    }
    // Replaces any version the caller put in; world is a by-value copy, so the caller's object is
    // unchanged.
    world["version"] = kVersion;
    std::string text;
    try {
        // The text is complete before any file is touched, so a failed dump leaves the stored game
        // intact.
        text = world.dump();
    } catch (const nlohmann::json::exception& e) {  // text that is not UTF-8
        error = e.what();
        return false;
    }
    return writeAtomically(ops_, file_, text, kTempPrefix, {}, error);
}

WorldStore::Loaded WorldStore::load() {
    Loaded out;
    if (file_.empty()) return out;
    FileRead read = readFile(ops_, file_, kMaxBytes);
    switch (verdictOf(read.status)) {
        case Verdict::none:
            return out;
        case Verdict::setAside:
            setAside("larger than any stored game", out);
            return out;
        case Verdict::keep:
            // Perhaps a good save this run may not read: it stays for a run that can.
            keepFile_ = true;
            // keepFile_ is not cleared again, so the block lasts as long as this store object.
            out.outcome = Loaded::Outcome::unreadable;
            out.reason = read.error;
            out.note = "cannot read the stored game " + file_.string() + ": " + read.error +
                       "; it is left as it is, and nothing is saved over it this run";
            return out;
        case Verdict::read:
            break;
    }
    std::string why;
    std::optional<nlohmann::json> doc = engine::parseJsonDocument(read.content, why);
    if (!doc || !doc->is_object()) {
        // The parser's reason is used only when parsing failed; a valid document such as [1] gets
        // the fixed text.
        setAside(doc ? "not a stored game (not an object)" : "not a stored game (" + why + ")",
                 out);
        return out;
    }
    auto version = doc->find("version");
    // The integer test matters because JSON numbers compare by value: a version of 1.0 would equal
    // 1 but is refused here.
    if (version == doc->end() || !version->is_number_integer() || *version != kVersion) {
        setAside("of another version", out);
        return out;
    }
    out.outcome = Loaded::Outcome::loaded;
    out.world = std::move(doc);
    return out;
}

bool WorldStore::exists() const {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as a file.
    return !file_.empty() && fs::exists(fs::symlink_status(file_, ec));
}

bool WorldStore::erase() {
    if (file_.empty() || keepsFile()) return !exists();
    std::error_code ec;
    fs::remove(file_, ec);
    // Asks again instead of using the result of remove, which is also false when there was nothing
    // to remove.
    return !exists();
}

void WorldStore::removeLeftovers() {
    if (file_.empty() || readOnly_) return;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(file_.parent_path(), ec)) {
        // rfind from position 0 matches only at the start of the name: "world.json.tmp1" is
        // removed, "world.json" is not.
        if (e.path().filename().string().rfind(kTempPrefix, 0) != 0) continue;
        std::error_code rm;
        fs::remove(e.path(), rm);
    }
}

void WorldStore::setAside(const std::string& why, Loaded& out) {
    // The outcome is the same whether the file moves, cannot be moved or belongs to a read-only
    // store; only the note tells them apart.
    out.outcome = Loaded::Outcome::setAside;
    setAside(why, out.note);
}

void WorldStore::setAside(const std::string& why, std::string& note) {
    if (readOnly_) {
        // Not this copy's to move: the one that owns the folder sets it aside when it looks.
        note = "stored game " + why + "; left as it is (the data folder is not this copy's)";
        return;
    }
    if (std::optional<fs::path> aside = moveAside(ops_, file_)) {
        note = "stored game " + why + "; moved to " + aside->string();
    } else {
        note = "stored game " + why + " and could not be moved aside: " + errnoText(errno) +
               "; it is kept, and nothing is saved over it this run";
        // Without this the next save would replace the file that could not be moved.
        keepFile_ = true;
    }
}

}  // namespace game
