#pragma once
// The game's record of its blocks by grid cell: which blocks stand in each cell, as the physics
// would find them with a point query at the cell's centre. The blocks keep it themselves: every
// block template carries a CellBlock, which enters the record when its block becomes live and
// leaves it when the block goes inactive or is removed, so the record cannot fall behind the
// world. Game logic reads it instead of asking the physics tree, and hears of every change of a
// cell as it happens.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/game_object.hpp"

namespace engine {
class Scene;
}

namespace game {

class CellBlock;

// Told of every cell whose blocks change: a block came, went, moved, or its collider changed.
class CellWatcher {
  public:
    virtual void cellChanged(int column, int row) = 0;

  protected:
    ~CellWatcher() = default;
};

class CellIndex {
  public:
    struct Cell {
        int column, row;
        bool operator==(const Cell&) const = default;
    };
    // One block's place in one cell's list.
    struct Entry {
        CellBlock* block = nullptr;
        Entry* next = nullptr;
        Cell cell{};
    };
    // The blocks of one cell, walked in the order they entered it.
    class Blocks {
      public:
        class iterator {
          public:
            explicit iterator(const Entry* e) : e_(e) {}
            CellBlock* operator*() const { return e_->block; }
            iterator& operator++() {
                e_ = e_->next;
                return *this;
            }
            bool operator==(const iterator&) const = default;

          private:
            const Entry* e_;
        };
        explicit Blocks(const Entry* first) : first_(first) {}
        iterator begin() const { return iterator(first_); }
        iterator end() const { return iterator(nullptr); }
        bool empty() const { return first_ == nullptr; }
        std::size_t size() const;

      private:
        const Entry* first_;
    };

    // The scene's record, made when first asked for.
    static CellIndex& of(engine::Scene& scene);

    // The live blocks whose enabled colliders cover the centre of the cell.
    Blocks at(int column, int row) const { return Blocks(head(column, row)); }
    bool empty(int column, int row) const { return head(column, row) == nullptr; }
    std::size_t blockCount() const { return entries_; }
    // How many cell changes the record has seen: unchanged, every cell holds what it held.
    std::uint64_t changes() const { return changes_; }

    // A watcher listens from watch() until unwatch(); it is told after the record has changed.
    void watch(CellWatcher& w);
    void unwatch(CellWatcher& w);

  private:
    friend class CellBlock;
    // The world and well around it are kept in one flat table; cells beyond it in a map.
    static constexpr int kColumns = 96, kRows = 64;
    static constexpr int kFirstColumn = -kColumns / 2, kLowestRow = -kRows / 2;
    Entry* const* slot(int column, int row) const;
    Entry** slot(int column, int row, bool make);
    Entry* head(int column, int row) const {
        Entry* const* s = slot(column, row);
        return s ? *s : nullptr;
    }
    void add(Entry& e, Cell c);
    void remove(Entry& e, Cell c);
    void changed(Cell c);

    std::vector<Entry*> table_;
    std::unordered_map<std::uint64_t, Entry*> far_;
    std::vector<CellWatcher*> watchers_;
    int telling_ = 0;  // nested changed() calls: watchers leaving meanwhile are cleared after
    std::size_t entries_ = 0;
    std::uint64_t changes_ = 0;
};

// On every block: keeps its block's cells in the scene's CellIndex. The cells are those whose
// centres its enabled box colliders cover (a bed covers two), worked out again whenever the block
// moves or is scaled. Code that switches a block's collider on or off, or makes it a trigger,
// calls refresh() so that the record and its watchers follow.
class CellBlock : public engine::Behaviour<CellBlock> {
  public:
    static constexpr std::string_view kTypeName = "CellBlock";
    CellBlock() = default;
    // A copy starts outside the record.
    CellBlock(const CellBlock& o) : Behaviour(o) {}

    void onEnable() override;
    void onDisable() override;
    void onMoved() override;
    void refresh();

    // A solid block: one of its enabled colliders is no trigger.
    bool solid() const;
    // The cells it stands in now (none while it is not in the record).
    int cellCount() const { return count_; }
    CellIndex::Cell cell(int i) const { return const_cast<CellBlock*>(this)->entry(i).cell; }

  private:
    static constexpr int kInline = 2;  // cells kept without an allocation (a bed has two)
    void enter();
    void leave();
    CellIndex::Entry& entry(int i) {
        return i < kInline ? inline_[static_cast<std::size_t>(i)]
                           : extra_[static_cast<std::size_t>(i - kInline)];
    }

    CellIndex* index_ = nullptr;
    int count_ = 0;
    std::array<CellIndex::Entry, kInline> inline_{};
    std::unique_ptr<CellIndex::Entry[]> extra_;
};

}  // namespace game
