// The target cursor under the mouse, the answer a touch gets, and the right-click pick.
#include <gtest/gtest.h>

#include <cmath>

#include "control/build_aids_world.hpp"
#include "hub/inventory.hpp"

using aids_support::AidsWorld;
using game::TouchAction;
using touch_support::at;
using touch_support::cloneOf;
using touch_support::TouchWorld;
namespace kind = game::kind;

namespace {

const float kPX = at(TouchWorld::kColumn);
const float kPY = at(TouchWorld::kRow);

const char* label(TouchAction a) {
    switch (a) {
        case TouchAction::None:
            return "none";
        case TouchAction::Place:
            return "place";
        case TouchAction::Break:
            return "break";
        case TouchAction::OutOfReach:
            return "out of reach";
    }
    return "?";
}

// The frame's first strip (or its outline sprite): the cursor's colour.
engine::Color frameColour(AidsWorld& w) {
    auto* frame = w.h.scene().find("cursorFrame");
    if (!frame || frame->childCount() == 0) return {};
    auto* sr = frame->child(0)->getComponent<engine::SpriteRenderer>();
    return sr ? sr->color : engine::Color{};
}

bool isRed(engine::Color c) {
    return c.r > 0.8f && c.g < 0.4f && c.b < 0.4f;
}
bool isWhite(engine::Color c) {
    return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
}

}  // namespace

TEST(BuildCursor, ShowsWhatATapWouldDoFromTheReachRules) {
    // Reach is measured from the character to the cell's centre (place: under 4) or to the
    // block's centre (break: under 3.3). Offsets in cells from the character's cell.
    struct Case {
        float dx, dy;  // world units from the character
        bool block;    // a block stands there
        TouchAction expected;
    };
    const float c = 1.6f;
    const Case cases[] = {
        {c, 0, false, TouchAction::Place},
        {2 * c, 0, false, TouchAction::Place},           // 3.2
        {2 * c, c, false, TouchAction::Place},           // 3.58
        {0, -2 * c, false, TouchAction::Place},          // 3.2 below
        {3 * c, 0, false, TouchAction::OutOfReach},      // 4.8
        {2 * c, 2 * c, false, TouchAction::OutOfReach},  // 4.53
        {c, 0, true, TouchAction::Break},
        {2 * c, 0, true, TouchAction::Break},       // 3.2
        {0, 2 * c, true, TouchAction::Break},       // 3.2 above
        {2 * c, c, true, TouchAction::OutOfReach},  // 3.58: near enough to place only
        {-2 * c, -c, true, TouchAction::OutOfReach},
        {3 * c, 0, true, TouchAction::OutOfReach},
    };
    for (const Case& k : cases) {
        AidsWorld w;
        w.select(kind::wool);
        float x = kPX + k.dx, y = kPY + k.dy;
        if (k.block) w.put(kind::stone, x, y);
        w.settle();
        w.putPlayer(kPX, kPY);
        w.hoverWorld(x, y);
        w.h.frames(2);
        SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy << " block " << k.block);
        EXPECT_EQ(w.cursor->shown(), k.expected) << label(w.cursor->shown());
        EXPECT_FLOAT_EQ(w.cursor->shownCell().x, x);
        EXPECT_FLOAT_EQ(w.cursor->shownCell().y, y);
        // What a player sees: a white frame, a crack, or a red frame.
        bool framed = k.expected != TouchAction::Break;
        EXPECT_EQ(w.live("cursorFrame"), framed);
        EXPECT_EQ(w.live("cursorCrack"), !framed);
        if (k.expected == TouchAction::Place) {
            EXPECT_TRUE(isWhite(frameColour(w)));
        }
        if (k.expected == TouchAction::OutOfReach) {
            EXPECT_TRUE(isRed(frameColour(w)));
        }

        // A tap there does just what the cursor said.
        w.hideBanner();
        int stones = w.count(cloneOf(kind::stone));
        w.touch(x, y);
        w.settle();
        bool wool = w.inCell(cloneOf(kind::wool), x, y) != nullptr;
        EXPECT_EQ(wool, k.expected == TouchAction::Place);
        int broken = stones - w.count(cloneOf(kind::stone));
        EXPECT_EQ(broken, k.expected == TouchAction::Break ? 1 : 0);
    }
}

