/*
 * Turns loose items into a JSON list and back. Capture walks the scene's world objects and
 * recognises an item by its instance name alone, while restore checks each triple and instantiates
 * the matching template from the display. Both sides share one entry limit, and a bad entry costs
 * only itself.
 */
#include "world/world_items.hpp"

#include <string_view>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/stored_number.hpp"
#include "engine/scene.hpp"
#include "hub/display.hpp"
#include "world/blueprint_marks.hpp"
#include "world/spawner_block.hpp"

namespace game {

namespace {

constexpr std::string_view kItemSuffix = "Item(Clone)";
// Where an item may lie: over the world's columns, from its bottom to high in the sky.
constexpr double kLeft = (SpawnerBlock::kFirstColumn - 0.5) * kCell;
// Half a column is allowed past the last one, so an item lying on the outer half of an edge block
// still counts as inside.
constexpr double kRight = (SpawnerBlock::kLastColumn + 0.5) * kCell;
constexpr double kBottom = (SpawnerBlock::kSurfaceRow - 30) * kCell;
constexpr double kTop = (SpawnerBlock::kSurfaceRow + 60) * kCell;

// The material of a dropped item, from its instance name; -1 for anything else.
int itemKind(const engine::GameObject& o) {
    std::string_view name = o.name;
    // A name that is only the suffix is refused too, so the lookup below gets at least one
    // character: "stoneItem(Clone)" is looked up as "stone".
    if (name.size() <= kItemSuffix.size() || !name.ends_with(kItemSuffix)) return -1;
    name.remove_suffix(kItemSuffix.size());
    return kindOfBlockName(name);
}

}  // namespace

nlohmann::json captureItems(const display& d) {
    nlohmann::json out = nlohmann::json::array();
    for (engine::GameObject* o : d.scene().worldObjects()) {
        if (!o->live() || o->parent()) continue;
        const int k = itemKind(*o);
        if (k < 0) continue;
        const engine::Vec3 p = o->position();
        out.push_back({k, p.x, p.y});
        // Tested after the push, so the list stops at exactly kMaxStoredItems.
        if (out.size() >= kMaxStoredItems) break;
    }
    return out;
}

int applyItems(display& d, const nlohmann::json& items) {
    if (!items.is_array()) return 1;
    int skipped = 0;
    std::size_t n = 0;
    for (const auto& e : items) {
        if (n++ >= kMaxStoredItems) {
            // Everything past the limit adds one to the count, however many entries remain.
            ++skipped;
            break;
        }
        const nlohmann::json entry = e.is_array() && e.size() == 3
                                         ? nlohmann::json{{"kind", e[0]}, {"x", e[1]}, {"y", e[2]}}
                                         : nlohmann::json();
        double k = 0, x = 0, y = 0;
        // The const operator[] needs its key to exist, so it stays behind the storedNumber call. A
        // kind of 2.5, or even 2.0, fails the integer test.
        if (!storedNumber(entry, "kind", 0, kListSize - 1, k) ||
            !entry["kind"].is_number_integer() || !storedNumber(entry, "x", kLeft, kRight, x) ||
            !storedNumber(entry, "y", kBottom, kTop, y)) {
            ++skipped;
            continue;
        }
        const auto kind = static_cast<std::size_t>(k);
        // A number inside the catalogue's range may still have no item template.
        if (kind >= d.items.size() || !d.items[kind]) {
            ++skipped;
            continue;
        }
        d.scene()
            .instantiate(*d.items[kind], {static_cast<float>(x), static_cast<float>(y), 0.0f})
            .setActive(true);
    }
    return skipped;
}

}  // namespace game
