#include "world/world_cells.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "base/world_block.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/scene.hpp"
#include "engine/utf8.hpp"
#include "hub/display.hpp"
#include "inventory/chest.hpp"
#include "inventory/sign.hpp"
#include "world/blueprint_marks.hpp"
#include "world/carrot.hpp"
#include "world/psenica.hpp"
#include "world/tree.hpp"

namespace game {

namespace {

using Cell = std::pair<int, int>;
using Slots = std::vector<std::pair<std::string, int>>;
constexpr const char* kSurfaceName = "grassNotCollect(Clone)";
constexpr const char* kSceneBlocksName = "sceneBlocks";
constexpr const char* kRipe = "ripe";
// Rows a block may stand in: the bottom of the terrain to well above the tallest house.
constexpr int kLowestRow = SpawnerBlock::kSurfaceRow - 30;
constexpr int kHighestRow = SpawnerBlock::kSurfaceRow + 60;
// Growth attempts a sapling may have made (each one at least a minute and more apart).
constexpr std::int64_t kMaxAttempts = 1000000;

Cell cellOf(const engine::GameObject& o) {
    const engine::Vec3 p = o.position();
    return {cellIndex(p.x), cellIndex(p.y)};
}

// Surface grass goes by a name of its own, tested before the catalogue lookup. applyCells gives a
// restored one the same name, so the next capture finds the same kind.
int kindOf(const engine::GameObject& o) {
    if (o.name == kSurfaceName) return kind::surfaceGrass;
    return kindOfBlockName(o.name);
}

bool isCreatureKind(int k) {
    return k == kind::pig || k == kind::sheep || k == kind::hatchling;
}

// Animals walk about with bodies of their own; blocks stand still without one.
bool isCreature(const engine::GameObject& o) {
    return isCreatureKind(kindOf(o)) || o.getComponent<engine::RigidBody>() != nullptr;
}

// A negative x scale is the mark of a mirrored block. applyCells produces it by negating the x
// scale of the block it places.
bool mirroredOf(const engine::GameObject& o) {
    return o.localScale().x < 0;
}

struct Block {
    engine::GameObject* o;
    int kind;  // -1 for a block of no catalogue kind
};

// Blocks by cell, in cell order, as a sorted list: made and read for every block of the world at
// each save, where a tree of nodes would cost an allocation a block.
class CellMap {
  public:
    using Entry = std::pair<Cell, Block>;
    // Entries are appended unsorted, so seal must run after the last add and before the first
    // find.
    void add(const Cell& cell, const Block& b) { entries_.push_back({cell, b}); }
    // Sorted by cell, the first one added to a cell kept.
    void seal() {
        auto byCell = [](const Entry& a, const Entry& b) { return a.first < b.first; };
        // The sort has to be stable: blocks sharing a cell stay in the order they were added, and
        // unique then keeps the first of each run. With A and then B added to one cell, A stays
        // and B is dropped.
        std::stable_sort(entries_.begin(), entries_.end(), byCell);
        entries_.erase(
            std::unique(entries_.begin(), entries_.end(),
                        [](const Entry& a, const Entry& b) { return a.first == b.first; }),
            entries_.end());
    }
    // A binary search, valid only on the sealed list. Returns null for an empty cell; the pointer
    // otherwise leads into entries_ and lasts only while the map lives unchanged.
    const Block* find(const Cell& cell) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), cell,
                                   [](const Entry& e, const Cell& c) { return e.first < c; });
        return it != entries_.end() && it->first == cell ? &it->second : nullptr;
    }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
};

// The live blocks under a folder by cell (the first one found in a cell), each kind worked out
// once.
CellMap blocksIn(const engine::GameObject* folder, bool knownKinds) {
    CellMap out;
    if (!folder) return out;
    for (engine::GameObject* o : folder->children()) {
        if (!o->live()) continue;
        const int k = kindOf(*o);
        if (isCreatureKind(k) || o->getComponent<engine::RigidBody>()) continue;
        // The terrain is read with knownKinds set, because its blocks are stored by kind number
        // and one of kind -1 could not be placed again. The scene's own blocks are compared by
        // name, so they are kept without a kind.
        if (knownKinds && k < 0) continue;
        out.add(cellOf(*o), Block{o, k});
    }
    out.seal();
    return out;
}