TEST(BuildCursor, ReachEdgesAreStrict) {
    // An empty cell four units from the character is out of reach, a hair less is not; a block
    // 3.3 units away (wherever it stands) is out of reach, a hair less is not.
    struct Case {
        float playerX, targetX;
        bool block;
        TouchAction expected;
    };
    const float cellX = at(TouchWorld::kColumn + 2);
    const Case cases[] = {
        {cellX - 3.99f, cellX, false, TouchAction::Place},
        {cellX - 4.0f, cellX, false, TouchAction::OutOfReach},
        {cellX + 4.0f, cellX, false, TouchAction::OutOfReach},
        {0, 3.29f, true, TouchAction::Break},
        {0, 3.3f, true, TouchAction::OutOfReach},
        {0, -3.3f, true, TouchAction::OutOfReach},
    };
    for (const Case& k : cases) {
        AidsWorld w;
        w.select(kind::wool);
        if (k.block) w.put(kind::stone, k.targetX, kPY);
        w.settle();
        w.putPlayer(k.playerX, kPY);
        w.hoverWorld(k.targetX, kPY);
        w.h.frames(2);
        EXPECT_EQ(w.cursor->shown(), k.expected)
            << k.playerX << " -> " << k.targetX << ": " << label(w.cursor->shown());
    }
}

TEST(BuildCursor, HiddenWhenATapWouldNotActOnTheWorld) {
    struct Case {
        const char* label;
        void (*setUp)(AidsWorld&);
    };
    const float x = at(TouchWorld::kColumn + 1), y = kPY;  // an empty cell within reach
    const Case cases[] = {
        {"no mouse over the window", [](AidsWorld& w) { w.leaveWindow(); }},
        {"over a control", [](AidsWorld& w) { ASSERT_TRUE(w.hoverUi("zoomInButton")); }},
        {"paused", [](AidsWorld& w) { ASSERT_TRUE(w.h.tap("pauseButton")); }},
        {"the game ended", [](AidsWorld& w) { w.d->CheckFinish(); }},
        {"the bag is open", [](AidsWorld& w) { w.d->longInventory->setActive(true); }},
        {"nothing to place selected", [](AidsWorld& w) { w.select(kind::wool, 0); }},
        {"food selected", [](AidsWorld& w) { w.select(kind::apple, 3); }},
    };
    for (const Case& k : cases) {
        AidsWorld w;
        w.select(kind::wool);
        w.hoverWorld(x, y);
        w.h.frames(2);
        ASSERT_EQ(w.cursor->shown(), TouchAction::Place) << k.label;
        k.setUp(w);
        w.h.frames(2);
        EXPECT_EQ(w.cursor->shown(), TouchAction::None) << k.label;
        EXPECT_FALSE(w.live("cursorFrame")) << k.label;
        EXPECT_FALSE(w.live("cursorCrack")) << k.label;
    }
}

TEST(BuildCursor, ATouchInReachFlashesTheCellItActedOn) {
    AidsWorld w;
    w.select(kind::wool);
    const float x = at(TouchWorld::kColumn + 1), y = kPY;
    w.touch(x, y);
    auto* flash = w.h.scene().find("touchFlash");
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->live());
    EXPECT_FLOAT_EQ(flash->position().x, x);
    EXPECT_FLOAT_EQ(flash->position().y, y);
    EXPECT_FALSE(w.live("touchRing"));
    EXPECT_FALSE(w.live("reachCircle"));
    w.h.seconds(0.5);  // brief
    EXPECT_FALSE(flash->live());
}

