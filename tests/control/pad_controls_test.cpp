// The game on a gamepad: the cell cursor on the right stick and its reach, the triggers against
// a tap, the shoulder buttons on the bar, the face buttons and Start on the game's buttons, the
// touch controls hiding, and a pad pulled out mid-game.
#include "control/pad_controls.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "control/build_aids_world.hpp"
#include "hub/inventory.hpp"

using aids_support::AidsWorld;
using engine::PadAxis;
using engine::PadButton;
using game::TouchAction;
using touch_support::at;
using touch_support::cloneOf;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

constexpr float kCellSize = 1.6f;
constexpr float kPlacingReach = 4.0f;  // a cell's centre nearer than this takes a block

// The touch world with a simulated pad plugged in: what it holds goes into every frame.
class PadWorld : public AidsWorld {
  public:
    explicit PadWorld(unsigned seed = 1) : AidsWorld(seed) {
        pad = h.scene().mainCamera()->getComponent<game::PadControls>();
        auto base = h.engine().inputHook;
        h.engine().inputHook = [this, base](engine::InputFrame& f) {
            if (base) base(f);
            if (!plugged) return;
            f.pad = state;
            f.pad.connected = true;
        };
    }
    void hold(PadButton b, bool on) { state.buttons[static_cast<int>(b)] = on; }
    void axis(PadAxis a, float v) { state.axes[static_cast<int>(a)] = v; }
    // Down for a frame, then up for a frame.
    void press(PadButton b) {
        hold(b, true);
        h.frames(1);
        hold(b, false);
        h.frames(1);
    }
    void pull(PadAxis trigger) {
        axis(trigger, 1);
        h.frames(1);
        axis(trigger, 0);
        h.frames(1);
    }
    // The right stick pushed for one frame and let go: one cell.
    void nudge(int x, int y) {
        axis(PadAxis::RightX, static_cast<float>(x));
        axis(PadAxis::RightY, static_cast<float>(y));
        h.frames(1);
        axis(PadAxis::RightX, 0);
        axis(PadAxis::RightY, 0);
        h.frames(1);
    }
    // The cursor walked a cell at a time to this cell, from the character's.
    void goTo(game::CellOffset target) {
        for (int i = 0; i < 8 && !(pad->offset() == target); ++i) {
            game::CellOffset o = pad->offset();
            nudge(target.x > o.x ? 1 : (target.x < o.x ? -1 : 0),
                  target.y > o.y ? 1 : (target.y < o.y ? -1 : 0));
        }
    }
    float reachOfCursor() {
        engine::Vec2 c = pad->cursorPoint();
        engine::Vec3 p = d->player->position();
        return std::hypot(c.x - p.x, c.y - p.y);
    }

    // By name, shown or hidden.
    engine::GameObject& object(const std::string& name) {
        for (auto* o : h.scene().worldObjects())
            if (o->name == name) return *o;
        throw std::runtime_error("no object " + name);
    }

    game::PadControls* pad = nullptr;
    engine::PadState state;
    bool plugged = true;
};

}  // namespace

