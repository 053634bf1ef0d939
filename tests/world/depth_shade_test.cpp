// The underground darkens with depth: full light down to the soil's last row (row -1), a fortieth
// less for every row below it, never darker than half.
#include <gtest/gtest.h>

#include "base/grid.hpp"
#include "base/world_block.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"

TEST(DepthShade, DarkensRowByRowBelowTheSoil) {
    struct Case {
        int row;
        float shade;
    };
    for (Case c : {Case{5, 1.0f}, Case{2, 1.0f}, Case{-1, 1.0f}, Case{-2, 0.975f}, Case{-11, 0.75f},
                   Case{-21, 0.5f}, Case{-22, 0.5f}, Case{-60, 0.5f}})
        EXPECT_NEAR(game::depthShade(game::cellCentre(c.row)), c.shade, 1e-5f) << c.row;
}

TEST(DepthShade, TheGeneratedWorldIsDarkerDeepDown) {
    testing_support::GameHarness h(7);
    h.load("Staza1");
    h.frames(2);
    auto* d = game::display::of(h.scene());
    float surface = 0, deep = 1;
    for (auto* o : d->blocksFolder->children()) {
        auto* sr = o->getComponent<engine::SpriteRenderer>();
        if (!sr || o->tag != "block") continue;
        float y = o->position().y;
        if (y > game::cellCentre(1)) surface = std::max(surface, sr->color.r);
        if (y < game::cellCentre(-17)) deep = std::min(deep, sr->color.r);
    }
    EXPECT_FLOAT_EQ(surface, 1.0f);
    EXPECT_LE(deep, 0.6f);  // row -18 and below: at most 1 - 17/40
}
