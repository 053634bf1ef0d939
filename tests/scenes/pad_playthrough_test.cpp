// A whole challenge on the gamepad alone: the left stick flies, the right stick aims the cell
// cursor, the left trigger picks each blueprint cell's material and the right trigger places it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "base/grid.hpp"
#include "control/pad_controls.hpp"
#include "support/house_builder.hpp"

using engine::PadAxis;
using testing_support::GameHarness;
using testing_support::HouseBuilder;
using testing_support::kCell;

namespace {

class PadPlayer {
  public:
    explicit PadPlayer(GameHarness& harness) : h(harness), b(harness) {
        pad = b.d->gameObject().getComponent<game::PadControls>();
        auto base = h.engine().inputHook;
        h.engine().inputHook = [this, base](engine::InputFrame& f) {
            if (base) base(f);
            f.pad = state;
            f.pad.connected = true;
        };
    }
    void axis(PadAxis a, float v) { state.axes[static_cast<int>(a)] = v; }
    void pull(PadAxis trigger) {
        axis(trigger, 1);
        h.frames(1);
        axis(trigger, 0);
        h.frames(1);
    }

    // The left stick, as a thumb works it: towards the spot one axis at a time, resting in the
    // centre for a frame between two directions.
    void flyTo(float x, float y) {
        b.flyTo(x, y, [this](engine::Vec2 axes) {
            axis(PadAxis::LeftX, axes.x);
            axis(PadAxis::LeftY, axes.y);
        });
    }

    // The cursor, a cell at a time with the right stick, onto the cell at (x, y).
    bool aimAt(float x, float y) {
        for (int i = 0; i < 12; ++i) {
            engine::Vec2 c = pad->cursorPoint();
            int dx = static_cast<int>(std::lround((x - c.x) / kCell));
            int dy = static_cast<int>(std::lround((y - c.y) / kCell));
            if (dx == 0 && dy == 0) return true;
            axis(PadAxis::RightX, static_cast<float>((dx > 0) - (dx < 0)));
            axis(PadAxis::RightY, static_cast<float>((dy > 0) - (dy < 0)));
            h.frames(1);
            axis(PadAxis::RightX, 0);
            axis(PadAxis::RightY, 0);
            h.frames(1);
        }
        return false;
    }

    void build(const game::BlueprintCell& c) {
        float cx = static_cast<float>(c.column) * kCell, cy = static_cast<float>(c.row) * kCell;
        engine::Vec3 p = b.player->position();
        float dist = std::hypot(p.x - cx, p.y - cy);
        bool overlapping = std::abs(p.x - cx) < 1.3f && std::abs(p.y - cy) < 2.3f;
        if (dist >= testing_support::kReach || overlapping) flyTo(cx + 2.6f, std::max(cy, 5.6f));
        ASSERT_TRUE(aimAt(cx, cy)) << "column " << c.column << " row " << c.row;
        pull(PadAxis::LT);
        ASSERT_EQ(b.s->inventory.itemIndex[static_cast<std::size_t>(b.d->globalItemSelected)],
                  c.kind)
            << "the left trigger picks the cell's material";
        // A grass tuft in the cell goes with the first pull.
        for (int tries = 0; tries < 2 && !b.filled(c); ++tries) pull(PadAxis::RT);
    }

    GameHarness& h;
    HouseBuilder b;  // its blueprint and its check of a cell, never its touches
    game::PadControls* pad = nullptr;
    engine::PadState state;
};

}  // namespace

class PadPlaythroughSlow : public ::testing::TestWithParam<unsigned> {};

TEST_P(PadPlaythroughSlow, TheWholeHouseOnThePadAloneCompletesWhenTheClockRunsOut) {
    GameHarness h(GetParam());
    h.load("Staza1");
    h.seconds(4.3);  // countdown
    PadPlayer pad(h);
    for (const auto& c : pad.b.cells()) {
        pad.build(c);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(pad.b.filled(c))
            << "column " << c.column << " row " << c.row << " kind " << c.kind << " player "
            << pad.b.player->position().x << "," << pad.b.player->position().y << " cursor "
            << pad.pad->cursorPoint().x << "," << pad.pad->cursorPoint().y << [&] {
                   std::string names;
                   for (auto& hit :
                        h.scene().physics().overlapPointAll({c.column * kCell, c.row * kCell}))
                       names += " " + hit.object->name;
                   return names;
               }();
    }
    EXPECT_EQ(h.engine().input.touchCount(), 0) << "no finger ever touched";
    EXPECT_FALSE(pad.b.d->finished) << "built before the clock ran out";
    for (int i = 0; i < 180 && !pad.b.d->finished; ++i) h.seconds(1);
    ASSERT_TRUE(pad.b.d->finished);
    EXPECT_TRUE(pad.b.d->gameCompletedUI->activeSelf());
    EXPECT_FALSE(pad.b.d->gameEndUI->activeSelf());
    for (engine::Text* t : pad.b.d->gameCompletedTextPercentage) EXPECT_EQ(t->text, "100%");
    EXPECT_EQ(h.settings().getInt("houseCompleted", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PadPlaythroughSlow, ::testing::Values(7u, 21u));