TEST(PadCursor, MovesWholeCellsAndNeverLeavesThePlacingReach) {
    PadWorld w;
    ASSERT_NE(w.pad, nullptr);
    w.select(kind::wool);
    w.press(PadButton::A);  // the pad wakes
    w.s->inventory.itemValue[0] = 1;
    // From its start beside the character, one push moves it one cell.
    game::CellOffset start = w.pad->offset();
    w.nudge(0, 1);
    EXPECT_EQ(w.pad->offset().x, start.x);
    EXPECT_EQ(w.pad->offset().y, start.y + 1);
    w.nudge(0, -1);
    EXPECT_EQ(w.pad->offset().y, start.y);
    // Held, it repeats; at the edge of reach it stops. The character hangs at a cell's centre,
    // so cells n, m away are in reach while 1.6 * sqrt(n^2 + m^2) < 4.
    struct Case {
        const char* name;
        float x, y;  // the right stick, held
        game::CellOffset expected;
    };
    const Case cases[] = {
        {"right", 1, 0, {2, 0}},
        {"left", -1, 0, {-2, 0}},
        {"up", 0, 1, {0, 2}},
        {"down", 0, -1, {0, -2}},
        // Diagonally it slides along the edge: (2, 1) is in reach, (2, 2) and (3, 1) are not.
        {"up_right", 1, 1, {2, 1}},
        {"down_left", -1, -1, {-2, -1}},
    };
    for (const auto& c : cases) {
        w.goTo({0, 0});
        ASSERT_EQ(w.pad->offset(), (game::CellOffset{0, 0}));
        w.axis(PadAxis::RightX, c.x);
        w.axis(PadAxis::RightY, c.y);
        for (int i = 0; i < 180; ++i) {
            w.h.frames(1);
            ASSERT_LT(w.reachOfCursor(), kPlacingReach) << c.name << " frame " << i;
        }
        w.axis(PadAxis::RightX, 0);
        w.axis(PadAxis::RightY, 0);
        w.h.frames(1);
        EXPECT_EQ(w.pad->offset(), c.expected)
            << c.name << ": " << w.pad->offset().x << "," << w.pad->offset().y;
        // It shows where it is, as the mouse's cursor would there: an empty cell in reach.
        EXPECT_EQ(w.cursor->shown(), TouchAction::Place) << c.name;
        EXPECT_NEAR(w.cursor->shownCell().x, at(TouchWorld::kColumn) + c.expected.x * kCellSize,
                    1e-4f);
        EXPECT_NEAR(w.cursor->shownCell().y, at(TouchWorld::kRow) + c.expected.y * kCellSize,
                    1e-4f);
    }
    // The character moves off its cell's centre, away from the cursor: the cursor follows it
    // back into reach.
    w.goTo({2, 1});
    ASSERT_EQ(w.pad->offset(), (game::CellOffset{2, 1}));
    w.putPlayer(at(TouchWorld::kColumn) - 0.75f, at(TouchWorld::kRow) - 0.75f);
    w.h.frames(2);
    EXPECT_LT(w.reachOfCursor(), kPlacingReach);
    EXPECT_NE(w.pad->offset(), (game::CellOffset{2, 1}));
}

TEST(PadCursor, OverABlockItShowsABreakOrOutOfReach) {
    PadWorld w;
    w.select(kind::wool);
    w.press(PadButton::A);
    // A block 1 cell right breaks (under 3.3); 2 cells right and 1 up (3.58) is out of reach.
    const float x1 = at(TouchWorld::kColumn + 1), y0 = at(TouchWorld::kRow);
    const float x2 = at(TouchWorld::kColumn + 2), y1 = at(TouchWorld::kRow + 1);
    w.put(kind::stone, x1, y0);
    w.put(kind::stone, x2, y1);
    w.settle();
    w.goTo({1, 0});
    EXPECT_EQ(w.cursor->shown(), TouchAction::Break);
    w.nudge(1, 1);
    ASSERT_EQ(w.pad->offset(), (game::CellOffset{2, 1}));
    EXPECT_EQ(w.cursor->shown(), TouchAction::OutOfReach);
    // The right trigger there does what a tap does out of reach: nothing breaks.
    w.pull(PadAxis::RT);
    w.settle();
    EXPECT_NE(w.inCell(cloneOf(kind::stone), x2, y1), nullptr);
}

// The same world twice; one taps the cursor's cell, the other pulls the right trigger.
TEST(PadCursor, TheRightTriggerDoesWhatATapOnTheCursorsCellDoes) {
    struct Case {
        const char* name;
        int item;                 // selected
        game::CellOffset target;  // the cursor's cell, from the character's
        int block;                // standing there first, -1 for none
        int below;                // standing under it, -1 for none
        const char* seen;         // what a tap leaves there, among the rest
    };
    const Case cases[] = {
        {"place_in_the_air", kind::wool, {1, 0}, -1, -1, "wool(Clone)"},
        {"place_on_a_block", kind::wool, {1, 0}, -1, kind::stone, "wool(Clone)"},
        {"break_a_block", kind::wool, {1, -1}, kind::stone, -1, "drops 1"},
        {"break_wood_beside", kind::stone, {-1, 0}, kind::wood, -1, "drops 1"},
        {"plant_in_the_air_is_refused", kind::grana, {1, 1}, -1, -1, "banner"},
    };
    auto play = [](const Case& c, bool byTrigger) {
        PadWorld w(5);
        w.select(c.item, 3);
        const float x = at(TouchWorld::kColumn + c.target.x);
        const float y = at(TouchWorld::kRow + c.target.y);
        if (c.block >= 0) w.put(c.block, x, y);
        if (c.below >= 0) w.put(c.below, x, y - kCellSize);
        w.settle();
        w.press(PadButton::A);
        w.goTo(c.target);
        EXPECT_EQ(w.pad->offset(), c.target) << c.name;
        if (byTrigger) {
            w.pull(PadAxis::RT);
        } else {
            engine::Vec2 p = w.pad->cursorPoint();
            w.h.touchWorld(p.x, p.y);
        }
        w.settle();
        std::string seen;
        for (const auto& hit : w.h.scene().physics().overlapPointAll({x, y}))
            seen += hit.object->name + " ";
        seen += "| drops " + std::to_string(w.drops());
        seen += " | left " + std::to_string(w.s->inventory.itemValue[0]);
        seen += w.bannerShown() ? " | banner" : "";
        return seen;
    };
    for (const auto& c : cases) {
        std::string tapped = play(c, false);
        std::string pulled = play(c, true);
        EXPECT_EQ(pulled, tapped) << c.name;
        EXPECT_NE(tapped.find(c.seen), std::string::npos) << c.name << ": " << tapped;
    }
}

