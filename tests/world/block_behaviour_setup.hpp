#pragma once
// The loaded game scene's block templates given the behaviours of saplings, water and lava, so
// that the tests of those behaviours stand on their own; and helpers to place and look at a tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/catalogue.hpp"
#include "control/touch_world.hpp"
#include "engine/audio.hpp"
#include "engine/physics.hpp"
#include "hub/display.hpp"
#include "world/lava.hpp"
#include "world/tree.hpp"
#include "world/water.hpp"

namespace behaviour_support {

// The template's component of this type, added when the scene has not given it one.
template <typename T>
T& ensure(engine::GameObject& t) {
    if (auto* c = t.getComponent<T>()) return *c;
    return t.addComponent<T>();
}

inline engine::GameObject& blockTemplate(game::display& d, int kind) {
    return *d.blocks[static_cast<std::size_t>(kind)];
}

// The ordinary sapling grows an ordinary tree, the desert sapling a desert tree.
inline void equipSaplings(game::display& d) {
    ensure<game::tree>(blockTemplate(d, game::kind::grana)).desertTree = false;
    ensure<game::tree>(blockTemplate(d, game::kind::granaDesert)).desertTree = true;
}

// Water with its own audio source, lava with its search. Water and lava already standing in the
// scene are taken away, so that only the test's own blocks pair up.
inline void equipLiquids(touch_support::TouchWorld& w) {
    ensure<engine::AudioSource>(blockTemplate(*w.d, game::kind::water));
    ensure<game::water>(blockTemplate(*w.d, game::kind::water));
    ensure<game::Lava>(blockTemplate(*w.d, game::kind::lava));
    for (int k : {game::kind::water, game::kind::lava})
        for (auto* o : w.named(touch_support::cloneOf(k))) w.h.scene().destroy(*o);
}

// A cell of a test, given as column and row offsets from an origin cell.
struct Offset {
    int column, row;
};

}  // namespace behaviour_support
