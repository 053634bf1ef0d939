/*
 * Checks how the main camera trails the character, how the sky, sun and clouds stay with the view,
 * and how the zoom buttons change the view's size. Each test loads the Staza1 scene into a fresh
 * World, so a changed position, size or flag does not reach the next one. Calling update() on the
 * follow script gives one easing step from known positions, while running frames lets the whole
 * scene act. A zoom press only raises a flag on the display; the size then changes over the
 * following frames, which settle() waits out.
 */
#include <gtest/gtest.h>

#include "control/zoom_button.hpp"
#include "engine/render.hpp"
#include "hub/camera_follow.hpp"
#include "hub/display.hpp"
#include "support/game_harness.hpp"

using testing_support::GameHarness;

namespace {
struct World {
    GameHarness h;
    game::display* d;
    engine::GameObject* cam;
    engine::Camera* camera;
    game::cameraFollow* follow;
    game::zoomButton* zoom;
    World() {
        h.load("Staza1");
        d = game::display::of(h.scene());
        cam = h.scene().mainCamera();
        camera = cam->getComponent<engine::Camera>();
        follow = cam->getComponent<game::cameraFollow>();
        zoom = cam->getComponent<game::zoomButton>();
    }
    // Frames until the zoom animation is over.
    void settle() {
        // The cap of 200 frames turns a flag that never clears into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 200 && (d->zoomIn || d->zoomOut); ++i) h.frames(1);
    }
};
}  // namespace

TEST(CameraFollow, EasesTowardsThePlayerAtDepthMinusTen) {
    World w;
    w.cam->setPosition(engine::Vec3{10, 20, 3});
    w.d->player->setPosition(engine::Vec3{0, 4, 0});
    w.follow->update();
    // The step is a fraction of the gap, a twentieth across and an eighth up or down: gaps of 10
    // and 16 give 0.5 and 2, so the camera lands on 9.5 and 18. Depth is set outright, from 3 to
    // -10.
    EXPECT_FLOAT_EQ(w.follow->difX, 10.0f / 20.0f);
    EXPECT_FLOAT_EQ(w.follow->difY, 16.0f * 0.125f);
    EXPECT_FLOAT_EQ(w.cam->position().x, 9.5f);
    EXPECT_FLOAT_EQ(w.cam->position().y, 18.0f);
    EXPECT_FLOAT_EQ(w.cam->position().z, -10.0f);
}

TEST(CameraFollow, SkySunAndCloudsStayWithTheView) {
    World w;
    w.d->weatherTime = 19;
    w.h.frames(1);
    engine::Vec3 c = w.cam->position();
    // Moved during that frame's step from the position it had before easing; one more step
    // with the camera settled shows the rule.
    w.follow->follow = false;
    w.follow->update();
    c = w.cam->position();
    EXPECT_FLOAT_EQ(w.d->bg->position().x, c.x);
    // At weatherTime 19 the sun stands 15 - 19 = -4, four units below the camera's centre, and the
    // sky's red is 1 - 19/38 = 0.5.
    EXPECT_FLOAT_EQ(w.follow->sun->position().y, c.y + (15 - 19));
    EXPECT_FLOAT_EQ(w.follow->oblaciGroup->position().z, 405.0f);
    auto col = w.d->bg->getComponent<engine::SpriteRenderer>()->color;
    EXPECT_FLOAT_EQ(col.r, 19.0f / -38.0f + 1.0f);
    EXPECT_FLOAT_EQ(col.a, 1.0f);
}

TEST(CameraFollow, StopsWhenFollowIsOff) {
    World w;
    w.follow->follow = false;
    w.cam->setPosition(engine::Vec3{5, 5, -10});
    w.h.frames(10);
    EXPECT_FLOAT_EQ(w.cam->position().x, 5.0f);
    // The background still follows the camera when the camera no longer follows the player.
    EXPECT_FLOAT_EQ(w.d->bg->position().x, 5.0f);
}

TEST(Zoom, StepsAndLimits) {
    struct Case {
        float start;
        bool in;
        float expected;
    };
    // From 7 a full press moves the size by 1.35 either way. Near the ends it stops early: 5 goes
    // to 3.95, not 3.65, and 9.5 to 10.025, not 10.85.
    for (Case c : {Case{5.0f, true, 3.95f}, Case{9.5f, false, 10.025f}, Case{7.0f, true, 5.65f},
                   Case{7.0f, false, 8.35f}}) {
        World w;
        w.camera->orthographicSize = c.start;
        if (c.in)
            w.zoom->OnClickZoomIn();
        else
            w.zoom->OnClickZoomOut();
        w.settle();
        EXPECT_NEAR(w.camera->orthographicSize, c.expected, 1e-3) << c.start;
    }
}

TEST(Zoom, PressAtTheLimitClearsTheFlag) {
    World w;
    w.camera->orthographicSize = 3.95f;
    w.zoom->OnClickZoomIn();
    w.h.frames(1);
    EXPECT_FALSE(w.d->zoomIn);
    EXPECT_FLOAT_EQ(w.camera->orthographicSize, 3.95f);
}

TEST(Zoom, ButtonsWorkThroughTheHud) {
    World w;
    float before = w.camera->orthographicSize;
    ASSERT_TRUE(w.h.tap("zoomOutButton"));
    w.settle();
    // Just under the full step of 1.35, to leave room for rounding.
    EXPECT_GT(w.camera->orthographicSize, before + 1.3f);
}
