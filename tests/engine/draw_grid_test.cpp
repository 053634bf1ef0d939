// The draw list found through the draw grid's buckets is the one every object that draws gives.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/draw_list_grid.hpp"
#include "engine/engine_harness.hpp"
#include "engine/render.hpp"

namespace enginetest {
namespace {

using engine::Camera;
using engine::DrawList;
using engine::GameObject;
using engine::Scene;
using engine::SpriteRenderer;
using engine::TextMesh;
using engine::Vec3;
using engine::WorldWalk;

// Turns a command into text so that a mismatch can be read in the failure message. Only fields
// written here are compared, and floats only to the stream's default six significant digits.
std::string describe(const engine::DrawCmd& c) {
    std::ostringstream s;
    s << static_cast<int>(c.kind) << " sprite " << c.sprite << " rect " << c.rect.x << ","
      << c.rect.y << "," << c.rect.w << "," << c.rect.h << " colour " << c.color.r << ","
      << c.color.g << "," << c.color.b << "," << c.color.a << " flip " << c.flipX << c.flipY
      << " angle " << c.angle << " text '" << c.text << "' " << c.fontPx;
    return s.str();
}

// Both lists command by command, with the first difference named.
void expectSameList(const DrawList& got, const DrawList& want, const std::string& when) {
    // The sizes have to match before the loop may index both lists. A failed ASSERT returns from
    // this helper alone, so a caller that must stop has to ask HasFatalFailure().
    ASSERT_EQ(got.cmds.size(), want.cmds.size()) << when;
    for (std::size_t i = 0; i < want.cmds.size(); ++i)
        ASSERT_EQ(describe(got.cmds[i]), describe(want.cmds[i])) << when << ", command " << i;
}

class DrawGridTest : public ::testing::Test {
  protected:
    EngineHarness h;
    Camera* camera = nullptr;
    std::vector<engine::SpriteId> sprites;
    std::vector<GameObject*> blocks;
    GameObject* carrier = nullptr;  // moves with things on it
    GameObject* sky = nullptr;      // stretched far beyond any bucket
    // A fixed seed makes the run repeatable with a given standard library. Adding or reordering
    // random draws changes all the later steps.
    std::mt19937 random{11};

