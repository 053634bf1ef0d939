#pragma once
// The world grid: square cells of 1.6 units, cell (column, row) centred at (column, row) x 1.6.
#include <algorithm>
#include <cmath>

#include "engine/services.hpp"
#include "engine/types.hpp"

namespace game {

inline constexpr float kCell = 1.6f;

// Cell indices stay within this either way: far beyond the world's rows and columns, yet with
// room for an index's neighbours and sums, and every index in it is exactly a float.
inline constexpr int kCellIndexLimit = 1 << 24;

// The index, along one axis, of the cell a world coordinate falls in (halves to even, as the
// game rounds). A coordinate no world holds (huge, infinite, NaN) still gives an int: clamped
// to the limit, NaN to 0; a plain cast of such a float would be undefined.
inline int cellIndex(float coordinate) {
    const float index = engine::roundHalfEven(coordinate / kCell);
    if (std::isnan(index)) return 0;
    constexpr auto limit = static_cast<float>(kCellIndexLimit);
    return static_cast<int>(std::clamp(index, -limit, limit));
}

// The centre of a cell along one axis.
inline constexpr float cellCentre(int index) {
    return static_cast<float>(index) * kCell;
}
inline engine::Vec2 cellCentre(int column, int row) {
    return {cellCentre(column), cellCentre(row)};
}
// The centre of the cell a world point falls in (halves to even, as the game rounds).
inline engine::Vec2 snapToCell(engine::Vec2 p) {
    return {engine::roundHalfEven(p.x / kCell) * kCell, engine::roundHalfEven(p.y / kCell) * kCell};
}

}  // namespace game
