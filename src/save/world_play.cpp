/*
 * Turns the play state of a running game into one JSON object and puts such an object back onto a
 * freshly built game. capturePlay and applyPlay share their keys, so a key changed in one has to
 * change in the other. Loading checks the values one by one: a bad one is counted and leaves its
 * neighbours to load, and a section that is absent is passed over without counting. The
 * character's own data is handled in both directions only when the game has a character.
 */
#include "save/world_play.hpp"

#include <cmath>
#include <string>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/stored_number.hpp"
#include "hub/display.hpp"
#include "hub/inventory.hpp"
#include "player/stick.hpp"
#include "world/spawner_block.hpp"

namespace game {

namespace {

constexpr float kMaxHealth = 100.0f;
constexpr int kMaxCount = 9999;
// Where the character may be: over the world's columns, from its bottom to high in the sky.
constexpr float kLeft = static_cast<float>(SpawnerBlock::kFirstColumn) * kCell;
constexpr float kRight = static_cast<float>(SpawnerBlock::kLastColumn) * kCell;
constexpr float kBottom = static_cast<float>(SpawnerBlock::kSurfaceRow - 30) * kCell;
constexpr float kTop = static_cast<float>(SpawnerBlock::kSurfaceRow + 60) * kCell;

// Null when no character is set or it has no stick; both callers then leave out the player and
// inventory sections.
stick* playerOf(const display& d) {
    engine::GameObject* p = d.player;
    return p ? p->getComponent<stick>() : nullptr;
}

}  // namespace

nlohmann::json capturePlay(const display& d) {
    nlohmann::json out = nlohmann::json::object();
    if (stick* s = playerOf(d)) {
        const engine::Vec3 p = s->gameObject().position();
        out["player"] = {{"x", p.x},
                         {"y", p.y},
                         {"facing", s->gameObject().localScale().x < 0 ? -1 : 1},
                         {"health", s->health}};
        nlohmann::json slots = nlohmann::json::array();
        for (int i = 0; i < Inventory::kSlots; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Each slot becomes a [name, count] pair. Empty slots are written too, because the
            // position in the array is the slot number.
            slots.push_back({s->inventory.itemName[k], s->inventory.itemValue[k]});
        }
        out["inventory"] = slots;
    }
    out["selected"] = d.globalItemSelected;
    out["clock"] = {{"timerCount", d.timerCount}};
    out["day"] = {{"dayCount", d.dayCount}, {"weatherTime", d.weatherTime}, {"day", d.dan}};
    out["freePlay"] = d.freePlay;
    return out;
}

int applyPlay(display& d, const nlohmann::json& play) {
    if (!play.is_object()) return 1;
    int skipped = 0;
    double v = 0;
    stick* s = playerOf(d);
    if (auto it = play.find("player"); it != play.end() && s) {
        const nlohmann::json& p = *it;
        double x = 0, y = 0;
        // Both coordinates have to pass or the character stays where it is; a bad pair counts
        // once.
        if (storedNumber(p, "x", kLeft, kRight, x) && storedNumber(p, "y", kBottom, kTop, y))
            s->gameObject().setPosition(static_cast<float>(x), static_cast<float>(y));
        else
            ++skipped;
        // Zero names no side, so it is refused although it lies in the range.
        if (storedNumber(p, "facing", -1, 1, v) && v != 0) {
            engine::Vec2 sc = s->gameObject().localScale();
            // Only the sign comes from the file: a scale of -0.8 with facing 1 becomes 0.8.
            s->gameObject().setLocalScale({std::abs(sc.x) * (v < 0 ? -1.0f : 1.0f), sc.y});
        } else {
            ++skipped;
        }
        if (storedNumber(p, "health", 1, kMaxHealth, v))
            s->health = static_cast<float>(v);
        else
            ++skipped;
    }
    if (auto it = play.find("inventory"); it != play.end() && s) {
        // An array of another length can't be matched to slots, so the whole inventory is given up
        // as one skipped value.
        if (!it->is_array() || it->size() != Inventory::kSlots) {
            ++skipped;
        } else {
            for (int i = 0; i < Inventory::kSlots; ++i) {
                const nlohmann::json& slot = (*it)[static_cast<std::size_t>(i)];
                // The types are tested before get, which throws on a mismatch.
                if (!slot.is_array() || slot.size() != 2 || !slot[0].is_string() ||
                    !slot[1].is_number_integer()) {
                    ++skipped;
                    continue;
                }
                const std::string name = slot[0].get<std::string>();
                const long long count = slot[1].get<long long>();
                if (name.empty()) {
                    // No name means the slot was stored empty: it is cleared and not counted as
                    // skipped.
                    s->AddBlockOneInventory("", 0, 0, i);
                    continue;
                }
                const Material* m = materialByName(name);
                // The count is compared as a long long, before it is narrowed to int: 10000 is
                // refused, 9999 passes.
                if (!m || count < 1 || count > kMaxCount) {
                    ++skipped;
                    continue;
                }
                s->AddBlockOneInventory(name, m->number, static_cast<int>(count), i);
            }
        }
    }
    if (storedNumber(play, "selected", 0, Inventory::kSlots - 1, v))
        d.globalItemSelected = static_cast<int>(v);
    else if (play.contains("selected"))
        ++skipped;
    if (auto it = play.find("clock"); it != play.end()) {
        if (storedNumber(*it, "timerCount", 0, display::kChallengeSeconds, v))
            d.timerCount = static_cast<int>(v);
        else
            ++skipped;
    }
    if (auto it = play.find("day"); it != play.end()) {
        if (storedNumber(*it, "dayCount", 1, 1e6, v))
            d.dayCount = static_cast<int>(v);
        else
            ++skipped;
        if (storedNumber(*it, "weatherTime", 0, display::kDayLength, v))
            d.weatherTime = static_cast<float>(v);
        else
            ++skipped;
        if (it->is_object() && it->contains("day") && (*it)["day"].is_boolean())
            d.dan = (*it)["day"].get<bool>();
        else
            ++skipped;
    }
    if (auto it = play.find("freePlay"); it != play.end()) {
        // A stored false is valid: nothing is set and nothing counted.
        if (!it->is_boolean()) {
            ++skipped;
        } else if (storedFreePlay(play)) {
            // The challenge was scored before the game was stored: it is not scored again.
            d.finished = true;
            d.freePlay = true;
        }
    }
    return skipped;
}

bool storedFreePlay(const nlohmann::json& play) {
    if (!play.is_object()) return false;
    auto it = play.find("freePlay");
    return it != play.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace game
