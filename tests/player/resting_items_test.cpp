// Dropped items that came to rest leave the physics solver; in the real game they are still
// picked up by walking into them, and fall when the block under them is broken.
#include <gtest/gtest.h>

#include "base/catalogue.hpp"
#include "player/player_fixture.hpp"

namespace player_testing {
namespace {

class RestingItems : public PlayerScene {
  protected:
    // A wood item dropped on the terrain at x, left to land and lie still.
    engine::GameObject& restingItem(float x) {
        auto& item = h.scene().instantiate(*d->items[game::kind::wood], {x, kSurfaceTop + 1, 0});
        item.setActive(true);
        h.seconds(2.0);
        return item;
    }
};

TEST_F(RestingItems, ARestingItemIsParkedWhereItLanded) {
    h.seconds(4.5);
    standAt(0);
    auto& item = restingItem(4.8f);
    auto* body = item.getComponent<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->parked());
    // The item is 0.8 across, lying on the surface.
    EXPECT_NEAR(item.position().y, kSurfaceTop + 0.4f, 0.02f);
    EXPECT_NEAR(item.position().x, 4.8f, 0.01f);
}

TEST_F(RestingItems, WalkingIntoAParkedItemPicksItUp) {
    h.seconds(4.5);
    standAt(0);
    auto& item = restingItem(4.8f);
    ASSERT_TRUE(item.getComponent<engine::RigidBody>()->parked());
    steer(1, 0);
    h.seconds(2.0);
    EXPECT_TRUE(item.destroyed());
}

TEST_F(RestingItems, FlyingDownOntoAParkedItemPicksItUp) {
    h.seconds(4.5);
    standAt(0);
    auto& item = restingItem(4.8f);
    ASSERT_TRUE(item.getComponent<engine::RigidBody>()->parked());
    // Up, across above the item, and down onto it.
    steer(0, 1);
    while (player->position().y - kHalfHeight < kSurfaceTop + 2.0f) h.frames(1);
    steer(1, 0);
    while (player->position().x < 4.4f) h.frames(1);
    steer(0, 0);  // let go: the character stops where it is
    h.frames(2);
    ASSERT_FALSE(item.destroyed()) << "passed over it";
    steer(0, -1);
    h.seconds(1.5);
    EXPECT_TRUE(item.destroyed());
}

TEST_F(RestingItems, BreakingTheBlockUnderAParkedItemLetsItFall) {
    h.seconds(4.5);
    standAt(0);
    auto& item = restingItem(4.8f);
    ASSERT_TRUE(item.getComponent<engine::RigidBody>()->parked());
    const float y = item.position().y;
    // The terrain block the item lies on (row 2, its top at the surface).
    engine::GameObject* below = h.scene().physics().overlapPoint({4.8f, kSurfaceTop - 0.8f}).object;
    ASSERT_NE(below, nullptr);
    h.scene().destroy(*below);
    h.seconds(1.0);
    EXPECT_FALSE(item.destroyed());
    EXPECT_NEAR(item.position().y, y - 1.6f, 0.05f) << "it lies a cell lower, on the next row";
}

}  // namespace
}  // namespace player_testing
