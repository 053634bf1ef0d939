// Screen-space UI: anchoring at several window sizes, hit tests, buttons driven by touches.
#include "engine/ui.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/engine_harness.hpp"

namespace enginetest {
namespace {

using engine::Button;
using engine::Canvas;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::Scene;
using engine::UIRect;
using engine::Vec2;

// Compares the rects field by field with 0.01 pixels of slack, because fitted scales such as 720 /
// 1280 = 0.5625 pixels a unit go through float arithmetic. Four separate expectations let a
// failure show which of x, y, w and h is off. GoogleTest reports the lines in here and not the
// caller's, so go by the test or case name to find the call.
void expectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.w, want.w, 0.01f);
    EXPECT_NEAR(got.h, want.h, 0.01f);
}

// Gives the object a UIRect for layout and an Image, which makes it something the hit tests can
// find. Inputs are canvas units with y up, whereas the rects read back later are screen pixels
// with y down. Tests keep the address of the returned object beyond the load callback.
GameObject& uiBox(Scene& s, std::string name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                  Vec2 pos, Vec2 size) {
    GameObject& o = s.create(std::move(name), parent);
    UIRect& r = o.addComponent<UIRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    // The offset runs from the anchor to the box's centre: {60, 60} from the bottom-left corner
    // with a size of 100 covers 10 to 110 units on both axes.
    r.anchoredPosition = pos;
    // With both anchors on one point this is the box's own size. With the anchors apart it is
    // added to the span between them: {-40, -40} over a 1280x720 canvas gives 1240x680, a margin
    // of 20 units on each side.
    r.size = size;
    o.addComponent<Image>();
    return o;
}

// One row of the layout table below. Rows are filled in by position, so a field inserted in the
// middle would shift the values after it; turning comes last with a default so that rows for an
// ordinary canvas can leave it out.
struct AnchorCase {
    const char* name;
    int width;
    int height;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pos;
    Vec2 size;
    Rect expected;         // screen pixels, y down
    bool turning = false;  // on a canvas that turns with the screen
};

// GoogleTest finds this by the parameter's namespace and prints the case name with it; without it
// a failure would dump the struct's raw bytes. It has to stay in the same namespace as AnchorCase.
void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state: the body makes its own harness per case, so one case's window size cannot leak
// into the next.
class Anchoring : public ::testing::TestWithParam<AnchorCase> {};

// The expected scale is the smaller of width / 1280 and height / 720. A 1600x720 window gives
// min(1.25, 1) = 1 pixel a unit and a canvas 1600 units wide, so the extra width becomes room and
// not magnification. With turning set, a portrait window is measured against 720x1280 instead:
// 768x1024 gives min(1.067, 0.8) = 0.8.
TEST_P(Anchoring, MapsTheReferenceCanvasToTheWindow) {
    const AnchorCase& c = GetParam();
    EngineHarness h;
    GameObject* box = nullptr;
    h.load([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>().turnsWithScreen = c.turning;
        box = &uiBox(s, "Box", &canvas, c.anchorMin, c.anchorMax, c.pos, c.size);
    });
    // The size changes after the scene is loaded and before the frame runs, so the layout has to
    // follow the window as it is now and not as it was at load.
    h.backend.windowWidth = c.width;
    h.backend.windowHeight = c.height;
    h.frames(1);
    // The same rect is read by two routes, through the engine and through the component, and both
    // must agree with the table.
    expectRect(h.engine.uiScreenRect(*box), c.expected);
    expectRect(box->getComponent<UIRect>()->screenRect(), c.expected);
}

// Anchors are fractions of the parent's rect with y up, so {0, 0} is its bottom-left corner and
// {1, 1} its top-right. Using this pair as minimum and maximum stretches a box over the whole
// parent.
constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};