engine::GameObject* sceneBlocksOf(const engine::Scene& s) {
    return s.find(kSceneBlocksName);
}

bool inWorld(int column, int row) {
    return column >= SpawnerBlock::kFirstColumn && column <= SpawnerBlock::kLastColumn &&
           row >= kLowestRow && row <= kHighestRow;
}

// An integer within [lo, hi], whatever width the number was stored with.
bool readInt(const nlohmann::json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        // Compared while still unsigned: a value above the signed range, such as
        // 18446744073709551615, would otherwise become -1 in the cast. The test for a negative hi
        // keeps hi's own cast from turning into a huge limit.
        if (hi < 0 || u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<std::int64_t>(u);
        return out >= lo;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<std::int64_t>();
    return out >= lo && out <= hi;
}

// A number of seconds within [0, most].
bool readSeconds(const nlohmann::json& v, double most, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out) && out >= 0 && out <= most;
}

// A chest's slots as names and counts, trailing empty ones left out.
Slots slotsOf(const chest& c) {
    // An empty slot between filled ones stays as an empty pair, because the position in the list
    // is the slot number. Three stones in slot 0 and one wood in slot 2 give three entries, the
    // middle one empty.
    Slots out;
    for (std::size_t i = 0; i < chest::kSlots; ++i) {
        if (c.itemName[i].empty() || c.itemValue[i] < 1)
            out.emplace_back();
        else
            out.emplace_back(c.itemName[i], c.itemValue[i]);
    }
    while (!out.empty() && out.back().first.empty()) out.pop_back();
    return out;
}

// Brings a recorded list into the form slotsOf produces, so that captureCells can compare the two
// with a plain inequality and differences in how emptiness was written do not count as a change.
Slots trimmed(Slots s) {
    for (auto& slot : s)
        if (slot.first.empty() || slot.second < 1) slot = {};
    while (!s.empty() && s.back().first.empty()) s.pop_back();
    return s;
}

// A sign's line as the keyboard would let a player type it: valid UTF-8, no control
// characters, at most sign::kMaxCharacters characters.
std::string cleanLine(std::string_view raw) {
    const std::string valid = engine::utf8::sanitize(raw);
    std::string out;
    std::size_t count = 0;
    std::size_t i = 0;
    // Counts characters, not bytes, and copies the whole byte run of each one, so the cut at the
    // limit never splits a character. Control characters are dropped before the count and use up
    // none of it.
    while (i < valid.size() && count < static_cast<std::size_t>(sign::kMaxCharacters)) {
        const std::size_t from = i;
        const char32_t c = engine::utf8::next(valid, i);
        if (engine::utf8::isControl(c)) continue;
        out.append(valid, from, i - from);
        ++count;
    }
    return out;
}

std::string lineOf(const sign& s) {
    if (s.key) return s.key->text();  // still typing: what is typed so far stays on the sign
    // Once typing is over, the shown mesh takes precedence over the text field, which is used only
    // when there is no mesh.
    if (const engine::TextMesh* shown = s.shownText()) return shown->text;
    return s.text;
}

using BlocksByCell = std::map<Cell, std::vector<engine::GameObject*>>;

// The block at a cell that has component T.
template <typename T>
T* blockWith(const BlocksByCell& blocks, const Cell& cell) {
    // Looks through all blocks of the cell, not just the first, since a terrain block and one of
    // the scene's own can share it. Returns the first component found, or null.
    auto it = blocks.find(cell);
    if (it == blocks.end()) return nullptr;
    for (engine::GameObject* o : it->second)
        if (T* c = o->getComponent<T>()) return c;
    return nullptr;
}

}  // namespace

