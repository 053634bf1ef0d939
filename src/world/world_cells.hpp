#pragma once
// The world's blocks as changes against the terrain its seed makes and the blocks the scene
// builds itself: which of those cells are gone or hold something else, what stands where they
// put nothing, and what the blocks hold (a sign's line, a chest's slots, how long a crop or a
// sapling still has to wait). That is what a stored game keeps of its blocks, so the file stays
// small however big the world. Animals are not blocks: they are kept elsewhere.
#include <nlohmann/json.hpp>
#include <string>

#include "world/spawner_block.hpp"

namespace engine {
class Scene;
}

namespace game {

class display;

// {"removed":  [[column, row], ...],
//  "placed":   [[column, row, kind, mirrored], ...],
//  "signs":    [[column, row, line], ...],
//  "chests":   [[column, row, [[name, count] or null per slot, ...]], ...],
//  "crops":    [[column, row, "ripe" or seconds left], ...],
//  "saplings": [[column, row, seconds left, attempts], ...]}
// A chest is listed when it holds something other than what it was built with (the scene's
// stock, or nothing); its slots past the listed ones are empty.
nlohmann::json captureCells(const display& d, const SpawnerBlock& spawner);

// Brings a world whose terrain was just built from its seed to the captured state, right after
// the blocks are built and before they start: restored crops and saplings keep the wait they are
// given instead of drawing one. Entries that name no placeable kind, lie outside the world, name
// a cell without the right block or are not well formed are skipped (counted in the returned
// number), never a crash; at most kMaxCellEntries of each list are read.
int applyCells(display& d, const nlohmann::json& cells);

// The scene's own blocks under "sceneBlocks" as they stand now, animals left out.
SceneCells sceneCellsOf(const engine::Scene& scene);

inline constexpr std::size_t kMaxCellEntries = 20000;
// The most of one slot a chest keeps from a stored game.
inline constexpr int kMaxStoredSlotCount = 9999;

}  // namespace game