TEST(PadCursor, TheLeftTriggerPicksTheBlueprintsMaterialAsARightClick) {
    PadWorld w;
    int shadow = w.freeShadow();
    ASSERT_GE(shadow, 0);
    engine::GameObject* cell = w.d->blockSenkaFolder->children()[static_cast<std::size_t>(shadow)];
    int k = game::kindOfBlockName(cell->name);
    // The character beside the shadow cell; the material sits in a slot beyond the bar.
    w.putPlayer(cell->position().x - kCellSize, cell->position().y);
    w.select(kind::wool, 1, 0);
    w.select(k, 1, 25);
    w.d->globalItemSelected = 0;
    w.press(PadButton::A);
    w.goTo({1, 0});
    ASSERT_EQ(w.pad->offset(), (game::CellOffset{1, 0}));
    w.pull(PadAxis::LT);
    EXPECT_EQ(w.d->globalItemSelected, 25);
}

TEST(PadButtons, TheShouldersStepThroughTheBarAndWrap) {
    PadWorld w;
    const int bar = static_cast<int>(w.d->inventoryShortButtons.size());
    ASSERT_GT(bar, 1);
    w.d->globalItemSelected = 0;
    w.press(PadButton::RB);
    EXPECT_EQ(w.d->globalItemSelected, 1);
    w.press(PadButton::LB);
    w.press(PadButton::LB);
    EXPECT_EQ(w.d->globalItemSelected, bar - 1) << "left of the first slot is the last";
    w.press(PadButton::RB);
    EXPECT_EQ(w.d->globalItemSelected, 0) << "right of the last slot is the first";
    // Held, a shoulder steps once.
    w.hold(PadButton::RB, true);
    w.h.frames(30);
    w.hold(PadButton::RB, false);
    w.h.frames(1);
    EXPECT_EQ(w.d->globalItemSelected, 1);
    // From a slot chosen in the bag, beyond the bar, the shoulders land on the bar's ends.
    w.d->globalItemSelected = bar + 5;
    w.press(PadButton::RB);
    EXPECT_EQ(w.d->globalItemSelected, 0);
    w.d->globalItemSelected = bar + 5;
    w.press(PadButton::LB);
    EXPECT_EQ(w.d->globalItemSelected, bar - 1);
}

TEST(PadButtons, YOpensTheBagXTheCraftingPanelStartPauses) {
    PadWorld w;
    w.h.seconds(4.3);  // the countdown, after which the bar and the pause button show
    auto open = [&](const engine::ObjectRef& r) { return r && r->activeInHierarchy(); };
    w.press(PadButton::Y);
    EXPECT_TRUE(open(w.d->longInventory));
    w.press(PadButton::Y);
    EXPECT_FALSE(open(w.d->longInventory));

    w.press(PadButton::X);
    engine::GameObject* craft = w.h.find("craftButton");
    ASSERT_NE(craft, nullptr);
    bool crafting = false;
    for (const char* panel : {"craftPanelClose", "craftSelfPanelClose"})
        if (auto* o = w.h.find(panel); o && o->live()) crafting = true;
    EXPECT_TRUE(crafting) << "the crafting panel is up";
    // Over the panel the world takes no pull of the trigger, as it takes no tap.
    const int blocks = static_cast<int>(w.d->blocksFolder->children().size());
    w.pull(PadAxis::RT);
    w.settle();
    EXPECT_EQ(static_cast<int>(w.d->blocksFolder->children().size()), blocks);
    w.press(PadButton::X);
    for (const char* panel : {"craftPanelClose", "craftSelfPanelClose"})
        if (auto* o = w.h.find(panel)) {
            EXPECT_FALSE(o->live()) << panel;
        }

    w.press(PadButton::Start);
    EXPECT_TRUE(open(w.d->pauseUI));
    EXPECT_EQ(w.h.engine().time.timeScale, 0.0f);
    // Under the pause menu neither the bag nor the crafting panel opens.
    w.press(PadButton::Y);
    w.press(PadButton::X);
    EXPECT_FALSE(open(w.d->longInventory));
    for (const char* panel : {"craftPanelClose", "craftSelfPanelClose"})
        if (auto* o = w.h.find(panel)) {
            EXPECT_FALSE(o->live()) << panel;
        }
    w.press(PadButton::Start);
    EXPECT_FALSE(open(w.d->pauseUI));
    EXPECT_GT(w.h.engine().time.timeScale, 0.0f);
}

