// The camera's mapping and the world part of the draw list.
#include "engine/render.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_harness.hpp"

namespace enginetest {
namespace {

using engine::Camera;
using engine::DrawKind;
using engine::GameObject;
using engine::Scene;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

// Fixture for tests that compare the camera's mapping and the draw list with pixel values worked
// out by hand. SetUp registers the sprites first, and each test then calls build once to get a
// scene with a main camera before it touches camera.
class RenderTest : public ::testing::Test {
  protected:
    EngineHarness h;
    // Null until build has run its scene callback; it points at a component of the loaded scene,
    // so it is usable only while that camera exists.
    Camera* camera = nullptr;
    std::vector<engine::SpriteId> sprites;
    void SetUp() override {
        // Names built without operator+ on a temporary: g++ 12 at -O2 warns (wrongly) on it.
        for (int i = 0; i < 4; ++i) {
            std::string name = "s";
            name += std::to_string(i);
            // Each region is 16 px square and starts 16 px after the last, at 0, 16, 32 and 48.
            // The ids are kept in creation order, so sprites[2] belongs to "s2".
            sprites.push_back(h.atlas.add({name, i * 16, 0, 16, 16}));
        }
    }
    // Loads a scene that holds the main camera plus whatever the callback adds. The camera is made
    // first, so the callback may already use it, and one frame has run by the time this returns.
    void build(const std::function<void(Scene&)>& more) {
        h.load([&](Scene& s) {
            GameObject& cam = s.create("Main Camera");
            cam.tag = "MainCamera";
            camera = &cam.addComponent<Camera>();
            camera->orthographicSize = 5;  // 720 px high: 72 px per metre
            more(s);
        });
        h.frames(1);
    }
    // Adds an object that shows one of the fixture's sprites. The index must be 0 to 3, as it is
    // not checked. The returned reference lets a test keep the object's address and change it
    // after loading.
    GameObject& sprite(Scene& s, int index, Vec3 at, int order) {
        GameObject& o = s.create("sprite" + std::to_string(index));
        o.setPosition(at);
        o.addComponent<SpriteRenderer>(sprites[static_cast<std::size_t>(index)], order);
        return o;
    }
};

TEST_F(RenderTest, CameraMapsBetweenScreenAndWorld) {
    build([](Scene&) {});
    EXPECT_EQ(h.scene().mainCamera(), &camera->gameObject());
    EXPECT_FLOAT_EQ(camera->pixelsPerWorldUnit(), 72);
    // World y goes up and screen y goes down: from the centre (640, 360), one unit right and one
    // up gives 640 + 72 = 712 and 360 - 72 = 288.
    EXPECT_EQ(camera->worldToScreen({1, 1}), (Vec2{712, 288}));
    // No frame runs after the move, so the mapping has to follow the camera's position at once.
    // The pixel that showed (1, 1) must now show (11, -1).
    camera->gameObject().setPosition(10, -2);
    Vec2 w = camera->screenToWorld({712, 288});
    EXPECT_FLOAT_EQ(w.x, 11);
    EXPECT_FLOAT_EQ(w.y, -1);
    Vec2 back = camera->worldToScreen(w);
    EXPECT_FLOAT_EQ(back.x, 712);
    EXPECT_FLOAT_EQ(back.y, 288);
}

TEST_F(RenderTest, NarrowScreensKeepTheWideViewsWidth) {
    build([](Scene&) {});
    // Size 5 is a view 10 high on 16:9 and wider; narrower screens keep its width of 160/9.
    struct Case {
        int w, h;
        float ppu;
    };
    // The first two cases are limited by height: 1080 / 10 = 108. The other two are limited by
    // width: 960 / (160/9) = 54 and 720 / (160/9) = 40.5.
    for (Case c :
         {Case{1280, 720, 72}, Case{2400, 1080, 108}, Case{960, 720, 54}, Case{720, 1280, 40.5f}}) {
        h.backend.windowWidth = c.w;
        h.backend.windowHeight = c.h;
        h.frames(1);
        EXPECT_FLOAT_EQ(camera->pixelsPerWorldUnit(), c.ppu) << c.w << "x" << c.h;
    }
}

TEST_F(RenderTest, APortraitScreenShowsTheCamerasPositionWhereItsFocusSays) {
    GameObject* marker = nullptr;
    build([&](Scene& s) { marker = &sprite(s, 0, {3, 4, 0}, 0); });
    camera->gameObject().setPosition(3, 4);
    // On the 720x1280 case this puts the camera's position at 0.7 * 1280 = 896 px from the top,
    // still centred across at 360.
    camera->portraitFocus = 0.7f;
    struct Case {
        int w, h;
        Vec2 focus;  // where the camera's position shows
        float ppu;
    };
    // Landscape screens keep it in the middle whatever the focus; a portrait one 70% down.
    for (Case c : {Case{1280, 720, {640, 360}, 72}, Case{960, 720, {480, 360}, 54},
                   Case{720, 1280, {360, 896}, 40.5f}}) {
        h.backend.windowWidth = c.w;
        h.backend.windowHeight = c.h;
        h.frames(1);
        std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(camera->focusOnScreen(), c.focus) << at;
        EXPECT_EQ(camera->worldToScreen({3, 4}), c.focus) << at;
        EXPECT_EQ(camera->worldToScreen({4, 5}), (Vec2{c.focus.x + c.ppu, c.focus.y - c.ppu}))
            << at;
        Vec2 back = camera->screenToWorld({c.focus.x + c.ppu, c.focus.y - c.ppu});
        EXPECT_FLOAT_EQ(back.x, 4) << at;
        EXPECT_FLOAT_EQ(back.y, 5) << at;
        // The view reaches from the screen's top edge to its bottom edge around that point.
        engine::Rect view = camera->worldView();
        // The view's y is its bottom edge, so y + h is the top. In portrait the top is 4 + 896 /
        // 40.5, about 26.1, and the bottom is 4 - 384 / 40.5, about -5.5.
        EXPECT_FLOAT_EQ(view.y + view.h, 4 + c.focus.y / c.ppu) << at;
        EXPECT_FLOAT_EQ(view.y, 4 - (static_cast<float>(c.h) - c.focus.y) / c.ppu) << at;
        EXPECT_FLOAT_EQ(view.x, 3 - c.focus.x / c.ppu) << at;
        // The sprite on the camera's position is drawn around that point.
        bool drawn = false;
        for (const auto& cmd : h.engine.buildDrawList().cmds)
            if (cmd.kind == DrawKind::Sprite && cmd.sprite == sprites[0]) {
                drawn = true;
                // The one pixel of slack allows for rectangles being snapped to whole pixels.
                EXPECT_NEAR(cmd.rect.x + cmd.rect.w / 2, c.focus.x, 1.0f) << at;
                EXPECT_NEAR(cmd.rect.y + cmd.rect.h / 2, c.focus.y, 1.0f) << at;
            }
        // Without this flag the checks in the loop would pass unnoticed when the sprite is missing
        // from the list.
        EXPECT_TRUE(drawn) << at;
    }
    // Near the top edge of the portrait view, farther from the camera than half the screen: still
    // drawn.
    marker->setPosition(3, 4 + 870 / 40.5f);
    // The marker is now 870 px above the focus, so its centre is at 896 - 870 = 26 px from the
    // top. Half the screen is only 640 px, so culling that took the camera to be mid-screen would
    // drop it.
    bool drawn = false;
    for (const auto& cmd : h.engine.buildDrawList().cmds)
        drawn = drawn || (cmd.kind == DrawKind::Sprite && cmd.sprite == sprites[0]);
    EXPECT_TRUE(drawn);
}

// Sprite 3 has the lowest order, -40, and comes first. Sprites 1 and 2 share order 0, so z
// decides: 5 before -5. Sprite 0 has order 1 and comes last, whatever its z.
TEST_F(RenderTest, SortOrderFirstThenFartherZFirst) {
    build([&](Scene& s) {
        sprite(s, 0, {0, 0, 0}, 1);
        sprite(s, 1, {0, 0, 5}, 0);
        sprite(s, 2, {0, 0, -5}, 0);
        sprite(s, 3, {0, 0, 5}, -40);
    });
    engine::DrawList list = h.engine.buildDrawList();
    std::vector<engine::SpriteId> order;
    for (const auto& c : list.cmds)
        if (c.kind == DrawKind::Sprite) order.push_back(c.sprite);
    EXPECT_EQ(order,
              (std::vector<engine::SpriteId>{sprites[3], sprites[1], sprites[2], sprites[0]}));
}

TEST_F(RenderTest, SpritesSitAtTheirObjectsAndNegativeScaleMirrors) {
    GameObject* left = nullptr;
    build([&](Scene& s) {
        sprite(s, 0, {1, 1, 0}, 0);
        left = &sprite(s, 1, {-1, 0, 0}, 0);
        left->setLocalScale({-2, 1});
    });
    engine::DrawList list = h.engine.buildDrawList();
    // An assertion that stops the test, since the lines below index both entries. The two sprites
    // tie on order and z, so the checks also rely on ties keeping creation order.
    ASSERT_EQ(list.cmds.size(), 2u);
    // 16 px of art is 1.6 m: 115.2 screen pixels centred on (712, 288), snapped to whole pixels.
    EXPECT_NEAR(list.cmds[0].rect.x, 712 - 57.6f, 0.5f);
    EXPECT_NEAR(list.cmds[0].rect.y, 288 - 57.6f, 0.5f);
    EXPECT_NEAR(list.cmds[0].rect.w, 115.2f, 1.0f);
    EXPECT_FALSE(list.cmds[0].flipX);
    EXPECT_TRUE(list.cmds[1].flipX);
    // The scale of -2 doubles the width to 2 * 115.2 = 230.4 and leaves it positive; the sign
    // shows up only in flipX.
    EXPECT_NEAR(list.cmds[1].rect.w, 230.4f, 1.0f);
    left->setActive(false);
    EXPECT_EQ(h.engine.buildDrawList().cmds.size(), 1u) << "inactive objects are not drawn";
}

TEST_F(RenderTest, RemovedObjectsAreNotDrawnAndTheCameraCanChange) {
    GameObject* s0 = nullptr;
    build([&](Scene& s) { s0 = &sprite(s, 0, {0, 0, 0}, 0); });
    // The list is built straight after this with no frame between, so removal must take effect at
    // once. s0 must not be used from here on.
    h.scene().destroy(*s0);
    EXPECT_TRUE(h.engine.buildDrawList().cmds.empty());
    GameObject& second = h.scene().create("Other Camera");
    second.addComponent<Camera>();
    // The old camera loses the tag before the new one gets it, so two objects never carry
    // "MainCamera" together and the lookup has one answer.
    camera->gameObject().tag = "Untagged";
    second.tag = "MainCamera";
    EXPECT_EQ(h.scene().mainCamera(), &second);
}

TEST_F(RenderTest, ArtWithItsOwnDensityKeepsTheCamerasScale) {
    engine::SpriteRegion fine{"fine", 0, 16, 16, 16};
    fine.pixelsPerUnit = 20;  // 16 px of this art is 0.8 m
    engine::SpriteId id = h.atlas.add(fine);
    build([&](Scene& s) {
        GameObject& o = s.create("fine");
        o.setPosition(Vec3{1, 1, 0});
        o.addComponent<SpriteRenderer>(id);
    });
    engine::DrawList list = h.engine.buildDrawList();
    ASSERT_EQ(list.cmds.size(), 1u);
    // 0.8 m at 72 px per metre is 57.6 px, half the width of the fixture's 16 px sprites. The
    // density changes the size only: the centre stays at (712, 288), where (1, 1) maps.
    EXPECT_NEAR(list.cmds[0].rect.w, 57.6f, 1.0f);
    EXPECT_NEAR(list.cmds[0].rect.x + list.cmds[0].rect.w * 0.5f, 712, 1.0f);
    EXPECT_NEAR(list.cmds[0].rect.y + list.cmds[0].rect.h * 0.5f, 288, 1.0f);
}

}  // namespace
}  // namespace enginetest
