#include "save/stored_game.hpp"

#include <cstdio>

#include "base/settings_keys.hpp"
#include "engine/engine.hpp"

namespace game {

namespace {
constexpr int kHouses = 13;
constexpr int kCharacters = 3;
constexpr long long kLargestSeed = 0x7fffffff;
}  // namespace

StoredGame::StoredGame(engine::Settings& settings, engine::safe_file::FileOps ops)
    : settings_(settings) {
    if (settings.file().empty() || settings.readOnly()) return;
    writer_ = std::make_unique<SaveWriter>(settings.file().parent_path(), std::move(ops));
    // This copy holds the folder's lock: what a killed save left behind can go.
    writer_->removeLeftovers();
}

StoredGame& StoredGame::of(engine::Engine& engine) {
    if (auto* g = engine.service<StoredGame>()) return *g;
    auto made = std::make_shared<StoredGame>(engine.settings);
    StoredGame& g = *made;
    engine.provide<StoredGame>(std::move(made));
    return g;
}

void StoredGame::save(nlohmann::json world) {
    if (writer_) writer_->write(std::move(world));
}

void StoredGame::flush() {
    if (writer_) writer_->flush();
}

std::string StoredGame::poll() {
    if (!writer_) return {};
    SaveWriter::Outcome o = writer_->takeOutcome();
    if (o.written > 0 && o.lastSucceeded) setMarker(true);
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

std::optional<nlohmann::json> StoredGame::load() {
    if (!writer_) return std::nullopt;
    std::string note;
    auto world = writer_->load(note);
    if (!note.empty()) {
        note_ = note;
        std::fprintf(stderr, "blockhouse: %s\n", note.c_str());
    }
    if (world && !storedHead(*world)) {
        reject("holding no world to rebuild");
        note = note_;
        world.reset();
    }
    // A file that was there and could not be used is gone now: so is the game to continue.
    if (!note.empty()) setMarker(false);
    return world;
}

bool StoredGame::check() {
    note_.clear();
    // Another running copy owns the folder (and may be playing the stored game): this one cannot
    // continue it. The marker goes from this run's view only; a read-only store writes nothing.
    if (!writer_ && settings_.readOnly()) {
        if (settings_.hasKey(keys::save1)) settings_.deleteKey(keys::save1);
        return false;
    }
    const bool there = load().has_value();
    if (there) {
        setMarker(true);
    } else if (!note_.empty() && settings_.getInt(keys::loadGame, 0) != 0) {
        // The game it named was set aside: the next one gets its terrain.
        settings_.setInt(keys::loadGame, 0);
    }
    return there;
}

void StoredGame::end() {
    if (writer_) writer_->erase();
    setMarker(false);
    if (settings_.getInt(keys::loadGame, 0) != 0) settings_.setInt(keys::loadGame, 0);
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
    stored = StoredGame::of(engine()).check();
}

}  // namespace game
