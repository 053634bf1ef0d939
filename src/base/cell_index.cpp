#include "base/cell_index.hpp"

#include <algorithm>
#include <cmath>

#include "base/grid.hpp"
#include "engine/physics.hpp"
#include "engine/scene.hpp"

namespace game {

CellIndex& CellIndex::of(engine::Scene& scene) {
    return scene.local<CellIndex>();
}

std::span<CellBlock* const> CellIndex::at(int column, int row) const {
    auto it = cells_.find(key(column, row));
    if (it == cells_.end()) return {};
    return {it->second.data(), it->second.size()};
}

void CellIndex::watch(CellWatcher& w) {
    if (std::find(watchers_.begin(), watchers_.end(), &w) == watchers_.end())
        watchers_.push_back(&w);
}

void CellIndex::unwatch(CellWatcher& w) {
    std::erase(watchers_, &w);
}

void CellIndex::add(CellBlock& b, Cell c) {
    cells_[key(c.column, c.row)].push_back(&b);
    ++blocks_;
}

void CellIndex::remove(CellBlock& b, Cell c) {
    auto it = cells_.find(key(c.column, c.row));
    if (it == cells_.end()) return;
    auto& list = it->second;
    auto at = std::find(list.begin(), list.end(), &b);
    if (at == list.end()) return;
    list.erase(at);
    --blocks_;
    if (list.empty()) cells_.erase(it);
}

void CellIndex::changed(Cell c) {
    // A watcher may stop watching while it is told: walk a copy.
    if (watchers_.empty()) return;
    const std::vector<CellWatcher*> now = watchers_;
    for (CellWatcher* w : now)
        if (std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end())
            w->cellChanged(c.column, c.row);
}

// ---- CellBlock ----

void CellBlock::onEnable() {
    enter();
}

void CellBlock::onDisable() {
    leave();
}

void CellBlock::onMoved() {
    refresh();
}

void CellBlock::refresh() {
    if (!index_) return;  // not in the world: it enters when it becomes live
    std::vector<CellIndex::Cell> before = cells_;
    CellIndex* index = index_;
    for (const auto& c : cells_) index->remove(*this, c);
    cells_.clear();
    index_ = nullptr;
    enter();
    // Cells it left and cells it still stands in (its collider may have changed) are told once.
    for (const auto& c : before)
        if (std::none_of(cells_.begin(), cells_.end(), [&](const CellIndex::Cell& n) {
                return n.column == c.column && n.row == c.row;
            }))
            index->changed(c);
}

bool CellBlock::solid() const {
    for (const auto* col : gameObject().getComponents<engine::Collider>())
        if (col->enabled() && !col->isTrigger()) return true;
    return false;
}

void CellBlock::enter() {
    if (index_) return;
    engine::GameObject& o = gameObject();
    if (!o.live()) return;
    CellIndex& index = CellIndex::of(scene());
    index_ = &index;
    const engine::Vec3 p = o.position();
    const engine::Vec2 s = o.lossyScale();
    // The cells whose centres lie inside the box, edges included, as a point query finds them.
    for (const auto* box : o.getComponents<engine::BoxCollider>()) {
        if (!box->enabled()) continue;
        const float cx = p.x + box->offset().x * s.x, cy = p.y + box->offset().y * s.y;
        const float hx = std::abs(box->size.x * s.x) * 0.5f,
                    hy = std::abs(box->size.y * s.y) * 0.5f;
        const int c0 = cellIndex(cx - hx), c1 = cellIndex(cx + hx);
        const int r0 = cellIndex(cy - hy), r1 = cellIndex(cy + hy);
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r) {
                const engine::Vec2 centre = cellCentre(c, r);
                if (centre.x < cx - hx || centre.x > cx + hx || centre.y < cy - hy ||
                    centre.y > cy + hy)
                    continue;
                if (std::any_of(cells_.begin(), cells_.end(), [&](const CellIndex::Cell& n) {
                        return n.column == c && n.row == r;
                    }))
                    continue;
                cells_.push_back({c, r});
            }
    }
    for (const auto& c : cells_) index.add(*this, c);
    for (const auto& c : cells_) index.changed(c);
}

void CellBlock::leave() {
    CellIndex* index = index_;
    if (!index) return;
    std::vector<CellIndex::Cell> gone;
    gone.swap(cells_);
    for (const auto& c : gone) index->remove(*this, c);
    index_ = nullptr;
    for (const auto& c : gone) index->changed(c);
}

}  // namespace game
