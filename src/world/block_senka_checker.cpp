/*
 * Checks whether an object of the expected name lies over a shadow block's centre. The name is
 * taken from the shadow block itself at start, so start must run before ReturnCol can give a
 * useful answer; col keeps the latest result.
 */
#include "world/block_senka_checker.hpp"

#include "engine/scene.hpp"

namespace game {

void BlockSenkaChecker::start() {
    nameCheck = gameObject().name;
    col = false;
}

bool BlockSenkaChecker::ReturnCol() {
    engine::Vec3 p = gameObject().position();
    for (const auto& hit : scene().physics().overlapPointAll({p.x, p.y})) {
        if (!hit.object || hit.object->destroyed()) continue;
        if (hit.object->name == nameCheck) {
            col = true;
            return true;
        }
    }
    col = false;
    return false;
}

void BlockSenkaChecker::fields(engine::Fields& f) const {
    f("col", col);
    f("nameCheck", nameCheck);
}

}  // namespace game