    void SetUp() override {
        for (int i = 0; i < 4; ++i) {
            std::string name = "s";
            name += std::to_string(i);
            // The last one is tall: the engine reaches farther for every object.
            sprites.push_back(h.atlas.add({name, i * 16, 0, 16, i == 3 ? 48 : 16}));
        }
    }
    void build() {
        h.load([&](Scene& s) {
            GameObject& cam = s.create("Main Camera");
            cam.tag = "MainCamera";
            camera = &cam.addComponent<Camera>();
            camera->orthographicSize = 5;
            // A terrain of blocks with a few ties in order and depth.
            for (int x = -40; x < 40; ++x)
                for (int y = -12; y < 4; ++y) {
                    GameObject& b = s.create("block");
                    b.setPosition(Vec3{x * 1.6f, y * 1.6f, (x + y) % 3 == 0 ? 1.0f : 0.0f});
                    // The mask keeps the index in 0 to 3 for negative sums too: -1 & 3 is 3. The
                    // remainder keeps its sign, so the orders are -1, 0 and 1; x = -3, y = 1 gives
                    // -1.
                    b.addComponent<SpriteRenderer>(sprites[static_cast<std::size_t>((x + y) & 3)],
                                                   (x * y) % 2);
                    blocks.push_back(&b);
                }
            // Has no renderer of its own, so moving it affects just the three sprites beneath it,
            // which is where the 3 in the loose count comes from.
            carrier = &s.create("carrier");
            carrier->setPosition(Vec3{0, 3, 0});
            for (int i = 0; i < 3; ++i) {
                GameObject& c = s.create("carried", carrier);
                c.setLocalPosition(Vec3{i * 0.8f, 0, 0});
                c.addComponent<SpriteRenderer>(sprites[1], 5);
            }
            GameObject& sign = s.create("sign");
            sign.setPosition(Vec3{4, 1, 0});
            sign.addComponent<TextMesh>().text = "Hello";
            // A child of the camera, so it travels with every camera move, and order -100 puts it
            // behind the blocks.
            sky = &s.create("sky", &cam);
            sky->setLocalScale({160, 4.5f});
            sky->addComponent<SpriteRenderer>(sprites[0], -100);
        });
        h.frames(1);
    }
    // Needs a block to be left, since size() - 1 would wrap around on an empty vector. The busy
    // test starts with 80 * 16 = 1280 and adds as many as it destroys.
    GameObject& anyBlock() {
        std::uniform_int_distribution<std::size_t> pick(0, blocks.size() - 1);
        return *blocks[pick(random)];
    }
    float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }
    void expectSame(const std::string& when) {
        // Both lists are built from the same state with no frame between them, so a difference can
        // only come from how the objects were found.
        DrawList viaGrid = h.engine.buildDrawList();
        DrawList viaAll = h.engine.buildDrawList(WorldWalk::Everything);
        expectSameList(viaGrid, viaAll, when);
    }
};

TEST_F(DrawGridTest, ThingsThatStandStillAreBucketedAndThingsThatMoveAreNot) {
    build();
    h.engine.buildDrawList();
    DrawGridTest::expectSame("after the build");
    engine::DrawGrid& grid = h.scene().drawGrid();
    // Taken as a baseline, so the checks below hold whether the sky counts as loose or not.
    const std::size_t loose = grid.looseCount();
    EXPECT_LE(loose, 1u) << "only the stretched sky stays loose";
    carrier->setPosition(Vec3{1, 3, 0});
    // No frame runs between these calls: building the list is what updates the grid. The first
    // build after the move finds the three sprites loose, the next finds them at rest.
    h.engine.buildDrawList();
    EXPECT_EQ(grid.looseCount(), loose + 3) << "what rides on a moving object moves with it";
    h.engine.buildDrawList();
    EXPECT_EQ(grid.looseCount(), loose) << "a frame standing still puts them back in buckets";
}

TEST_F(DrawGridTest, ABusySceneDrawsWhatTheWholeWalkDraws) {
    build();
    // Ten kinds of change take turns, 40 times each, and the lists are compared after each step,
    // so effects pile up across kinds.
    for (int step = 0; step < 400; ++step) {
        const std::string when = "step " + std::to_string(step);
        switch (step % 10) {
            case 0: {  // a block moved, near or far
                GameObject& b = anyBlock();
                // The range goes a little beyond the terrain, which spans -64 to 62.4 in x, so
                // blocks also land where none stood. Depth is kept to preserve the ties.
                b.setPosition(Vec3{between(-70, 70), between(-20, 8), b.position().z});
                break;
            }
            case 1: {  // placed
                GameObject& b = h.scene().create("placed");
                b.setPosition(Vec3{between(-20, 20), between(-8, 8), 0});
                b.addComponent<SpriteRenderer>(sprites[2], 0);
                blocks.push_back(&b);
                break;
            }
            case 2: {  // broken
                GameObject& b = anyBlock();
                // Forgotten before it is destroyed, or anyBlock() could later hand out a dangling
                // pointer.
                std::erase(blocks, &b);
                h.scene().destroy(b);
                break;
            }
            case 3: {  // switched off and on, its renderer too, its sprite changed
                GameObject& b = anyBlock();
                b.setActive(!b.activeSelf());
                // May be a different block from the one switched above, even an inactive one. The
                // pointer needs no null check because everything in blocks was given a
                // SpriteRenderer.
                auto* sr = anyBlock().getComponent<SpriteRenderer>();
                sr->enabled = !sr->enabled;
                // Swaps in the tall sprite without a move, so the area the block covers can grow
                // while its position stays the same.
                anyBlock().getComponent<SpriteRenderer>()->sprite = sprites[3];
                break;
            }
            case 4:  // the camera moves
                camera->gameObject().setPosition(Vec3{between(-60, 60), between(-15, 5), 0});
                break;
            case 5:  // and zooms
                camera->orthographicSize = between(2, 40);
                break;
            case 6:  // something carries sprites along
                carrier->setPosition(Vec3{between(-30, 30), between(-5, 5), 0});
                break;
            case 7: {  // put under the carrier, or taken from it, or scaled
                GameObject& b = anyBlock();
                // Blocks have either no parent or the carrier, so this toggles between the two;
                // step 7 passes true and step 17 false. Attached blocks then ride along in case 6.
                b.setParent(b.parent() ? nullptr : carrier, step % 20 < 10);
                anyBlock().setLocalScale({between(-1.5f, 1.5f), 1});
                break;
            }
            case 8:  // frames go by
                h.frames(2);
                break;
            default:  // a screen of another shape
                // Step 9 gives a tall 720 by 1280 window and step 19 a wide 1280 by 720 one, which
                // changes how far the camera sees sideways.
                h.backend.windowWidth = step % 20 < 10 ? 720 : 1280;
                h.backend.windowHeight = step % 20 < 10 ? 1280 : 720;
                h.frames(1);
                break;
        }
        expectSame(when);
        // The ASSERT inside expectSameList leaves only that helper; without this the loop would
        // run on and bury the first difference under later ones.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace enginetest