// Records name, mirroring and chest slots per cell, the same properties that captureCells compares
// with spawner.sceneCells().
SceneCells sceneCellsOf(const engine::Scene& scene) {
    SceneCells out;
    for (const auto& [cell, b] : blocksIn(sceneBlocksOf(scene), false)) {
        const engine::GameObject* o = b.o;
        SceneCell c{o->name, mirroredOf(*o), {}};
        if (const chest* ch = o->getComponent<chest>()) c.chestSlots = slotsOf(*ch);
        out.emplace(cell, std::move(c));
    }
    return out;
}

nlohmann::json captureCells(const display& d, const SpawnerBlock& spawner) {
    std::vector<Cell> removedCells;
    nlohmann::json placed = nlohmann::json::array();
    nlohmann::json signs = nlohmann::json::array();
    nlohmann::json chests = nlohmann::json::array();
    nlohmann::json crops = nlohmann::json::array();
    nlohmann::json saplings = nlohmann::json::array();
    const auto terrain = blocksIn(d.blocksFolder, true);
    const auto own = blocksIn(sceneBlocksOf(d.scene()), false);

    for (const auto& [cell, generatedKind] : spawner.generatedCells()) {
        const Block* b = terrain.find(cell);
        if (!b || b->kind != generatedKind) removedCells.push_back(cell);
    }
    for (const auto& [cell, built] : spawner.sceneCells()) {
        const Block* b = own.find(cell);
        if (!b || b->o->name != built.name || mirroredOf(*b->o) != built.mirrored)
            removedCells.push_back(cell);
    }
    for (const auto& [cell, b] : terrain) {
        auto g = spawner.generatedCells().find(cell);
        const int k = b.kind;
        const bool mirrored = mirroredOf(*b.o);
        if (g != spawner.generatedCells().end() && g->second == k && !mirrored) continue;
        placed.push_back({cell.first, cell.second, k, mirrored ? 1 : 0});
    }

    // What the blocks hold, wherever they stand. A block has the parts of its kind's template:
    // kinds whose template holds nothing are passed over without looking (most of the world).
    std::vector<bool> holds(d.blocks.size(), true);
    for (std::size_t k = 0; k < d.blocks.size(); ++k)
        if (const engine::GameObject* t = d.blocks[k])
            holds[k] = t->getComponent<sign>() || t->getComponent<chest>() ||
                       t->getComponent<carrot>() || t->getComponent<psenica>() ||
                       t->getComponent<tree>();
    auto contents = [&](const CellMap& blocks, bool sceneOwn) {
        for (const auto& [cell, b] : blocks) {
            const engine::GameObject* o = b.o;
            if (b.kind >= 0 && static_cast<std::size_t>(b.kind) < holds.size() &&
                !holds[static_cast<std::size_t>(b.kind)])
                continue;
            if (const sign* s = o->getComponent<sign>()) {
                const std::string line = cleanLine(lineOf(*s));
                if (!line.empty()) signs.push_back({cell.first, cell.second, line});
            }
            if (const chest* c = o->getComponent<chest>()) {
                Slots built;
                if (sceneOwn) {
                    auto b = spawner.sceneCells().find(cell);
                    if (b != spawner.sceneCells().end() && b->second.name == o->name)
                        built = trimmed(b->second.chestSlots);
                }
                const Slots now = slotsOf(*c);
                if (now != built) {
                    nlohmann::json slots = nlohmann::json::array();
                    for (const auto& [name, count] : now)
                        slots.push_back(name.empty() ? nlohmann::json()
                                                     : nlohmann::json::array({name, count}));
                    chests.push_back({cell.first, cell.second, slots});
                }
            }
            // A structured binding cannot be captured by every compiler the game is built with.
            const auto at = cell;
            auto crop = [&crops, at](bool ripe, double left) {
                if (ripe)
                    crops.push_back({at.first, at.second, kRipe});
                else if (left >= 0)
                    crops.push_back({at.first, at.second, left});
            };
            if (const carrot* k = o->getComponent<carrot>()) crop(k->grow, k->secondsLeft());
            if (const psenica* p = o->getComponent<psenica>()) crop(p->grow, p->secondsLeft());
            if (const tree* t = o->getComponent<tree>()) {
                const double left = t->secondsLeft();
                if (left >= 0) saplings.push_back({cell.first, cell.second, left, t->attempts});
            }
        }
    };
    contents(terrain, false);
    contents(own, true);

    std::sort(removedCells.begin(), removedCells.end());
    removedCells.erase(std::unique(removedCells.begin(), removedCells.end()), removedCells.end());
    nlohmann::json removed = nlohmann::json::array();
    for (const Cell& c : removedCells) removed.push_back({c.first, c.second});
    return {{"removed", removed}, {"placed", placed}, {"signs", signs},
            {"chests", chests},   {"crops", crops},   {"saplings", saplings}};
}

