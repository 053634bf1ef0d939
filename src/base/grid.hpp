#pragma once
// The world grid: square cells of 1.6 units, cell (column, row) centred at (column, row) x 1.6.
#include "engine/services.hpp"
#include "engine/types.hpp"

namespace game {

inline constexpr float kCell = 1.6f;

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
