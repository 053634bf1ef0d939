#pragma once
// The game's record of its blocks by grid cell: which blocks stand in each cell, as the physics
// would find them with a point query at the cell's centre. The blocks keep it themselves: every
// block template carries a CellBlock, which enters the record when its block becomes live and
// leaves it when the block goes inactive or is removed, so the record cannot fall behind the
// world. Game logic reads it instead of asking the physics tree, and hears of every change of a
// cell as it happens.
#include <cstdint>
#include <span>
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
    };
    // The scene's record, made when first asked for.
    static CellIndex& of(engine::Scene& scene);

    // The live blocks whose enabled colliders cover the centre of the cell, in the order they
    // entered it.
    std::span<CellBlock* const> at(int column, int row) const;
    bool empty(int column, int row) const { return at(column, row).empty(); }
    std::size_t blockCount() const { return blocks_; }

    // A watcher listens from watch() until unwatch(); it is told after the record has changed.
    void watch(CellWatcher& w);
    void unwatch(CellWatcher& w);

  private:
    friend class CellBlock;
    static std::uint64_t key(int column, int row) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
               static_cast<std::uint32_t>(row);
    }
    void add(CellBlock& b, Cell c);
    void remove(CellBlock& b, Cell c);
    void changed(Cell c);

    std::unordered_map<std::uint64_t, std::vector<CellBlock*>> cells_;
    std::vector<CellWatcher*> watchers_;
    std::size_t blocks_ = 0;
};

// On every block: keeps its block's cells in the scene's CellIndex. The cells are those whose
// centres its enabled box colliders cover (a bed covers two), worked out again whenever the block
// moves or is scaled. Code that switches a block's collider on or off, or makes it a trigger,
// calls refresh() so that the record and its watchers follow.
class CellBlock : public engine::Behaviour<CellBlock> {
  public:
    static constexpr std::string_view kTypeName = "CellBlock";

    void onEnable() override;
    void onDisable() override;
    void onMoved() override;
    void refresh();

    // A solid block: one of its enabled colliders is no trigger.
    bool solid() const;
    // The cells it stands in now (none while it is not in the record).
    const std::vector<CellIndex::Cell>& cells() const { return cells_; }

  private:
    void enter();
    void leave();
    std::vector<CellIndex::Cell> cells_;
    CellIndex* index_ = nullptr;
};

}  // namespace game