// To work out a row, place the box in canvas units, flip y, then scale. For centre_offset_1080p
// the canvas is 1280x720 and the centre is (640 + 100, 360 - 50) = (740, 310); the left edge is
// 640 and the top is 360 up, which is 360 down; at 1.5 pixels a unit that is (960, 540) and
// 300x150. Case names become test names, so they must be unique and use letters, digits and
// underscores alone.
INSTANTIATE_TEST_SUITE_P(
    Ui, Anchoring,
    ::testing::Values(
        // A bottom-left 100x100 box centred at (60, 60).
        AnchorCase{"bottom_left_720p",
                   1280,
                   720,
                   kBottomLeft,
                   kBottomLeft,
                   {60, 60},
                   {100, 100},
                   {10, 610, 100, 100}},
        AnchorCase{"bottom_left_1080p",
                   1920,
                   1080,
                   kBottomLeft,
                   kBottomLeft,
                   {60, 60},
                   {100, 100},
                   {15, 915, 150, 150}},
        AnchorCase{"bottom_left_wide",
                   1600,
                   720,
                   kBottomLeft,
                   kBottomLeft,
                   {60, 60},
                   {100, 100},
                   {10, 610, 100, 100}},
        AnchorCase{"bottom_left_small",
                   640,
                   360,
                   kBottomLeft,
                   kBottomLeft,
                   {60, 60},
                   {100, 100},
                   {5, 305, 50, 50}},
        // Top-right: follows the right edge of a wider window.
        AnchorCase{"top_right_720p",
                   1280,
                   720,
                   kTopRight,
                   kTopRight,
                   {-60, -60},
                   {100, 100},
                   {1170, 10, 100, 100}},
        AnchorCase{"top_right_wide",
                   1600,
                   720,
                   kTopRight,
                   kTopRight,
                   {-60, -60},
                   {100, 100},
                   {1490, 10, 100, 100}},
        AnchorCase{"top_right_1080p",
                   1920,
                   1080,
                   kTopRight,
                   kTopRight,
                   {-60, -60},
                   {100, 100},
                   {1755, 15, 150, 150}},
        AnchorCase{
            "centre_wide", 1600, 720, kCentre, kCentre, {0, 0}, {200, 100}, {700, 310, 200, 100}},
        AnchorCase{"centre_offset_1080p",
                   1920,
                   1080,
                   kCentre,
                   kCentre,
                   {100, -50},
                   {200, 100},
                   {960, 540, 300, 150}},
        // Narrower than 16:9 the reference is fitted by its width: 960 wide is 0.75 pixels a
        // unit, and the canvas is 960 units tall.
        AnchorCase{"bottom_left_4_3", 960, 720, kBottomLeft, kBottomLeft, {60, 60}, {100, 100},
                   {7.5f, 637.5f, 75, 75}},
        AnchorCase{"top_right_portrait", 720, 1280, kTopRight, kTopRight, {-60, -60},
                   {100, 100}, {658.125f, 5.625f, 56.25f, 56.25f}},
        AnchorCase{"stretch_portrait", 720, 1280, kBottomLeft, kTopRight, {0, 0}, {0, 0},
                   {0, 0, 720, 1280}},
        // A canvas that turns with the screen lays a portrait screen out on 720x1280 fitted the
        // same way: a 720-wide phone at 1 pixel a unit, as when it is held sideways (1280x720).
        AnchorCase{"turning_top_right_portrait", 720, 1280, kTopRight, kTopRight, {-60, -60},
                   {100, 100}, {610, 10, 100, 100}, true},
        AnchorCase{"turning_stretch_portrait", 720, 1280, kBottomLeft, kTopRight, {0, 0}, {0, 0},
                   {0, 0, 720, 1280}, true},
        // A taller phone, 1.5 pixels a unit by its width: the canvas is 720x1600.
        AnchorCase{"turning_bottom_left_tall_phone", 1080, 2400, kBottomLeft, kBottomLeft,
                   {60, 60}, {100, 100}, {15, 2235, 150, 150}, true},
        // A less tall one is fitted by its height: 0.8 pixels a unit, the canvas 960x1280.
        AnchorCase{"turning_top_right_tablet", 768, 1024, kTopRight, kTopRight, {-60, -60},
                   {100, 100}, {680, 8, 80, 80}, true},
        // Landscape screens lay out as on any canvas.
        AnchorCase{"turning_bottom_left_4_3", 960, 720, kBottomLeft, kBottomLeft, {60, 60},
                   {100, 100}, {7.5f, 637.5f, 75, 75}, true},
        AnchorCase{"turning_top_right_1080p", 1920, 1080, kTopRight, kTopRight, {-60, -60},
                   {100, 100}, {1755, 15, 150, 150}, true},
        // Stretched over the whole canvas, then with a margin.
        AnchorCase{
            "stretch_wide", 1600, 720, kBottomLeft, kTopRight, {0, 0}, {0, 0}, {0, 0, 1600, 720}},
        AnchorCase{"stretch_margin_1080p",
                   1920,
                   1080,
                   kBottomLeft,
                   kTopRight,
                   {0, 0},
                   {-40, -40},
                   {30, 30, 1860, 1020}},
        AnchorCase{"bottom_strip",
                   1600,
                   720,
                   kBottomLeft,
                   Vec2{1, 0},
                   {0, 50},
                   {0, 100},
                   {0, 620, 1600, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiLayout, ChildrenFollowTheParentsRectAndScale) {
    EngineHarness h;
    GameObject* child = nullptr;
    GameObject* panel = nullptr;
    h.load([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        panel = &uiBox(s, "Panel", &canvas, kCentre, kCentre, {0, 0}, {400, 200});
        child = &uiBox(s, "Corner", panel, kTopRight, kTopRight, {0, 0}, {100, 100});
    });
    h.frames(1);
    // The panel covers 440 to 840 by 260 to 460, so its top-right corner is at (840, 260). The
    // child is centred on that corner, half of it outside the panel, and nothing clips its rect.
    expectRect(h.engine.uiScreenRect(*child), {790, 210, 100, 100});
    // No frame runs between this change and the next reads, so the rects must be worked out from
    // the current transforms. The halved panel covers 540 to 740 by 310 to 410; the child's centre
    // moves to (740, 310) and its own size halves to 50.
    panel->setLocalScale({0.5f, 0.5f});  // around the panel's pivot, its centre
    expectRect(h.engine.uiScreenRect(*child), {715, 285, 50, 50});
    expectRect(h.engine.uiScreenRect(*panel), {540, 310, 200, 100});
}

// Two overlapping images on one canvas and a later-sorted overlay canvas made first.
class HitTest : public ::testing::Test {
  protected:
    EngineHarness h;
    GameObject* back = nullptr;
    GameObject* front = nullptr;
    GameObject* overlay = nullptr;
    GameObject* label = nullptr;
    void SetUp() override {
        h.load([&](Scene& s) {
            GameObject& top = s.create("TopCanvas");
            // The sorting order has to beat creation order: this canvas is made first, yet its
            // image must come out on top.
            top.addComponent<Canvas>().sortingOrder = 5;
            overlay = &uiBox(s, "Overlay", &top, kCentre, kCentre, {0, 0}, {100, 100});
            GameObject& canvas = s.create("Canvas");
            canvas.addComponent<Canvas>();
            back = &uiBox(s, "Back", &canvas, kCentre, kCentre, {0, 0}, {400, 400});
            // On screen Back covers x 440 to 840 and Front 540 to 940, both y 160 to 560. They
            // share 540 to 840, where the later sibling is on top.
            front = &uiBox(s, "Front", &canvas, kCentre, kCentre, {100, 0}, {400, 400});
            label = &s.create("Label", &canvas);
            label->addComponent<UIRect>(kCentre, Vec2{-100, 0}, Vec2{50, 50});
            // The flag is set here for the text, while the images are hit without setting it. The
            // label covers x 515 to 565, straddling Front's left edge, and is made last so it lies
            // above both images.
            label->addComponent<engine::Text>("hi", 20).raycastTarget = true;
        });
        h.frames(1);
    }
    // Turns the hit list into names in the order the engine returns them, so a wrong order or an
    // extra object is readable in a failure.
    std::vector<std::string> namesAt(Vec2 p) {
        std::vector<std::string> out;
        for (GameObject* o : h.engine.uiHitAll(p)) out.push_back(o->name);
        return out;
    }
};

TEST_F(HitTest, TopmostFirst) {
    EXPECT_EQ(namesAt({640, 360}), (std::vector<std::string>{"Overlay", "Front", "Back"}));
    EXPECT_EQ(h.engine.uiHit({640, 360}), overlay);
    // x 480 lies on Back but left of both Front (540) and the label (515); x 900 is past Back's
    // right edge at 840 and still on Front.
    EXPECT_EQ(namesAt({480, 360}), (std::vector<std::string>{"Back"}));
    EXPECT_EQ(namesAt({900, 360}), (std::vector<std::string>{"Front"}));
    // x 540 is exactly Front's left edge, so this also fixes that the left edge counts as inside.
    EXPECT_EQ(namesAt({540, 360}), (std::vector<std::string>{"Label", "Front", "Back"}));
    EXPECT_TRUE(namesAt({5, 5}).empty());
    EXPECT_EQ(h.engine.uiHit({5, 5}), nullptr);
}

TEST_F(HitTest, OnlyActiveEnabledRaycastTargets) {
    // Each object is taken out by a different switch: the raycast flag, the component's enabled
    // flag and the object's active flag. No frame runs afterwards, so the queries must read the
    // flags as they stand.
    overlay->getComponent<Image>()->raycastTarget = false;
    front->getComponent<Image>()->enabled = false;
    label->setActive(false);
    EXPECT_EQ(namesAt({640, 360}), (std::vector<std::string>{"Back"}));
    EXPECT_EQ(namesAt({540, 360}), (std::vector<std::string>{"Back"}));
    // Back itself stays active; switching off its canvas must be enough to hide it from the hit
    // test.
    back->parent()->setActive(false);
    EXPECT_TRUE(namesAt({640, 360}).empty());
}

struct Press {
    Vec2 down;
    Vec2 up;
    bool quickTap = false;  // pressed and lifted within one frame
};

// The three counts are what the callbacks must have added up to by the end of the gesture. Rows
// are filled in by position, with the braces of press nested inside.
struct ButtonCase {
    const char* name;
    Press press;
    bool interactable;
    int presses;
    int releases;
    int clicks;
};

void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

// A 200x100 button in the middle of the screen whose image sits on a child.
class ButtonTouches : public ::testing::TestWithParam<ButtonCase> {
  protected:
    // The callbacks set in SetUp count into these fields, and GoogleTest builds a new fixture for
    // each case, so the counts start at zero.
    EngineHarness h;
    Button* button = nullptr;
    int presses = 0, releases = 0, clicks = 0;
    void SetUp() override {
        h.load([&](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& b = s.create("Button", &canvas);
            b.addComponent<UIRect>(kCentre, Vec2{0, 0}, Vec2{200, 100});
            button = &b.addComponent<Button>();
            // The Button's own object has no Image. The touch lands on this stretched child, and
            // the press has to find its way up to the Button on the parent.
            uiBox(s, "Face", &b, kBottomLeft, kTopRight, {0, 0}, {0, 0});
        });
        button->onPress = [this] { ++presses; };
        button->onRelease = [this] { ++releases; };
        button->onClick = [this] { ++clicks; };
    }
    // Replaces the whole touch list with finger 0 at a screen position, y down. The list stays as
    // set until changed, so a finger is held by running frames and gone only after a clear().
    void touch(Vec2 p, bool down) { h.backend.touches = {{0, p.x, p.y, down}}; }
};

TEST_P(ButtonTouches, PressReleaseAndClick) {
    const ButtonCase& c = GetParam();
    button->interactable = c.interactable;
    if (c.press.quickTap) {
        // A touch that first appears already lifted stands for a tap shorter than a frame. The
        // button never sees it down, yet must still report press, release and click; press.up is
        // not used on this path.
        touch(c.press.down, false);
        h.frames(1);
        h.backend.touches.clear();
        h.frames(2);
    } else {
        touch(c.press.down, true);
        h.frames(2);
        EXPECT_EQ(button->pressed, c.presses == 1);
        // The finger slides while still down and is lifted a frame later at the same point, so the
        // release is judged where the finger ended and not where it began.
        touch(c.press.up, true);
        h.frames(1);
        touch(c.press.up, false);
        h.frames(1);
        h.backend.touches.clear();
        h.frames(2);
    }
    EXPECT_EQ(presses, c.presses);
    EXPECT_EQ(releases, c.releases);
    EXPECT_EQ(clicks, c.clicks);
    // Whatever the gesture, a button must not be left pressed once the finger is gone.
    EXPECT_FALSE(button->pressed);
}

constexpr Vec2 kOnButton{640, 360};
// The button covers 540 to 740 by 310 to 410, so this point is 5 pixels inside its right and
// bottom edges.
constexpr Vec2 kOnButtonEdge{735, 405};
constexpr Vec2 kOffButton{100, 100};

// A click needs both ends of the gesture on the button. Sliding off still gives a release, hence
// 1, 1, 0 for release_elsewhere; sliding on from outside starts nothing, hence 0, 0, 0 for
// press_elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Ui, ButtonTouches,
    ::testing::Values(ButtonCase{"press_and_release_over", {kOnButton, kOnButton}, true, 1, 1, 1},
                      ButtonCase{"slide_within", {kOnButton, kOnButtonEdge}, true, 1, 1, 1},
                      ButtonCase{"release_elsewhere", {kOnButton, kOffButton}, true, 1, 1, 0},
                      ButtonCase{"press_elsewhere", {kOffButton, kOnButton}, true, 0, 0, 0},
                      ButtonCase{"quick_tap", {kOnButton, kOnButton, true}, true, 1, 1, 1},
                      ButtonCase{"not_interactable", {kOnButton, kOnButton}, false, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiTouches, ATouchBeginningOverATargetIsMarked) {
    EngineHarness h;
    h.load([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        uiBox(s, "Panel", &canvas, kBottomLeft, kBottomLeft, {100, 100}, {200, 200});
    });
    // Finger 1 starts on the panel (screen y 520..720), finger 2 in the open and slides onto it.
    h.backend.touches = {{1, 100, 620, true}, {2, 900, 100, true}};
    h.frames(1);
    // Fatal on purpose: the lines below dereference the touches, which are looked up by finger id
    // and not by place in the list.
    ASSERT_EQ(h.engine.input.touchCount(), 2);
    EXPECT_TRUE(h.engine.input.touch(1)->beganOverUI);
    EXPECT_FALSE(h.engine.input.touch(2)->beganOverUI);
    // The two fingers swap places. Neither mark may change, because it records where a touch began
    // and not where it is now.
    h.backend.touches = {{1, 900, 100, true}, {2, 100, 620, true}};
    h.frames(1);
    EXPECT_TRUE(h.engine.input.touch(1)->beganOverUI) << "kept for the life of the touch";
    EXPECT_FALSE(h.engine.input.touch(2)->beganOverUI);
}

TEST(UiTouches, AClickThatRemovesItsButtonIsSafe) {
    EngineHarness h;
    GameObject* obj = nullptr;
    h.load([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>();
        obj = &uiBox(s, "Close", &canvas, kCentre, kCentre, {0, 0}, {100, 100});
        obj->addComponent<Button>();
    });
    int clicks = 0;
    // The lifted touch below brings press, release and click from one gesture, as in the quick tap
    // case. Destroying the object in the release handler therefore lands between the release and
    // the click that would follow it.
    obj->getComponent<Button>()->onRelease = [&] { obj->scene().destroy(*obj); };
    obj->getComponent<Button>()->onClick = [&] { ++clicks; };
    h.backend.touches = {{0, 640, 360, false}};
    h.frames(1);
    h.backend.touches.clear();
    h.frames(3);
    EXPECT_TRUE(obj->destroyed());
    EXPECT_EQ(clicks, 0) << "gone before the click";
}

// A 200x200 stick at the bottom left, its knob a child.
class JoystickTest : public ::testing::Test {
  protected:
    EngineHarness h;
    engine::Joystick* stick = nullptr;
    GameObject* knob = nullptr;
    void SetUp() override {
        h.load([&](Scene& s) {
            GameObject& canvas = s.create("Canvas");
            canvas.addComponent<Canvas>();
            GameObject& base =
                uiBox(s, "Stick", &canvas, kBottomLeft, kBottomLeft, {200, 200}, {200, 200});
            stick = &base.addComponent<engine::Joystick>();
            knob = &uiBox(s, "Knob", &base, kCentre, kCentre, {0, 0}, {80, 80});
            stick->knob = knob;
        });
        // Lays the stick out before a test puts a finger on it.
        h.frames(1);
    }
};

TEST_F(JoystickTest, ATouchThatBeganOnItSteers) {
    // The centre is at screen (200, 520); the radius is 100 pixels.
    h.backend.touches = {{4, 200, 520, true}};
    h.frames(1);
    EXPECT_EQ(stick->touchId, 4);
    // From the centre this is 50 pixels right and 50 up (screen y falls from 520 to 470), and 50 /
    // 100 gives 0.5 on both axes. The knob moves by the same offset in canvas units.
    h.backend.touches = {{4, 250, 470, true}};
    h.frames(1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.5f) << "y up";
    EXPECT_EQ(knob->getComponent<UIRect>()->anchoredPosition, (Vec2{50, 50}));
    h.backend.touches = {{4, 900, 520, true}};  // dragged far right: clamped to the rim
    h.frames(1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-6f);
    h.backend.touches.clear();
    h.frames(2);
    // -1 means no finger holds the stick; the axes must fall back to zero along with it.
    EXPECT_EQ(stick->touchId, -1);
    EXPECT_EQ(stick->Horizontal(), 0.0f);
}

TEST(Joystick, TheKnobReachesTheRimOnACanvasThatTurnsWithTheScreen) {
    EngineHarness h;
    engine::Joystick* stick = nullptr;
    GameObject* knob = nullptr;
    h.load([&](Scene& s) {
        GameObject& canvas = s.create("Canvas");
        canvas.addComponent<Canvas>().turnsWithScreen = true;
        GameObject& base =
            uiBox(s, "Stick", &canvas, kBottomLeft, kBottomLeft, {200, 200}, {200, 200});
        stick = &base.addComponent<engine::Joystick>();
        knob = &uiBox(s, "Knob", &base, kCentre, kCentre, {0, 0}, {80, 80});
        stick->knob = knob;
    });
    // Portrait, 1 pixel a unit: the stick's centre at (200, 1080), its rim 100 pixels away.
    h.backend.windowWidth = 720;
    h.backend.windowHeight = 1280;
    h.frames(1);
    h.backend.touches = {{4, 200, 1080, true}};
    h.frames(1);
    h.backend.touches = {{4, 900, 1080, true}};
    h.frames(1);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 1.0f);
    // The knob's travel is in canvas units: half the stick's 200, to the right. Its centre is then
    // at (300, 1080), and taking off half of its 80 pixels gives (260, 1040).
    EXPECT_EQ(knob->getComponent<UIRect>()->anchoredPosition, (Vec2{100, 0}));
    expectRect(h.engine.uiScreenRect(*knob), {260, 1040, 80, 80});
}

TEST_F(JoystickTest, ATouchBeganElsewhereDoesNotSteer) {
    h.backend.touches = {{1, 900, 300, true}};
    h.frames(1);
    // The finger is now well inside the stick, at the spot that reads 0.5 in the steering test.
    // Only where it began keeps it from steering.
    h.backend.touches = {{1, 250, 470, true}};
    h.frames(1);
    EXPECT_EQ(stick->touchId, -1);
    EXPECT_EQ(stick->Horizontal(), 0.0f);
}

TEST_F(JoystickTest, KeysAndScriptsDriveTheSameAxes) {
    // Runs on the input gathered at each poll, so Left stays held for the rest of the test,
    // including while the scripted axes are set. Reading 0.25 instead of -1 shows that the
    // scripted value wins over the key.
    h.backend.onPoll = [](engine::InputFrame& f) {
        f.keys[static_cast<int>(engine::Key::Left)] = true;
    };
    h.frames(1);
    EXPECT_EQ(stick->Horizontal(), -1.0f);
    h.engine.input.scriptedAxes = Vec2{0.25f, -0.75f};
    h.frames(1);
    EXPECT_EQ(stick->Horizontal(), 0.25f);
    EXPECT_EQ(stick->Vertical(), -0.75f);
}

TEST_F(JoystickTest, HiddenSwitchedOffOrRemovedReadsZeroAndIsLetGo) {
    enum How { Hide, SwitchOff, HideParent };
    // One fixture serves all three ways, so each round has to undo what it changed. The number
    // printed on failure is the enum's value: 0 Hide, 1 SwitchOff, 2 HideParent.
    for (How how : {Hide, SwitchOff, HideParent}) {
        h.backend.touches = {{4, 200, 520, true}};
        h.frames(1);
        h.backend.touches = {{4, 300, 520, true}};  // held at the rim, to the right
        h.frames(1);
        ASSERT_FLOAT_EQ(stick->Horizontal(), 1.0f) << how;
        GameObject& obj = stick->gameObject();
        if (how == Hide) obj.setActive(false);
        if (how == SwitchOff) stick->enabled = false;
        if (how == HideParent) obj.parent()->setActive(false);
        // Read before any frame has run: the axes must drop to zero at once, not at the stick's
        // next update.
        EXPECT_EQ(stick->Horizontal(), 0.0f) << how;
        EXPECT_EQ(stick->Vertical(), 0.0f) << how;
        h.frames(2);  // the finger is still down
        EXPECT_EQ(stick->Horizontal(), 0.0f) << how;
        EXPECT_EQ(stick->touchId, -1) << how;
        // Shown again with the finger still held where it was: it does not steer by itself.
        obj.setActive(true);
        obj.parent()->setActive(true);
        stick->enabled = true;
        h.frames(1);
        EXPECT_EQ(stick->Horizontal(), 0.0f) << how;
        // Lifting the finger and letting a frame pass makes finger 4 a new touch in the next
        // round; otherwise it would count as the old one, which may not steer.
        h.backend.touches.clear();
        h.frames(1);
    }
}

}  // namespace
}  // namespace enginetest
