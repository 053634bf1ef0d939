/*
 * Runs the player's physics body in the real game scene and checks how it rests on, runs over,
 * jumps across and touches blocks. Most tests use the shared player scene: they place the
 * character with standAt, steer it, advance the harness by frames or seconds, and then read
 * position, velocity and the ground flag. Steering and block changes show their effect only once
 * frames have run. Blocks are 1.6 units wide and placed by their centres, so the side of a column
 * lies 0.8 from its centre.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/catalogue.hpp"
#include "engine/render.hpp"
#include "player/player_fixture.hpp"
#include "support/body_extent.hpp"

using player_testing::kHalfHeight;
using player_testing::kSurfaceTop;
using player_testing::PlayerScene;
using testing_support::Extent;

namespace {

Extent solidExtent(const engine::RigidBody& rb) {
    return testing_support::extentOf(rb, false);
}

}  // namespace

using CharacterBody = PlayerScene;

TEST(CharacterBodyRest, EveryCharacterSettlesOnTheTerrainWithoutJitter) {
    for (int chosen = 1; chosen <= 3; ++chosen) {
        testing_support::GameHarness h(11);
        // Set before the scene is loaded, so that the scene starts with this character.
        h.settings().setInt("globalSelected", chosen);
        h.load("Staza1");
        engine::GameObject* player = game::display::of(h.scene())->player;
        auto* s = player->getComponent<game::stick>();
        h.seconds(5.0);  // down from the start height, through the countdown
        // Start values beyond any real height, so the first frame sets both. Their difference over
        // 300 frames is the jitter.
        float low = 1e9f, high = -1e9f;
        for (int i = 0; i < 300; ++i) {
            h.frames(1);
            low = std::min(low, player->position().y);
            high = std::max(high, player->position().y);
            ASSERT_TRUE(s->colGround) << chosen << ", frame " << i;
        }
        EXPECT_LT(high - low, 1e-3f) << chosen;
        // The position is the body's centre, so half the height is taken off to reach the feet.
        EXPECT_NEAR(low - kHalfHeight, kSurfaceTop, 0.02f) << chosen << ": feet on the surface";
        EXPECT_FLOAT_EQ(player->position().x, 0.0f) << chosen;
    }
}

TEST_F(CharacterBody, SolidShapeFitsTheVisibleSprite) {
    const auto* sr = player->getComponent<engine::SpriteRenderer>();
    const engine::SpriteRegion* frame = h.engine().atlas().region(sr->sprite);
    ASSERT_NE(frame, nullptr);
    // A region without its own pixels per unit falls back to the engine's default.
    float ppu = frame->pixelsPerUnit > 0 ? frame->pixelsPerUnit : engine::kPixelsPerUnit;
    float spriteW = static_cast<float>(frame->w) / ppu * 0.55f;
    float spriteH = static_cast<float>(frame->h) / ppu * 0.55f;
    // Facing left makes the x scale negative. The solid shape must mirror with it and stay centred
    // on the character, or turning round would shift the body sideways.
    for (float facing : {1.0f, -1.0f}) {
        steer(facing, 0);
        h.frames(2);
        ASSERT_FLOAT_EQ(player->localScale().x, 0.55f * facing);
        engine::Vec3 p = player->position();
        Extent e = solidExtent(*rb);
        EXPECT_NEAR(e.top - e.bottom, spriteH, 0.03f) << facing;
        EXPECT_NEAR(e.bottom, p.y - spriteH / 2, 0.02f) << facing << ": feet at the sprite's feet";
        EXPECT_LT(e.right - e.left, spriteW * 0.7f) << facing << ": no wider than the figure";
        EXPECT_NEAR((e.left + e.right) / 2, p.x, 1e-3f) << facing;
    }
}

TEST_F(CharacterBody, RunsOverTheSeamsBetweenTerrainBlocks) {
    standAt(-12);
    float rest = player->position().y;
    steer(1, 0);
    h.seconds(0.3);  // up to speed
    float startX = player->position().x;
    // The round foot rolls over the block corners: it keeps its speed, and at worst a corner
    // lifts it by about one art pixel (0.055 units at this scale) for a moment.
    for (int i = 0; i < 90; ++i) {  // 1.5 s: over eight seams
        h.frames(1);
        float x = player->position().x;
        // Checked in every frame, because a short snag on a corner could be made up again by the
        // end of the run.
        ASSERT_GE(rb->velocity().x, 0.95f * game::stick::kSpeedCap) << "caught near x = " << x;
        ASSERT_NEAR(player->position().y, rest, 0.07f) << "bumped near x = " << x;
        ASSERT_TRUE(s->colGround) << "lost the ground near x = " << x;
    }
    EXPECT_GT(player->position().x - startX, 1.5f * game::stick::kSpeedCap);
}

TEST_F(CharacterBody, ARunningJumpClearsAOneBlockStep) {
    // A patch one block high on the surface, columns -3 to -1, with open ground west of it.
    auto* d = game::display::of(h.scene());
    for (int column = -3; column <= -1; ++column)
        h.scene()
            .instantiate(*d->blocks[game::kind::stone], {column * 1.6f, 3 * 1.6f, 0},
                         d->blocksFolder)
            .setActive(true);
    // The east side of column -1: -1.6 + 0.8 = -0.8.
    const float wallX = -1 * 1.6f + 0.8f;
    // The first pass does not jump and must be stopped, which proves that the patch really blocks
    // the way before the second pass clears it.
    for (bool jump : {false, true}) {
        standAt(3);
        steer(-1, 0);
        bool jumped = false;
        for (int i = 0; i < 120; ++i) {
            h.frames(1);
            // Jumps once, on coming within 2.2 units of the side, here at x below 1.4.
            if (jump && !jumped && player->position().x < wallX + 2.2f) {
                ASSERT_TRUE(s->colGround);
                s->Jump();
                jumped = true;
            }
        }
        if (jump) {
            // Three blocks further west, -0.8 - 4.8 = -5.6, is the far side of the patch.
            EXPECT_LT(player->position().x, wallX - 3 * 1.6f) << "over the patch";
        } else {
            EXPECT_NEAR(player->position().x, wallX + player_testing::kHalfWidth, 0.05f)
                << "stopped by its side";
        }
        steer(0, 0);
        h.frames(2);
    }
}

TEST_F(CharacterBody, AWallBesideTheCharacterIsNoGround) {
    const float wallX = -9 * 1.6f + 0.8f;
    // Puts the character in the air with a gap of 0.005 to the wall, so that it falls close
    // alongside it.
    player->setPosition(engine::Vec3{wallX + player_testing::kHalfWidth + 0.005f, 6.5f, 0});
    rb->setVelocity({0, 0});
    // Cleared by hand, so a value left from standing earlier cannot fail the check.
    s->colGround = false;
    for (int i = 0; i < 20; ++i) {
        h.frames(1);
        ASSERT_FALSE(s->colGround) << i;
    }
}

TEST_F(CharacterBody, APlacedTriggerBlockDoesNotPushTheCharacter) {
    standAt(0);
    engine::Vec3 before = player->position();
    // A block put into the cell the character stands in, switched to a trigger as placing does.
    auto& block =
        h.scene().instantiate(*d->blocks[game::kind::wood], {0, 4.8f, 0}, d->blocksFolder);
    // Every collider becomes a trigger before the block is activated. A solid one overlapping the
    // character would push it out of the cell.
    for (auto* c : block.getComponents<engine::Collider>()) c->setTrigger(true);
    block.setActive(true);
    h.seconds(1.0);
    EXPECT_NEAR(player->position().x, before.x, 1e-4f);
    EXPECT_NEAR(player->position().y, before.y, 1e-3f);
    EXPECT_TRUE(s->colGround);
}

TEST_F(CharacterBody, LeavingTheGroundClearsTheGroundSense) {
    standAt(0);
    ASSERT_TRUE(s->colGround);
    steer(0, 1);
    h.seconds(0.4);
    EXPECT_FALSE(s->colGround);
    engine::Vec2 flying = rb->velocity();
    s->Jump();
    // No frame runs between the two readings, so an exact comparison is right: any difference
    // comes from Jump() itself.
    EXPECT_EQ(rb->velocity().y, flying.y) << "no jump in the air";
    steer(0, -1);
    h.seconds(1.5);
    EXPECT_TRUE(s->colGround) << "back down on the terrain";
    EXPECT_NEAR(player->position().y - kHalfHeight, kSurfaceTop, 0.03f);
}
