#pragma once
// The first seed whose game draws a given blueprint, found by starting games.
#include <gtest/gtest.h>

#include <map>

#include "support/game_harness.hpp"
#include "world/spawner_block.hpp"

namespace testing_support {

inline unsigned seedForHouse(int house) {
    static std::map<int, unsigned> found;
    if (auto it = found.find(house); it != found.end()) return it->second;
    for (unsigned seed = 1; seed < 400; ++seed) {
        GameHarness h(seed);
        h.load("Staza1");
        auto* spawner = h.component<game::SpawnerBlock>("SpawnerBlock");
        if (spawner && spawner->houseNumber == house) return found[house] = seed;
    }
    ADD_FAILURE() << "no seed draws house " << house;
    return 1;
}

}  // namespace testing_support
