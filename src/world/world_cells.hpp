#pragma once
// The world's blocks as changes against the terrain its seed makes: which generated cells are
// gone or hold something else, and what stands where the terrain put nothing. That is what a
// stored game keeps of its blocks, so the file stays small however big the world.
#include <nlohmann/json.hpp>
#include <string>

namespace game {

class display;
class SpawnerBlock;

// {"removed": [[column, row], ...], "placed": [[column, row, kind, mirrored], ...]}.
nlohmann::json captureCells(const display& d, const SpawnerBlock& spawner);

// Brings a world whose terrain was just built from its seed to the captured state. Entries that
// name no placeable kind, lie outside the world or are not well formed are skipped (counted in
// the returned number), never a crash; at most kMaxCellEntries of each list are read.
int applyCells(display& d, SpawnerBlock& spawner, const nlohmann::json& cells);

inline constexpr std::size_t kMaxCellEntries = 20000;

}  // namespace game