namespace {

// An entry that starts with its cell: [column, row, ...] of exactly size values.
bool readCell(const nlohmann::json& e, std::size_t size, Cell& out) {
    if (!e.is_array() || e.size() != size) return false;
    std::int64_t column = 0, row = 0;
    if (!readInt(e[0], SpawnerBlock::kFirstColumn, SpawnerBlock::kLastColumn, column) ||
        !readInt(e[1], kLowestRow, kHighestRow, row))
        return false;
    out = {static_cast<int>(column), static_cast<int>(row)};
    return inWorld(out.first, out.second);
}

// Brings the blocks of a freshly built world to a stored record, one list of it at a time, and
// counts what it cannot use.
class CellApplier {
  public:
    CellApplier(display& d, const nlohmann::json& cells) : d_(d), scene_(d.scene()), cells_(cells) {
        collect(d_.blocksFolder);
        collect(sceneBlocksOf(scene_));
    }

    using Step = bool (CellApplier::*)(const nlohmann::json&);

    // Each entry of a list, at most kMaxCellEntries of them; an entry the step cannot use counts
    // as skipped.
    void each(const char* key, Step step) {
        auto it = cells_.find(key);
        if (it == cells_.end()) return;
        if (!it->is_array()) {
            ++skipped_;
            return;
        }
        std::size_t n = 0;
        for (const auto& e : *it) {
            if (n++ >= kMaxCellEntries) {
                ++skipped_;
                return;
            }
            if (!(this->*step)(e)) ++skipped_;
        }
    }

    bool removed(const nlohmann::json& e) {
        Cell cell;
        if (!readCell(e, 2, cell)) return false;
        take(cell);
        return true;
    }

    bool placed(const nlohmann::json& e) {
        Cell cell;
        std::int64_t k64 = 0;
        if (!readCell(e, 4, cell) || !readInt(e[2], 0, kListSize - 1, k64) ||
            !e[3].is_number_integer())
            return false;
        const bool mirrored = e[3] != 0;
        const auto k = static_cast<std::size_t>(k64);
        // A kind the world can hold: one with a block template that is neither a weapon nor an
        // animal.
        if (k >= d_.blocks.size() || !d_.blocks[k] || kMaterials[k].tag == kTagWeapon ||
            isCreatureKind(static_cast<int>(k)))
            return false;
        take(cell);
        engine::GameObject& o =
            placeWorldBlock(scene_, *d_.blocks[k], cellCentre(cell.first, cell.second),
                            d_.blocksFolder, [&](engine::GameObject& b) {
                                if (mirrored) {
                                    engine::Vec2 s = b.localScale();
                                    b.setLocalScale({-s.x, s.y});
                                }
                            });
        if (static_cast<int>(k) == kind::surfaceGrass) o.name = kSurfaceName;
        now_[cell] = {&o};
        return true;
    }

    bool signLine(const nlohmann::json& e) {
        Cell cell;
        if (!readCell(e, 3, cell) || !e[2].is_string()) return false;
        sign* s = blockWith<sign>(now_, cell);
        if (!s) return false;
        const std::string line = cleanLine(e[2].get_ref<const std::string&>());
        s->text = line;
        if (engine::TextMesh* shown = s->shownText()) shown->text = line;
        return true;
    }

