// The game controller's smaller rules: where the camera starts, the order of the zoom flags,
// the action buttons for food, and where a broken block's item comes out and how it is pushed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "control/touch_world.hpp"
#include "control/zoom_button.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "support/finger.hpp"
#include "support/game_harness.hpp"

using testing_support::Finger;
using testing_support::GameHarness;
using touch_support::at;
using touch_support::TouchWorld;

// ---- The camera at the start ----

TEST(CameraStartRules, CameraStartsOnThePlayer) {
    // Before the first frame: the start step has put the camera where the player starts, two
    // cells above the surface centre (surface row 2: y 6.4; no terrain: row 0, y 3.2).
    struct Case {
        bool loadedGame;
        float y;
    };
    for (Case c : {Case{false, 6.4f}, Case{true, 3.2f}}) {
        GameHarness h;
        if (c.loadedGame) h.settings().setInt("loadGame", 1);
        h.load("Staza1");
        auto* d = game::display::of(h.scene());
        engine::Vec3 cam = h.scene().mainCamera()->position();
        engine::Vec3 p = d->player->position();
        EXPECT_FLOAT_EQ(p.y, c.y) << c.loadedGame;
        EXPECT_FLOAT_EQ(cam.x, p.x) << c.loadedGame;
        EXPECT_FLOAT_EQ(cam.y, c.y) << c.loadedGame;
        EXPECT_FLOAT_EQ(cam.z, -10.0f) << c.loadedGame << ": the camera keeps its own depth";
    }
}

// ---- Zoom with both flags set ----

namespace {

struct Zooming {
    GameHarness h;
    game::display* d;
    engine::Camera* camera;
    game::zoomButton* zoom;
    Zooming() {
        h.load("Staza1");
        d = game::display::of(h.scene());
        camera = h.scene().mainCamera()->getComponent<engine::Camera>();
        zoom = h.scene().mainCamera()->getComponent<game::zoomButton>();
        camera->orthographicSize = 7.0f;
    }
    void settle() {
        for (int i = 0; i < 200 && (d->zoomIn || d->zoomOut); ++i) h.frames(1);
    }
};

}  // namespace

TEST(ZoomRules, OutThenInPressedTogetherZoomsInFirstThenOutToTheLastTarget) {
    Zooming z;
    z.zoom->OnClickZoomOut();
    z.zoom->OnClickZoomIn();  // the later press sets the target: 7 - 1.3 = 5.7
    // Zooming in runs alone, 0.075 a frame, while the zoom-out flag waits.
    float last = 7.0f;
    for (int i = 0; i < 18; ++i) {
        z.h.frames(1);
        EXPECT_NEAR(z.camera->orthographicSize, last - 0.075f, 1e-4f) << i;
        last = z.camera->orthographicSize;
        EXPECT_TRUE(z.d->zoomOut) << i;
    }
    EXPECT_NEAR(last, 5.65f, 1e-3f);
    // Then zooming in ends, and zooming out takes one step back up towards 5.7.
    z.settle();
    EXPECT_NEAR(z.camera->orthographicSize, 5.725f, 1e-3f);
    EXPECT_FALSE(z.d->zoomIn);
    EXPECT_FALSE(z.d->zoomOut);
}

TEST(ZoomRules, InThenOutPressedTogetherSpendsAFrameEndingTheZoomIn) {
    Zooming z;
    z.zoom->OnClickZoomIn();
    z.zoom->OnClickZoomOut();  // target 7 + 1.3 = 8.3
    z.h.frames(1);
    // The zoom-in step finds nothing to do and ends; the zoom-out flag is not looked at.
    EXPECT_FALSE(z.d->zoomIn);
    EXPECT_TRUE(z.d->zoomOut);
    EXPECT_FLOAT_EQ(z.camera->orthographicSize, 7.0f);
    z.h.frames(1);
    EXPECT_NEAR(z.camera->orthographicSize, 7.075f, 1e-4f);
    z.settle();
    EXPECT_NEAR(z.camera->orthographicSize, 8.35f, 1e-3f);
}

// ---- Action buttons for food ----