TEST(BuildCursor, ATouchOutOfReachRingsWhereItLandedAndShowsTheReach) {
    struct Case {
        bool block;
        float reach;  // the rule's reach for that tap: 4 to place, 3.3 to break
    };
    for (Case k : {Case{false, 4.0f}, Case{true, 3.3f}}) {
        AidsWorld w;
        w.select(kind::wool);
        const float x = at(TouchWorld::kColumn + 3), y = at(TouchWorld::kRow + 1);  // 5.06 away
        if (k.block) w.put(kind::stone, x, y);
        w.settle();
        w.touch(x + 0.3f, y - 0.2f);
        auto* ring = w.h.scene().find("touchRing");
        auto* reach = w.h.scene().find("reachCircle");
        ASSERT_TRUE(ring && reach);
        EXPECT_TRUE(ring->live());
        EXPECT_NEAR(ring->position().x, x + 0.3f, 0.05f);
        EXPECT_NEAR(ring->position().y, y - 0.2f, 0.05f);
        EXPECT_FALSE(w.live("touchFlash"));
        w.h.frames(10);
        ASSERT_TRUE(reach->live());
        engine::Vec3 me = w.d->player->position();
        EXPECT_NEAR(reach->position().x, me.x, 0.01f);
        EXPECT_NEAR(reach->position().y, me.y, 0.01f);
        // Every part of the circle lies on the reach around the character, and shows.
        ASSERT_GT(reach->childCount(), 0);
        // The circle shows, drawn on the reach around the character: a ring drawn across a
        // little more than the reach's diameter, or dots at the reach from the character.
        const auto& atlas = w.h.engine().atlas();
        for (auto* part : reach->children()) {
            auto* sr = part->getComponent<engine::SpriteRenderer>();
            EXPECT_GT(sr->color.a, 0.0f);
            auto p = part->position();
            float r = std::hypot(p.x - me.x, p.y - me.y);
            if (reach->childCount() > 1) {
                EXPECT_NEAR(r, k.reach, 0.01f);
            } else {
                const auto* reg = atlas.region(sr->sprite);
                ASSERT_NE(reg, nullptr);
                float across = static_cast<float>(reg->w) / 10.0f * part->lossyScale().x;
                EXPECT_NEAR(r, 0.0f, 0.01f);
                EXPECT_GE(across, 2 * k.reach);
                EXPECT_LT(across, 2 * k.reach * 1.2f);
            }
        }
        w.h.seconds(1.5);  // for a moment only
        EXPECT_FALSE(ring->live());
        EXPECT_FALSE(reach->live());
    }
}

namespace {

// Beside the blueprint, which the camera then shows.
struct PickWorld : AidsWorld {
    PickWorld() {
        putPlayer(at(0), at(7));
        for (int i = 0; i < game::Inventory::kSlots; ++i) {
            auto slot = static_cast<std::size_t>(i);
            s->inventory.itemName[slot] = "";
            s->inventory.itemValue[slot] = 0;
            s->inventory.itemIndex[slot] = 0;
        }
        d->globalItemSelected = 0;
    }
    void give(int slot, int k, int count = 4) {
        auto i = static_cast<std::size_t>(slot);
        s->inventory.itemName[i] = std::string(game::kMaterials[k].name);
        s->inventory.itemIndex[i] = k;
        s->inventory.itemValue[i] = count;
    }
    engine::GameObject* shadow(int index) { return d->blockSenkaFolder->child(index); }
    int kindOf(engine::GameObject& shadow) { return game::kindOfBlockName(shadow.name); }
    // A blueprint kind other than k.
    int otherKind(int k) {
        for (auto* sh : d->blockSenkaFolder->children())
            if (kindOf(*sh) != k) return kindOf(*sh);
        return kind::stone;
    }
};

}  // namespace

TEST(BuildCursor, RightClickOnAShadowPicksTheSlotWithItsMaterial) {
    struct Case {
        const char* label;
        int slotWithKind;  // -1: in no slot
        int secondSlot;    // -1: none; a second slot holding it
        int selectedBefore;
        int expected;
    };
    const Case cases[] = {
        {"in the bar", 5, -1, 0, 5},
        {"in the bag", 23, -1, 0, 23},
        {"in two slots: the first", 7, 31, 0, 7},
        {"already selected: stays", 31, 7, 31, 31},
        {"in no slot: nothing changes", -1, -1, 3, 3},
    };
    for (const Case& k : cases) {
        PickWorld w;
        engine::GameObject* sh = w.shadow(0);
        ASSERT_NE(sh, nullptr);
        int material = w.kindOf(*sh);
        ASSERT_GE(material, 0);
        // Something else in the selected slot, and another of the blueprint's kinds beside.
        w.give(k.selectedBefore, w.otherKind(material));
        w.give(1, w.otherKind(material));
        if (k.slotWithKind >= 0) w.give(k.slotWithKind, material);
        if (k.secondSlot >= 0) w.give(k.secondSlot, material);
        w.d->globalItemSelected = k.selectedBefore;
        auto p = sh->position();
        w.rightClickWorld(p.x + 0.4f, p.y - 0.5f);
        w.h.frames(1);
        EXPECT_EQ(w.d->globalItemSelected, k.expected) << k.label;
    }
}

TEST(BuildCursor, RightClickElsewhereChangesNothing) {
    PickWorld w;
    w.give(0, kind::stone);
    w.give(4, kind::wool);
    w.give(6, kind::glassBlue);
    // High above the blueprint's rows: no shadow there.
    w.rightClickWorld(at(2), at(16));
    w.h.frames(1);
    EXPECT_EQ(w.d->globalItemSelected, 0);
}
