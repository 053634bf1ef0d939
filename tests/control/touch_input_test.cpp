// Which touches reach the world: new ones only, not those on controls, not while the long
// inventory is open or the player is dead.
#include <gtest/gtest.h>

#include "control/touch_world.hpp"
#include "engine/render.hpp"

using touch_support::at;
using touch_support::cloneOf;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

const float kX = at(TouchWorld::kColumn + 1);
const float kY = at(TouchWorld::kRow);

engine::Vec2 screenOf(TouchWorld& w, float x, float y) {
    return w.h.scene().mainCamera()->getComponent<engine::Camera>()->worldToScreen({x, y});
}

engine::Vec2 worldOf(TouchWorld& w, engine::Vec2 screen) {
    return w.h.scene().mainCamera()->getComponent<engine::Camera>()->screenToWorld(screen);
}

// Raw fingers held over several frames, besides the harness's own touches.
struct Fingers {
    std::vector<engine::RawTouch> now;
    void install(TouchWorld& w) {
        auto harness = w.h.engine().inputHook;
        w.h.engine().inputHook = [this, harness](engine::InputFrame& f) {
            if (harness) harness(f);
            for (auto& t : now) f.touches.push_back(t);
            std::erase_if(now, [](const engine::RawTouch& t) { return !t.down; });
        };
    }
};

// The camera looks at the middle of the world; the player moves next to the empty cell that
// lies under a UI element.
engine::Vec2 aimUnder(TouchWorld& w, const std::string& element) {
    engine::GameObject* cam = w.h.scene().mainCamera();
    cam->setPosition(engine::Vec3{0, kY, cam->position().z});
    engine::Rect r = w.h.engine().uiScreenRect(*w.h.find(element));
    engine::Vec2 cell = game::display::cellOf(worldOf(w, {r.x + r.w / 2, r.y + r.h / 2}));
    w.d->player->setPosition(engine::Vec3{cell.x - at(1), cell.y, 0});
    return cell;
}

}  // namespace

TEST(TouchInput, ATouchOnAButtonStaysWithTheButton) {
    TouchWorld w;
    w.select(kind::wool);
    auto* cam = w.h.scene().mainCamera()->getComponent<engine::Camera>();
    engine::Vec2 cell = aimUnder(w, "zoomInButton");
    float size = cam->orthographicSize;
    auto mark = w.soundMark();
    ASSERT_TRUE(w.h.tap("zoomInButton"));
    // The button got the tap...
    EXPECT_TRUE(w.d->zoomIn || cam->orthographicSize < size);
    // ...and nothing was placed behind it.
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 0);
    EXPECT_TRUE(w.soundsSince(mark).empty());

    // A block there is not broken by a tap on the button either.
    w.d->zoomIn = false;
    cell = aimUnder(w, "zoomInButton");
    auto& b = w.put(kind::stone, cell.x, cell.y);
    ASSERT_TRUE(w.h.tap("zoomInButton"));
    EXPECT_TRUE(b.live());
    EXPECT_TRUE(w.soundsSince(mark).empty());

    // With the camera on the player the block is clear of the button, and within reach.
    w.touch(cell.x, cell.y);
    EXPECT_FALSE(b.live());
}

TEST(TouchInput, ATouchOnTheJoystickDoesNotPlace) {
    TouchWorld w;
    w.s->joy->gameObject().setActive(true);
    w.select(kind::wool);
    engine::Vec2 cell = aimUnder(w, "joystick");
    Fingers f;
    f.install(w);
    engine::Rect r = w.h.engine().uiScreenRect(*w.h.find("joystick"));
    f.now.push_back({77, r.x + r.w / 2, r.y + r.h / 2, true});
    w.h.frames(3);
    f.now[0].down = false;
    w.h.frames(1);
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 0);
    // Away from the stick the same cell takes the block.
    f.now.clear();
    w.touch(cell.x, cell.y);
    EXPECT_NE(w.inCell(cloneOf(kind::wool), cell.x, cell.y), nullptr);
}

TEST(TouchInput, AHeldFingerActsOnce) {
    TouchWorld w;
    w.select(kind::wool);
    Fingers f;
    f.install(w);
    engine::Vec2 s = screenOf(w, kX, kY);
    f.now.push_back({5, s.x, s.y, true});
    w.h.frames(1);
    ASSERT_EQ(w.count(cloneOf(kind::wool)), 1);
    // Still down: the block it placed is not broken by the same finger.
    w.h.frames(10);
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 1);
    f.now[0].down = false;
    w.h.frames(1);
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 1);
}

TEST(TouchInput, EveryNewFingerOfAFrameActs) {
    TouchWorld w;
    w.select(kind::wool);
    auto& old = w.put(kind::stone, kX, kY + at(1));
    Fingers f;
    f.install(w);
    engine::Vec2 a = screenOf(w, kX, kY);
    engine::Vec2 b = screenOf(w, kX, kY - at(1));
    engine::Vec2 c = screenOf(w, kX, kY + at(1));
    f.now = {{1, a.x, a.y, true}, {2, b.x, b.y, true}, {3, c.x, c.y, true}};
    w.h.frames(1);
    EXPECT_NE(w.inCell(cloneOf(kind::wool), kX, kY), nullptr);
    EXPECT_NE(w.inCell(cloneOf(kind::wool), kX, kY - at(1)), nullptr);
    EXPECT_FALSE(old.live());
}

TEST(TouchInput, IgnoredWhileTheLongInventoryIsOpen) {
    TouchWorld w;
    w.select(kind::wool);
    auto& b = w.put(kind::stone, kX, kY - at(1));
    w.d->longInventory->setActive(true);
    // The camera looks further right, so that the cells show left of the panel.
    engine::GameObject* cam = w.h.scene().mainCamera();
    auto offCentre = [&](float x, float y) {
        cam->setPosition(engine::Vec3{kX + 10, kY, cam->position().z});
        engine::Rect panel = w.h.engine().uiScreenRect(*w.d->longInventory);
        engine::Vec2 s = screenOf(w, x, y);
        EXPECT_FALSE(panel.contains(s.x, s.y));
        w.h.touchWorld(x, y);
    };
    offCentre(kX, kY);
    offCentre(kX, kY - at(1));
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 0);
    EXPECT_TRUE(b.live());
    w.d->longInventory->setActive(false);
    offCentre(kX, kY);
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 1);
}

TEST(TouchInput, IgnoredWhenThePlayerIsDead) {
    TouchWorld w;
    w.select(kind::wool);
    auto& b = w.put(kind::stone, kX, kY - at(1));
    w.s->live = false;
    w.touch(kX, kY);
    w.touch(kX, kY - at(1));
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 0);
    EXPECT_TRUE(b.live());
}

TEST(TouchInput, WorksDuringTheCountdownAndWhilePaused) {
    TouchWorld w;
    ASSERT_EQ(w.d->timerCount, 170);  // the clock has not started yet
    w.select(kind::wool);
    w.touch(kX, kY);
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 1);
    w.h.engine().time.timeScale = 0;
    w.touch(kX, kY - at(1));
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 2);
    w.touch(kX, kY);
    EXPECT_EQ(w.count(cloneOf(kind::wool)), 1);
}
