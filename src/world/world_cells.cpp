#include "world/world_cells.hpp"

#include <functional>
#include <map>
#include <utility>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/world_block.hpp"
#include "control/display.hpp"
#include "engine/scene.hpp"
#include "world/blueprint_marks.hpp"
#include "world/spawner_block.hpp"

namespace game {

namespace {

using Cell = std::pair<int, int>;
constexpr const char* kSurfaceName = "grassNotCollect(Clone)";
// Rows a block may stand in: the bottom of the terrain to well above the tallest house.
constexpr int kLowestRow = SpawnerBlock::kSurfaceRow - 30;
constexpr int kHighestRow = SpawnerBlock::kSurfaceRow + 60;

Cell cellOf(const engine::GameObject& o) {
    const engine::Vec3 p = o.position();
    return {static_cast<int>(engine::roundHalfEven(p.x / kCell)),
            static_cast<int>(engine::roundHalfEven(p.y / kCell))};
}

int kindOf(const engine::GameObject& o) {
    if (o.name == kSurfaceName) return kind::surfaceGrass;
    return kindOfBlockName(o.name);
}

// The live blocks of the world by cell (the first one found in a cell).
std::map<Cell, engine::GameObject*> blocksByCell(const display& d) {
    std::map<Cell, engine::GameObject*> out;
    if (!d.blocksFolder) return out;
    for (engine::GameObject* o : d.blocksFolder->children())
        if (o->live() && kindOf(*o) >= 0) out.emplace(cellOf(*o), o);
    return out;
}

bool inWorld(int column, int row) {
    return column >= SpawnerBlock::kFirstColumn && column <= SpawnerBlock::kLastColumn &&
           row >= kLowestRow && row <= kHighestRow;
}

}  // namespace

nlohmann::json captureCells(const display& d, const SpawnerBlock& spawner) {
    nlohmann::json removed = nlohmann::json::array();
    nlohmann::json placed = nlohmann::json::array();
    const auto now = blocksByCell(d);
    for (const auto& [cell, generatedKind] : spawner.generatedCells()) {
        auto it = now.find(cell);
        if (it == now.end() || kindOf(*it->second) != generatedKind)
            removed.push_back({cell.first, cell.second});
    }
    for (const auto& [cell, o] : now) {
        auto g = spawner.generatedCells().find(cell);
        const int k = kindOf(*o);
        const bool mirrored = o->localScale().x < 0;
        if (g != spawner.generatedCells().end() && g->second == k && !mirrored) continue;
        placed.push_back({cell.first, cell.second, k, mirrored ? 1 : 0});
    }
    return {{"removed", removed}, {"placed", placed}};
}

int applyCells(display& d, SpawnerBlock& spawner, const nlohmann::json& cells) {
    (void)spawner;
    if (!cells.is_object()) return 1;
    int skipped = 0;
    auto now = blocksByCell(d);
    auto take = [&](const Cell& cell) {
        auto it = now.find(cell);
        if (it == now.end()) return;
        d.blocksFolder->scene().destroy(*it->second);
        now.erase(it);
    };
    auto readCell = [](const nlohmann::json& e, std::size_t size, Cell& out) {
        if (!e.is_array() || e.size() != size || !e[0].is_number_integer() ||
            !e[1].is_number_integer())
            return false;
        out = {e[0].get<int>(), e[1].get<int>()};
        return inWorld(out.first, out.second);
    };
    // Each entry of a list, at most kMaxCellEntries of them; an entry the step cannot use counts
    // as skipped.
    auto each = [&](const char* key, const std::function<bool(const nlohmann::json&)>& step) {
        auto it = cells.find(key);
        if (it == cells.end()) return;
        if (!it->is_array()) {
            ++skipped;
            return;
        }
        std::size_t n = 0;
        for (const auto& e : *it) {
            if (n++ >= kMaxCellEntries) {
                ++skipped;
                return;
            }
            if (!step(e)) ++skipped;
        }
    };
    each("removed", [&](const nlohmann::json& e) {
        Cell cell;
        if (!readCell(e, 2, cell)) return false;
        take(cell);
        return true;
    });
    each("placed", [&](const nlohmann::json& e) {
        Cell cell;
        if (!readCell(e, 4, cell) || !e[2].is_number_integer() || !e[3].is_number_integer())
            return false;
        const int k = e[2].get<int>();
        // A kind the world can hold: one with a block template that is not a weapon.
        if (k < 0 || k >= kListSize || static_cast<std::size_t>(k) >= d.blocks.size() ||
            !d.blocks[static_cast<std::size_t>(k)] ||
            kMaterials[static_cast<std::size_t>(k)].tag == kTagWeapon)
            return false;
        take(cell);
        engine::GameObject& o = placeWorldBlock(
            d.blocksFolder->scene(), *d.blocks[static_cast<std::size_t>(k)],
            cellCentre(cell.first, cell.second), d.blocksFolder, [&](engine::GameObject& b) {
                if (e[3].get<int>() != 0) {
                    engine::Vec2 s = b.localScale();
                    b.setLocalScale({-s.x, s.y});
                }
            });
        if (k == kind::surfaceGrass) o.name = kSurfaceName;
        now[cell] = &o;
        return true;
    });
    return skipped;
}

}  // namespace game