TEST(ActionButtonRules, EveryFoodButTheEggShowsEatAndHidesAttack) {
    GameHarness h(2);
    h.load("Staza1");
    h.frames(2);
    auto* d = game::display::of(h.scene());
    auto* s = d->player->getComponent<game::stick>();
    ASSERT_GE(d->uiButtons.size(), 5u);
    engine::GameObject* eat = d->uiButtons[0];
    engine::GameObject* attack = d->uiButtons[4];
    auto select = [&](const std::string& name) {
        s->inventory.itemName[7] = name;
        d->globalItemSelected = 7;
        d->setActiveUIButtons();
    };
    for (const char* food : {"carrot", "appleGolden", "apple", "bread", "chickenEat"}) {
        // After a sword (eat hidden, attack shown) and after a plain block (both hidden).
        for (const char* before : {"stoneSword", "wood"}) {
            select(before);
            select(food);
            EXPECT_TRUE(eat->activeSelf()) << food << " after " << before;
            EXPECT_FALSE(attack->activeSelf()) << food << " after " << before;
        }
    }
}

// ---- The item thrown out of a broken block ----

namespace {

// Breaks the wool block at (x, y) with a touch and returns the item it drops, seen at the end
// of the touch's frame: made after that frame's physics step, so before any step of its own.
engine::GameObject* breakWool(TouchWorld& w, Finger& finger, float x, float y) {
    w.put(63, x, y);  // wool
    w.putPlayer(w.d->player->position().x, w.d->player->position().y);
    finger.down(finger.onScreen({x, y}));
    auto drops = w.named("woolItem(Clone)");
    return drops.size() == 1 ? drops[0] : nullptr;
}

}  // namespace

TEST(DropRules, ItemAppearsJustBelowTheBrokenBlockAndIsPushedOnce) {
    TouchWorld w;
    w.h.engine().fixedFrameTime = engine::Physics::kStep;  // one physics step per frame
    Finger finger(w.h);
    const float x = at(TouchWorld::kColumn + 1), y = at(TouchWorld::kRow);
    const float dt = engine::Physics::kStep;
    const float gravity = w.h.scene().physics().gravity().y;

    float widest = 0;
    int leftward = 0, rightward = 0;
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject* drop = breakWool(w, finger, x, y);
        ASSERT_NE(drop, nullptr);
        // 0.3 below the block's centre, at depth 0, not yet moved.
        EXPECT_FLOAT_EQ(drop->position().x, x);
        EXPECT_FLOAT_EQ(drop->position().y, y - 0.3f);
        EXPECT_FLOAT_EQ(drop->position().z, 0.0f);
        auto* rb = drop->getComponent<engine::RigidBody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->velocity().x, 0.0f);
        EXPECT_EQ(rb->velocity().y, 0.0f);

        // The first step applies the push as a force over that step: 180 up, -30 to 30 aside.
        finger.up();
        // (The item's own drag, a setting of its template, slows every step a little.)
        const float m = rb->body()->GetMass();
        const float fall = gravity * rb->gravityScale * dt;
        const float drag = 1.0f / (1.0f + dt * rb->linearDrag);
        engine::Vec2 v1 = rb->velocity();
        EXPECT_NEAR(v1.y, (180.0f / m * dt + fall) * drag, 1e-3f);
        const float side = v1.x / drag * m / dt;
        EXPECT_LE(std::abs(side), 30.0f + 1e-2f);
        widest = std::max(widest, std::abs(side));
        (side < 0 ? leftward : rightward)++;

        // The push is not repeated: the next step only adds gravity.
        w.h.frames(1);
        engine::Vec2 v2 = rb->velocity();
        EXPECT_NEAR(v2.y, (v1.y + fall) * drag, 1e-3f);
        EXPECT_NEAR(v2.x, v1.x * drag, 1e-3f);
        w.h.scene().destroy(*drop);
    }
    // The sideways push is drawn from the whole range.
    EXPECT_GT(widest, 25.0f);
    EXPECT_GT(leftward, 0);
    EXPECT_GT(rightward, 0);
}
