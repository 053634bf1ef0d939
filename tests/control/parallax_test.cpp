// The hills behind the world: they always span the view, never leave sky under their foot, and
// slide by less than the camera does.
#include <gtest/gtest.h>

#include <cmath>

#include "control/parallax_hills.hpp"
#include "engine/render.hpp"
#include "hub/camera_follow.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"

TEST(Parallax, TheHillsSpanTheViewAndStandOnTheGround) {
    testing_support::GameHarness h;
    h.load("Staza1");
    h.seconds(4.5);
    engine::GameObject* camObj = h.scene().mainCamera();
    camObj->getComponent<game::cameraFollow>()->follow = false;
    auto* hills = camObj->getComponent<game::parallaxHills>();
    ASSERT_NE(hills, nullptr);
    ASSERT_EQ(hills->layers.size(), 2u);
    auto* cam = camObj->getComponent<engine::Camera>();
    struct Case {
        float x, y;
    };
    for (Case c : {Case{0, 5.4f}, Case{-33, 5.4f}, Case{31, 12}, Case{7.5f, 40}, Case{-12, 0}}) {
        camObj->setPosition(engine::Vec3{c.x, c.y, -10});
        h.frames(1);
        const float half =
            static_cast<float>(h.engine().screenWidth()) / 2 / cam->pixelsPerWorldUnit();
        for (const auto& layer : hills->layers) {
            float left = 1e9f, right = -1e9f;
            for (const auto& t : layer.tiles) {
                engine::GameObject* o = t;
                ASSERT_NE(o, nullptr);
                left = std::min(left, o->position().x - layer.width / 2);
                right = std::max(right, o->position().x + layer.width / 2);
                EXPECT_LE(o->position().y, hills->footCeiling + 1e-4f) << c.x << "," << c.y;
            }
            EXPECT_LE(left, c.x - half) << c.x << "," << c.y;
            EXPECT_GE(right, c.x + half) << c.x << "," << c.y;
        }
    }
    // Ten units of camera move a layer by its share of them (modulo a whole strip), the far
    // mountains by more than the nearer hills: the nearer, the more they seem to slide.
    auto phase = [](const game::parallaxHills::Layer& layer) {
        engine::GameObject* o = layer.tiles.front();
        float p = std::fmod(o->position().x, layer.width);
        return p < 0 ? p + layer.width : p;
    };
    camObj->setPosition(engine::Vec3{0, 5.4f, -10});
    h.frames(1);
    std::vector<float> before;
    for (const auto& layer : hills->layers) before.push_back(phase(layer));
    camObj->setPosition(engine::Vec3{10, 5.4f, -10});
    h.frames(1);
    for (std::size_t i = 0; i < hills->layers.size(); ++i) {
        const auto& layer = hills->layers[i];
        float moved = std::fmod(phase(layer) - before[i] + layer.width, layer.width);
        EXPECT_NEAR(moved, std::fmod(10 * layer.follow, layer.width), 1e-3f) << i;
        EXPECT_LT(layer.follow, 1.0f);
    }
    EXPECT_GT(hills->layers[0].follow, hills->layers[1].follow) << "far first";
}

// The hills dim with the sky's night shade, also while the camera stands still, and come back to
// the same places when the camera comes back.
TEST(Parallax, AStillCameraStillSeesTheShadeChangeAndAReturnFindsTheSamePlaces) {
    testing_support::GameHarness h;
    h.load("Staza1");
    h.seconds(4.5);
    engine::GameObject* camObj = h.scene().mainCamera();
    camObj->getComponent<game::cameraFollow>()->follow = false;
    auto* hills = camObj->getComponent<game::parallaxHills>();
    auto* d = camObj->getComponent<game::display>();
    ASSERT_NE(hills, nullptr);
    ASSERT_NE(d, nullptr);
    engine::GameObject* tile = hills->layers.front().tiles.front();
    ASSERT_NE(tile, nullptr);
    auto* sr = tile->getComponent<engine::SpriteRenderer>();
    camObj->setPosition(engine::Vec3{3, 5.4f, -10});
    h.frames(2);
    const engine::Vec3 at = tile->position();
    // Night falls and day comes back with the camera still: the strips' shade follows.
    float last = sr->color.r;
    for (float weather : {-0.6f, 0.0f, -0.3f}) {
        d->weatherTime = weather;
        h.frames(1);
        EXPECT_NE(sr->color.r, last) << weather;
        EXPECT_NEAR(sr->color.r, weather / game::cameraFollow::kSkyDivisor + 1.0f, 0.01f)
            << weather;
        EXPECT_EQ(tile->position().x, at.x);
        last = sr->color.r;
    }
    camObj->setPosition(engine::Vec3{20, 9, -10});
    h.frames(1);
    EXPECT_NE(tile->position().x, at.x);
    camObj->setPosition(engine::Vec3{3, 5.4f, -10});
    h.frames(1);
    EXPECT_EQ(tile->position().x, at.x);
    EXPECT_EQ(tile->position().y, at.y);
}
