#include "save/stored_game.hpp"

#include <cstdio>
#include <utility>

#include "base/settings_keys.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"

namespace game {

namespace {
constexpr int kHouses = 13;
constexpr int kCharacters = 3;
constexpr long long kLargestSeed = 0x7fffffff;
}  // namespace

StoredGame::StoredGame(engine::Settings& settings, engine::safe_file::FileOps ops)
    : settings_(settings) {
    if (settings.file().empty()) return;
    readOnly_ = settings.readOnly();
    noSaveReason_ = settings.readOnlyReason();
    writer_ =
        std::make_unique<SaveWriter>(settings.file().parent_path(), std::move(ops), readOnly_);
    // This copy holds the folder's lock: what a killed save left behind can go.
    if (!readOnly_) writer_->removeLeftovers();
}

StoredGame& StoredGame::of(engine::Engine& engine) {
    if (auto* g = engine.service<StoredGame>()) return *g;
    auto made = std::make_shared<StoredGame>(engine.settings);
    StoredGame& g = *made;
    engine.provide<StoredGame>(std::move(made));
    return g;
}

bool StoredGame::canSave() {
    return writer_ && !readOnly_ && !writer_->keepsFile();
}

void StoredGame::save(nlohmann::json world) {
    if (canSave()) writer_->write(std::move(world));
}

void StoredGame::flush() {
    if (writer_) writer_->flush();
}

std::string StoredGame::poll() {
    if (!writer_) return {};
    writer_->pump();
    if (!canSave()) {
        if (warned_) return {};
        warned_ = true;
        const std::string why =
            noSaveReason_.empty() ? "the saved game here cannot be read" : noSaveReason_;
        std::fprintf(stderr, "blockhouse: playing without saving: %s\n", why.c_str());
        return "Playing without saving: " + why;
    }
    SaveWriter::Outcome o = writer_->takeOutcome();
    if (o.written > 0 && o.lastSucceeded) setMarker(true);
    if (o.failure.empty()) o.failure = std::exchange(outsideFailure_, {});
    if (o.failure.empty()) return {};
    if (warned_) return {};
    warned_ = true;
    const std::string& failure = o.failure;
    std::fprintf(stderr, "blockhouse: cannot save the game: %s\n", failure.c_str());
    // On screen, the reason without the file's path (the log has it all).
    const std::size_t cut = failure.rfind(": ");
    const std::string reason = cut == std::string::npos ? failure : failure.substr(cut + 2);
    return "Cannot save the game: " + reason;
}

void StoredGame::reportFailure(std::string why) {
    outsideFailure_ = std::move(why);
}

std::optional<nlohmann::json> StoredGame::load() {
    using Outcome = WorldStore::Loaded::Outcome;
    notice_.clear();
    if (!writer_) return std::nullopt;
    WorldStore::Loaded loaded = writer_->load();
    if (!loaded.note.empty()) {
        if (loaded.outcome == Outcome::setAside) note_ = loaded.note;
        std::fprintf(stderr, "blockhouse: %s\n", loaded.note.c_str());
    }
    if (loaded.outcome == Outcome::unreadable) {
        notice_ = "The saved game cannot be read: " + loaded.reason;
        return std::nullopt;
    }
    std::optional<nlohmann::json> world = std::move(loaded.world);
    if (world && !storedHead(*world)) {
        reject("holding no world to rebuild");
        world.reset();
    }
    // A file that was there and could not be used is gone now: so is the game to continue.
    if (!note_.empty()) setMarker(false);
    return world;
}

bool StoredGame::check() {
    note_.clear();
    continuable_ = load().has_value();
    if (continuable_) {
        setMarker(true);
        return true;
    }
    // No game to continue, for this run at least: the next one gets its terrain.
    if (settings_.getInt(keys::loadGame, 0) != 0) settings_.setInt(keys::loadGame, 0);
    // A marker with no usable file behind it is stale (the file was removed, set aside, or is a
    // dangling link); one whose file cannot be read stays, for a run that can read it.
    if (notice_.empty()) setMarker(false);
    return false;
}

void StoredGame::end() {
    if (settings_.getInt(keys::loadGame, 0) != 0) settings_.setInt(keys::loadGame, 0);
    if (!writer_) {
        setMarker(false);
        return;
    }
    // A file this run may not touch is still the stored game, and so its marker stays.
    if (writer_->keepsFile()) return;
    writer_->erase();
    setMarker(false);
}

void StoredGame::reject(const std::string& why) {
    if (!writer_) return;
    std::string note;
    writer_->reject(why, note);
    if (!note.empty()) {
        note_ = note;
        std::fprintf(stderr, "blockhouse: %s\n", note.c_str());
    }
    setMarker(false);
}

void StoredGame::setMarker(bool on) {
    const bool set = !settings_.getString(keys::save1, "").empty();
    if (on && !set) settings_.setString(keys::save1, kMarker);
    if (!on && settings_.hasKey(keys::save1)) settings_.deleteKey(keys::save1);
}

std::optional<StoredHead> storedHead(const nlohmann::json& world) {
    if (!world.is_object()) return std::nullopt;
    auto integer = [&](const char* key, long long lo, long long hi, long long& out) {
        auto it = world.find(key);
        if (it == world.end() || !it->is_number_integer()) return false;
        out = it->get<long long>();
        return out >= lo && out <= hi;
    };
    long long seed = 0, house = 0, character = 0;
    if (!integer("seed", 1, kLargestSeed, seed) || !integer("house", 1, kHouses, house) ||
        !integer("character", 1, kCharacters, character))
        return std::nullopt;
    return StoredHead{static_cast<std::uint32_t>(seed), static_cast<int>(house),
                      static_cast<int>(character)};
}

void savedGameCheck::awake() {
    StoredGame& game = StoredGame::of(engine());
    stored = game.check();
    if (engine::Text* t = notice; t && !game.notice().empty()) {
        t->text = game.notice();
        t->gameObject().setActive(true);
    }
}

}  // namespace game
