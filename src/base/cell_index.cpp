/*
 * Keeps a linked list of blocks for each grid cell and tells watchers when such a list changes. A
 * CellBlock works out which cell centres its box colliders cover, links one of its own entries
 * into each of those lists and then reports the cells; on moving it unlinks, enters afresh and
 * reports the cells it has left. The lists are chained through entries that live inside the
 * blocks, so a block must be unlinked before it is destroyed or its entries are replaced.
 */
#include "base/cell_index.hpp"

#include <algorithm>
#include <cmath>

#include "base/grid.hpp"
#include "engine/physics.hpp"
#include "engine/scene.hpp"

namespace game {

// ---- CellIndex ----

CellIndex& CellIndex::of(engine::Scene& scene) {
    return scene.local<CellIndex>();
}

// Walks the whole list, so empty() is the cheaper question when the number does not matter.
std::size_t CellIndex::Blocks::size() const {
    std::size_t n = 0;
    for (const Entry* e = first_; e; e = e->next) ++n;
    return n;
}

CellIndex::Entry* const* CellIndex::slot(int column, int row) const {
    // Shifts the table's corner, column -48 and row -32, to 0, 0. Cell (0, 0) gives c = 48 and r =
    // 32, so its place is 32 * 96 + 48 = 3120.
    const int c = column - kFirstColumn, r = row - kLowestRow;
    if (c >= 0 && c < kColumns && r >= 0 && r < kRows) {
        if (table_.empty()) return nullptr;
        return &table_[static_cast<std::size_t>(r * kColumns + c)];
    }
    // Column in the upper half, row in the lower, the same key the other slot() builds. The row
    // passes through uint32_t because widening a negative int directly would set the upper 32 bits
    // and wipe out the column.
    auto it = far_.find((static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
                        static_cast<std::uint32_t>(row));
    return it == far_.end() ? nullptr : &it->second;
}

// Returns the address of the list's head pointer, so that add and remove can relink through it.
// With make set the result is never null: the table is allocated whole on first use, and the map
// gains an empty list.
CellIndex::Entry** CellIndex::slot(int column, int row, bool make) {
    const int c = column - kFirstColumn, r = row - kLowestRow;
    if (c >= 0 && c < kColumns && r >= 0 && r < kRows) {
        if (table_.empty()) {
            if (!make) return nullptr;
            table_.assign(static_cast<std::size_t>(kColumns * kRows), nullptr);
        }
        return &table_[static_cast<std::size_t>(r * kColumns + c)];
    }
    const std::uint64_t key =
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
        static_cast<std::uint32_t>(row);
    if (make) return &far_[key];
    auto it = far_.find(key);
    return it == far_.end() ? nullptr : &it->second;
}

void CellIndex::add(Entry& e, Cell c) {
    Entry** s = slot(c.column, c.row, true);
    e.next = nullptr;
    e.cell = c;
    while (*s) s = &(*s)->next;  // at the end: the order blocks entered
    *s = &e;
    ++entries_;
}

void CellIndex::remove(Entry& e, Cell c) {
    Entry** s = slot(c.column, c.row, false);
    if (!s) return;
    // s is the link that leads to the entry, be it the head or another entry's next, so both are
    // unlinked alike. e.cell is left as it was, since leave() reads it afterwards.
    for (; *s; s = &(*s)->next)
        if (*s == &e) {
            *s = e.next;
            e.next = nullptr;
            --entries_;
            return;
        }
}

void CellIndex::watch(CellWatcher& w) {
    if (std::find(watchers_.begin(), watchers_.end(), &w) == watchers_.end())
        watchers_.push_back(&w);
}

void CellIndex::unwatch(CellWatcher& w) {
    auto it = std::find(watchers_.begin(), watchers_.end(), &w);
    if (it == watchers_.end()) return;
    // While watchers are being told, the list keeps its length: the place is cleared.
    if (telling_)
        *it = nullptr;
    else
        watchers_.erase(it);
}

void CellIndex::changed(Cell c) {
    ++changes_;
    ++telling_;
    // Counts by index because a watcher may call watch() from here, and the growing vector would
    // invalidate iterators. The size is read again each round, so such a newcomer hears of this
    // change too.
    for (std::size_t i = 0; i < watchers_.size(); ++i)
        if (CellWatcher* w = watchers_[i]) w->cellChanged(c.column, c.row);
    // Only the outermost call closes the gaps; doing it in a nested one would shift watchers under
    // the outer loop and make it skip some.
    if (--telling_ == 0) std::erase(watchers_, nullptr);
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
    CellIndex* index = index_;
    if (!index) return;  // not in the world: it enters when it becomes live
    // The cells it left are told once it stands where it stands now; the cells it is in now are
    // told on entering (its collider may have changed there).
    constexpr int kKept = 8;
    std::array<CellIndex::Cell, kKept> before{};
    std::vector<CellIndex::Cell> beforeMore;
    const int n = count_;
    for (int i = 0; i < n; ++i) {
        CellIndex::Entry& e = entry(i);
        if (i < kKept)
            before[static_cast<std::size_t>(i)] = e.cell;
        else
            beforeMore.push_back(e.cell);
        index->remove(e, e.cell);
    }
    count_ = 0;
    // enter() returns at once while index_ is set, so it is cleared first. If the object is no
    // longer live, enter() leaves count_ at 0 and each former cell is reported below.
    index_ = nullptr;
    enter();
    for (int i = 0; i < n; ++i) {
        const CellIndex::Cell c = i < kKept ? before[static_cast<std::size_t>(i)]
                                            : beforeMore[static_cast<std::size_t>(i - kKept)];
        bool still = false;
        // A block going from (3, 0) to (4, 0) has (4, 0) told by enter() and (3, 0) told here. One
        // that stays in (3, 0) is told once, by enter().
        for (int j = 0; j < count_ && !still; ++j) still = entry(j).cell == c;
        if (!still) index->changed(c);
    }
}

bool CellBlock::solid() const {
    for (const auto& c : gameObject().components())
        if (c->role() == engine::Component::Role::Collider) {
            const auto* col = static_cast<const engine::Collider*>(c.get());
            if (col->enabled() && !col->isTrigger()) return true;
        }
    return false;
}

void CellBlock::enter() {
    if (index_) return;
    engine::GameObject& o = gameObject();
    if (!o.live()) return;
    CellIndex& index = CellIndex::of(scene());
    const engine::Vec3 p = o.position();
    const engine::Vec2 s = o.lossyScale();
    // The cells whose centres lie inside a box, edges included, as a point query finds them.
    constexpr int kNear = 8;
    std::array<CellIndex::Cell, kNear> near{};
    std::vector<CellIndex::Cell> more;
    int n = 0;
    auto has = [&](CellIndex::Cell c) {
        for (int i = 0; i < n; ++i)
            if ((i < kNear ? near[static_cast<std::size_t>(i)]
                           : more[static_cast<std::size_t>(i - kNear)]) == c)
                return true;
        return false;
    };
    for (const auto& comp : o.components()) {
        if (comp->typeKey() != engine::componentKey<engine::BoxCollider>()) continue;
        const auto& box = static_cast<const engine::BoxCollider&>(*comp);
        if (!box.enabled()) continue;
        const float cx = p.x + box.offset().x * s.x, cy = p.y + box.offset().y * s.y;
        // A negative scale mirrors the box; without abs the low edge would lie above the high one
        // and no cell would be found.
        const float hx = std::abs(box.size.x * s.x) * 0.5f, hy = std::abs(box.size.y * s.y) * 0.5f;
        const int c0 = cellIndex(cx - hx), c1 = cellIndex(cx + hx);
        const int r0 = cellIndex(cy - hy), r1 = cellIndex(cy + hy);
        // The range can include cells the box merely touches, hence the test on centres. A box 2
        // wide at x = 1.6 spans 0.6 to 2.6 and gives columns 0 to 2, but of their centres 0, 1.6
        // and 3.2 just 1.6 lies inside.
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r) {
                const engine::Vec2 centre = cellCentre(c, r);
                if (centre.x < cx - hx || centre.x > cx + hx || centre.y < cy - hy ||
                    centre.y > cy + hy || has({c, r}))
                    continue;
                if (n < kNear)
                    near[static_cast<std::size_t>(n)] = {c, r};
                else
                    more.push_back({c, r});
                ++n;
            }
    }
    // Replacing the array frees the old entries, which is possible because none of them is linked
    // while index_ is null.
    if (n > kInline)
        extra_ = std::make_unique<CellIndex::Entry[]>(static_cast<std::size_t>(n - kInline));
    index_ = &index;
    count_ = n;
    for (int i = 0; i < n; ++i) {
        CellIndex::Entry& e = entry(i);
        e.block = this;
        index.add(e, i < kNear ? near[static_cast<std::size_t>(i)]
                               : more[static_cast<std::size_t>(i - kNear)]);
    }
    // Told in a second pass, so that a watcher hearing of a bed's first cell already finds the bed
    // in its second.
    for (int i = 0; i < n; ++i) index.changed(entry(i).cell);
}

void CellBlock::leave() {
    CellIndex* index = index_;
    if (!index) return;
    const int n = count_;
    for (int i = 0; i < n; ++i) index->remove(entry(i), entry(i).cell);
    index_ = nullptr;
    count_ = 0;
    // The entries still hold their cells after unlinking, so n, saved before count_ was cleared,
    // is enough to go through them.
    for (int i = 0; i < n; ++i) index->changed(entry(i).cell);
}

}  // namespace game