    bool chestSlots(const nlohmann::json& e) {
        Cell cell;
        if (!readCell(e, 3, cell) || !e[2].is_array()) return false;
        chest* c = blockWith<chest>(now_, cell);
        if (!c) return false;
        c->resetItems();
        // The chest holds what it was stored with: the new game's emptying of the first chest
        // does not apply to it.
        d_.createdChestStuff = true;
        const nlohmann::json& slots = e[2];
        if (slots.size() > chest::kSlots) ++skipped_;  // the slots past the last are left out
        std::size_t i = 0;
        for (const auto& slot : slots) {
            if (i >= chest::kSlots) break;
            const std::size_t at = i++;
            if (slot.is_null()) continue;
            std::int64_t count = 0;
            const Material* m = nullptr;
            if (slot.is_array() && slot.size() == 2 && slot[0].is_string())
                m = materialByName(slot[0].get_ref<const std::string&>());
            if (!m || !readInt(slot[1], 1, kMaxStoredSlotCount, count)) {
                ++skipped_;
                continue;
            }
            c->itemName[at] = std::string(m->name);
            c->itemValue[at] = static_cast<int>(count);
            c->itemIndex[at] = m->number;
        }
        return true;
    }

    bool crop(const nlohmann::json& e) {
        Cell cell;
        if (!readCell(e, 3, cell)) return false;
        carrot* k = blockWith<carrot>(now_, cell);
        psenica* p = k ? nullptr : blockWith<psenica>(now_, cell);
        if (!k && !p) return false;
        const bool ripe = e[2].is_string() && e[2].get_ref<const std::string&>() == kRipe;
        double left = 0;
        if (!ripe && !readSeconds(e[2], carrot::kMaxGrowSeconds, left)) return false;
        if (k) {
            if (ripe)
                k->restoreRipe();
            else
                k->restoreSecondsLeft(left);
        } else {
            if (ripe)
                p->restoreRipe();
            else
                p->restoreSecondsLeft(left);
        }
        return true;
    }

    bool sapling(const nlohmann::json& e) {
        Cell cell;
        double left = 0;
        std::int64_t attempts = 0;
        if (!readCell(e, 4, cell) || !readSeconds(e[2], tree::kMaxGrowSeconds, left) ||
            !readInt(e[3], 0, kMaxAttempts, attempts))
            return false;
        tree* t = blockWith<tree>(now_, cell);
        if (!t) return false;
        t->restoreWait(left, static_cast<int>(attempts));
        return true;
    }

    int skipped() const { return skipped_; }

  private:
    // Every block of a folder by cell, animals left out.
    void collect(const engine::GameObject* folder) {
        if (!folder) return;
        for (engine::GameObject* o : folder->children())
            if (o->live() && !isCreature(*o)) now_[cellOf(*o)].push_back(o);
    }

    // Removes what stands in a cell.
    void take(const Cell& cell) {
        auto it = now_.find(cell);
        if (it == now_.end()) return;
        for (engine::GameObject* o : it->second) scene_.destroy(*o);
        now_.erase(it);
    }

    display& d_;
    engine::Scene& scene_;
    const nlohmann::json& cells_;
    BlocksByCell now_;  // the terrain's and the scene's own blocks as the record leaves them
    int skipped_ = 0;
};

}  // namespace

int applyCells(display& d, const nlohmann::json& cells) {
    if (!cells.is_object()) return 1;
    CellApplier apply(d, cells);
    apply.each("removed", &CellApplier::removed);
    apply.each("placed", &CellApplier::placed);
    apply.each("signs", &CellApplier::signLine);
    apply.each("chests", &CellApplier::chestSlots);
    apply.each("crops", &CellApplier::crop);
    apply.each("saplings", &CellApplier::sapling);
    return apply.skipped();
}

}  // namespace game
