#pragma once
// The thirteen houses a game can ask the player to build, as shadow-block cells in world grid
// coordinates (a cell's centre is column * 1.6, row * 1.6).
#include <array>
#include <string_view>
#include <vector>

namespace game {

struct BlueprintCell {
    int column;  // -7..7
    int row;     // 3..12; row 3 sits directly on the surface row
    int kind;    // block kind number (game::kind)
};

struct Blueprint {
    std::string_view name;  // "house1".."house13"
    // In the order the builder places them: column by column from left to right, each column
    // from its lowest row up.
    std::vector<BlueprintCell> cells;
};

// Index 0 is house 1. Built on first use and kept for the life of the program.
const std::array<Blueprint, 13>& blueprints();

}  // namespace game
