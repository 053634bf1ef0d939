// A whole challenge through the real input path: fly with the stick, pick slots, tap cells.
#include <gtest/gtest.h>

#include "support/house_builder.hpp"

using testing_support::GameHarness;
using testing_support::HouseBuilder;
using testing_support::kCell;

// Builds the blueprint cell by cell, checking each cell straight after its build, then ends the
// challenge with the done button and expects the completed screen, 100% and stored progress. The
// run is repeated for each seed.
class PlaythroughSlow : public ::testing::TestWithParam<unsigned> {};

TEST_P(PlaythroughSlow, BuildTheWholeHouseAndPressDone) {
    GameHarness h(GetParam());
    h.load("Staza1");
    h.seconds(4.3);  // countdown
    HouseBuilder b(h);
    for (const auto& c : b.cells()) {
        b.build(c);
        // Stops at the first unfilled cell. The message, put together only on failure, lists what
        // lies at the cell's centre and just above the player.
        ASSERT_TRUE(b.filled(c)) << "column " << c.column << " row " << c.row << " kind " << c.kind
                                 << " player " << b.player->position().x << ","
                                 << b.player->position().y << " at point: " <<
            [&] {
                std::string names;
                for (auto& hit :
                     h.scene().physics().overlapPointAll({c.column * kCell, c.row * kCell}))
                    names += hit.object->name + " ";
                auto pp = b.player->position();
                names += " | above: ";
                // A box 0.8 wide, from 1.0 to 2.2 above the player's position; (t) marks a
                // trigger, (S) any other collider.
                for (auto& hit : h.scene().physics().overlapAreaAll({pp.x - 0.4f, pp.y + 1.0f},
                                                                    {pp.x + 0.4f, pp.y + 2.2f}))
                    names += hit.object->name + (hit.collider->isTrigger() ? "(t) " : "(S) ");
                return names;
            }();
    }
    // Were the challenge already finished, the check after the tap would prove nothing about the
    // button.
    EXPECT_FALSE(b.d->finished) << "built before the clock ran out";
    ASSERT_TRUE(h.tap("doneButton"));
    EXPECT_TRUE(b.d->finished);
    EXPECT_TRUE(b.d->gameCompletedUI->activeSelf());
    EXPECT_FALSE(b.d->gameEndUI->activeSelf());
    for (engine::Text* t : b.d->gameCompletedTextPercentage) EXPECT_EQ(t->text, "100%");
    // The default 0 makes a missing key fail.
    EXPECT_EQ(h.settings().getInt("houseCompleted", 0), 1);
    EXPECT_EQ(h.settings().getInt("houseCompletedMax", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PlaythroughSlow, ::testing::Values(7u, 12u, 3u, 21u));