TEST(PadButtons, BPressesTheActionButtonThatShowsAndBackThrows) {
    PadWorld w;
    w.h.seconds(4.3);
    std::vector<std::string> pressed;
    for (const char* name :
         {"eatButton", "attackButton", "sleepButton", "lighterButton", "throwButton"}) {
        auto* b = w.object(name).getComponent<engine::Button>();
        b->onClick = [&pressed, name] { pressed.emplace_back(name); };
    }
    auto show = [&](const char* name, bool on) { w.object(name).setActive(on); };
    for (const char* name : {"eatButton", "attackButton", "sleepButton", "lighterButton"})
        show(name, false);
    w.press(PadButton::B);
    EXPECT_TRUE(pressed.empty()) << "no action shows";
    show("sleepButton", true);
    w.press(PadButton::B);
    show("attackButton", true);
    w.press(PadButton::B);
    w.press(PadButton::Back);
    EXPECT_EQ(pressed, (std::vector<std::string>{"sleepButton", "attackButton", "throwButton"}));
}

TEST(PadTouchControls, HideWhileThePadPlaysAndComeBackWithATouch) {
    PadWorld w;
    w.h.seconds(4.3);
    auto alpha = [&](const char* name) {
        return w.h.find(name)->getComponent<engine::Image>()->color.a;
    };
    const float jump = alpha("jumpButton");
    ASSERT_GT(jump, 0.0f);
    ASSERT_FALSE(w.h.engine().input.padInUse()) << "plugged in, not yet used";
    // A stick resting near its centre does not wake it; a push does.
    w.axis(PadAxis::LeftX, 0.3f);
    w.h.frames(2);
    EXPECT_FALSE(w.h.engine().input.padInUse());
    w.axis(PadAxis::LeftX, 0);
    w.press(PadButton::A);
    EXPECT_TRUE(w.pad->touchControlsHidden());
    EXPECT_EQ(alpha("jumpButton"), 0.0f);
    EXPECT_EQ(alpha("throwButton"), 0.0f);
    // A tap on a hidden button still presses it, and brings the controls back.
    bool thrown = false;
    w.h.find("throwButton")->getComponent<engine::Button>()->onClick = [&] { thrown = true; };
    ASSERT_TRUE(w.h.tap("throwButton"));
    EXPECT_TRUE(thrown);
    EXPECT_FALSE(w.pad->touchControlsHidden());
    EXPECT_EQ(alpha("jumpButton"), jump);
}

TEST(PadHotPlug, PullingThePadOutMidGameLeavesNothingHeld) {
    PadWorld w;
    w.h.seconds(4.3);
    auto* rb = w.d->player->getComponent<engine::RigidBody>();
    w.plugged = false;
    w.h.frames(1);
    // Plugged in mid-game, pushed right and holding the jump and the triggers.
    w.plugged = true;
    w.axis(PadAxis::LeftX, 1);
    w.axis(PadAxis::RT, 0.2f);
    w.hold(PadButton::LB, true);
    w.h.frames(20);
    ASSERT_TRUE(w.s->move);
    ASSERT_GT(rb->velocity().x, 0.0f);
    ASSERT_TRUE(w.h.engine().input.padInUse());
    // Pulled out with all of that held.
    w.plugged = false;
    w.h.frames(3);
    const engine::Input& in = w.h.engine().input;
    EXPECT_FALSE(in.padConnected());
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
        EXPECT_EQ(in.padAxis(static_cast<PadAxis>(a)), 0.0f) << "axis " << a;
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        EXPECT_FALSE(in.padHeld(static_cast<PadButton>(b))) << "button " << b;
    EXPECT_FALSE(in.padInUse());
    EXPECT_FALSE(w.s->move) << "the character stops";
    EXPECT_FLOAT_EQ(rb->velocity().x, 0.0f);
    EXPECT_FALSE(w.pad->touchControlsHidden());
    // Plugged in again with nothing held: nothing moves and nothing was pressed.
    w.state = engine::PadState{};
    int slot = w.d->globalItemSelected;
    w.plugged = true;
    w.h.frames(10);
    EXPECT_FALSE(w.s->move);
    EXPECT_EQ(w.d->globalItemSelected, slot);
}
