/*
 * Tells whether the cell at a shadow block's position holds a block with the object name that
 * start() saved from the shadow itself; col keeps the latest answer.
 */
#include "world/block_senka_checker.hpp"

#include "base/cell_index.hpp"
#include "base/grid.hpp"
#include "engine/scene.hpp"

namespace game {

void BlockSenkaChecker::start() {
    nameCheck = gameObject().name;
    col = false;
}

bool BlockSenkaChecker::ReturnCol() {
    const engine::Vec3 p = gameObject().position();
    for (const CellBlock* b : CellIndex::of(scene()).at(cellIndex(p.x), cellIndex(p.y)))
        if (b->gameObject().name == nameCheck) {
            col = true;
            return true;
        }
    col = false;
    return false;
}

void BlockSenkaChecker::fields(engine::Fields& f) const {
    f("col", col);
    f("nameCheck", nameCheck);
}

}  // namespace game
