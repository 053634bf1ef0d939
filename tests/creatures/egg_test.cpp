// Eggs. A chicken lays one every 80 to 500 s where it stands: an ordinary egg item, on its own
// (not under the blocks folder), which never breaks. A thrown egg breaks on its first contact with
// a block (tagged "block"): it is gone, and with chance 1/2 a copy of block template 25 (a chick)
// is put where it was, under the blocks folder. Touching anything else first leaves it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <vector>

#include "creatures/animal_fixture.hpp"
#include "engine/engine.hpp"

using animal_testing::FarmScene;
using animal_testing::kCell;
using animal_testing::kSurfaceTop;

namespace {

constexpr const char* kEggName = "eggItem(Clone)";
constexpr const char* kChickName = "chick(Clone)";

}  // namespace

// ---- Laying ----

using ChickenLaying = FarmScene;

// Seconds to run (laying waits of up to 500 game seconds): a slow test, by its suite's name.
using ChickenLayingSlow = ChickenLaying;

TEST_F(ChickenLayingSlow, ALaysAnEggEveryEightyToFiveHundredSecondsWhereItStands) {
    sendPlayerAway();
    pen(-5, 5);
    longFrames(0.1);
    constexpr double kFrame = 0.1;
    constexpr double kEnd = 1500.0;
    std::vector<engine::GameObject*> hens;
    for (float x : {-5.6f, -2.8f, 0.0f, 2.8f, 5.6f})
        hens.push_back(&spawn(*henTemplate, {x, onGroundY(*henTemplate) + 0.05f, 0}));
    h.frames(1);
    madeSince();
    const double start = now();
    std::map<engine::GameObject*, std::vector<double>> laid;
    std::vector<engine::GameObject*> eggs;
    while (now() < start + kEnd) {
        h.frames(1);
        for (engine::GameObject* o : madeSince()) {
            EXPECT_FALSE(animal_testing::isAnimal(*o)) << "chickens do not breed";
            EXPECT_NE(o->name, kChickName);
            if (o->name != kEggName) continue;
            SCOPED_TRACE(::testing::Message() << "egg at " << now() - start);
            EXPECT_EQ(o->parent(), nullptr) << "not under the blocks folder";
            EXPECT_EQ(o->rotation(), 0.0f);
            ASSERT_NE(o->getComponent<game::egg>(), nullptr);
            EXPECT_FALSE(o->getComponent<game::egg>()->razbijanje);
            engine::GameObject* mother = nullptr;
            for (engine::GameObject* hen : hens)
                if (hen->position() == o->position()) mother = hen;
            ASSERT_NE(mother, nullptr) << "laid where a chicken stands";
            laid[mother].push_back(now() - start);
            eggs.push_back(o);
        }
    }
    ASSERT_EQ(laid.size(), hens.size()) << "every chicken lays";
    double shortest = 1e9, longest = 0;
    for (auto& [hen, times] : laid) {
        double previous = 0;
        for (double t : times) {
            EXPECT_GE(t - previous, 80.0 - 1e-6);
            EXPECT_LE(t - previous, 500.0 + kFrame + 1e-6);
            shortest = std::min(shortest, t - previous);
            longest = std::max(longest, t - previous);
            previous = t;
        }
        EXPECT_LE(kEnd - previous, 500.0 + kFrame + 1e-6) << "it goes on laying";
    }
    EXPECT_LT(shortest, 200.0) << "the waits spread over the range";
    EXPECT_GT(longest, 380.0);
    // Every egg fell onto the ground and is still lying there, whole.
    for (engine::GameObject* e : eggs) {
        ASSERT_FALSE(e->destroyed());
        EXPECT_TRUE(e->live());
        EXPECT_NEAR(e->position().y, kSurfaceTop + 0.4f, 0.1f);
    }
}

// ---- Breaking ----

using EggThrown = FarmScene;

TEST_F(EggThrown, ItBreaksOnTheFirstBlockItLandsOnAndHatchesHalfTheTime) {
    // Eggs thrown as the throw button throws them, one beside the other over the flat ground.
    sendPlayerAway();
    std::vector<engine::GameObject*> eggs;
    constexpr int kEggs = 48;
    for (int i = 0; i < kEggs; ++i)
        eggs.push_back(&throwEgg({-11.0f + static_cast<float>(i) * 0.45f, 8.0f, 0}, {5.0f, -10.0f}));
    madeSince();
    std::vector<engine::GameObject*> chicks;
    std::vector<engine::Vec3> hatchedAt;
    for (int i = 0; i < 120; ++i) {
        h.frames(1);
        for (engine::GameObject* o : madeSince()) {
            if (o->name != kChickName) continue;
            chicks.push_back(o);
            hatchedAt.push_back(o->position());
            EXPECT_EQ(o->parent(), d->blocksFolder.get()) << "under the blocks folder";
            EXPECT_TRUE(o->live());
        }
    }
    int broken = 0;
    for (engine::GameObject* e : eggs) {
        EXPECT_TRUE(e->destroyed()) << "every egg has come down on the ground";
        if (!e->destroyed()) continue;
        ++broken;
        // It broke as it met the ground, not after rolling or resting on it.
        EXPECT_LT(e->position().y, kSurfaceTop + 0.8f);
        EXPECT_GT(e->position().y, kSurfaceTop);
    }
    EXPECT_EQ(broken, kEggs);
    for (std::size_t i = 0; i < chicks.size(); ++i) {
        engine::GameObject* c = chicks[i];
        const engine::Vec3 at = hatchedAt[i];
        int from = 0;
        for (engine::GameObject* e : eggs)
            if (e->destroyed() && e->position().x == at.x && e->position().y == at.y) ++from;
        EXPECT_EQ(from, 1) << "hatched where its egg broke";
        EXPECT_NE(c->getComponent<game::chicken>(), nullptr) << "a chick is a small chicken";
    }
    // About half of them hatch.
    EXPECT_GE(chicks.size(), 12u);
    EXPECT_LE(chicks.size(), 36u);
}

TEST_F(EggThrown, AnEggOnTwoBlocksAtOnceBreaksOnce) {
    // Dropped straight onto the seams between surface blocks: it meets two blocks in one step.
    sendPlayerAway();
    std::vector<engine::GameObject*> eggs;
    for (int i = 0; i < 16; ++i)
        eggs.push_back(&throwEgg({kCell / 2 + kCell * static_cast<float>(i - 8), 6.0f, 0},
                                 {0.0f, -10.0f}));
    madeSince();
    std::vector<engine::Vec3> hatchedAt;
    for (int i = 0; i < 90; ++i) {
        h.frames(1);
        for (engine::GameObject* o : madeSince())
            if (o->name == kChickName) hatchedAt.push_back(o->position());
    }
    EXPECT_FALSE(hatchedAt.empty());
    // Every egg is gone, and each gave one chick at most.
    for (engine::GameObject* e : eggs) {
        EXPECT_TRUE(e->destroyed());
        const auto from = std::count_if(hatchedAt.begin(), hatchedAt.end(), [&](engine::Vec3 at) {
            return at.x == e->position().x && at.y == e->position().y;
        });
        EXPECT_LE(from, 1);
    }
    EXPECT_LE(hatchedAt.size(), eggs.size());
}

using EggLaid = FarmScene;

TEST_F(EggLaid, ItFallsOnTheGroundAndNeverBreaks) {
    sendPlayerAway();
    std::vector<engine::GameObject*> eggs;
    for (int i = 0; i < 12; ++i)
        eggs.push_back(&layEgg({-9.0f + 1.5f * static_cast<float>(i), 8.0f, 0}));
    madeSince();
    h.seconds(5.0);
    for (engine::GameObject* e : eggs) {
        EXPECT_TRUE(e->live());
        EXPECT_NEAR(e->position().y, kSurfaceTop + 0.4f, 0.1f) << "lying on the ground";
    }
    for (engine::GameObject* o : madeSince()) EXPECT_NE(o->name, kChickName);
}

TEST_F(EggThrown, SomethingThatIsNoBlockLeavesItWholeUntilItMeetsABlock) {
    // A shelf that is no block of the world (untagged), above the ground: the thrown egg lands
    // on it and lies there whole; taken away, the egg falls to the ground and breaks there.
    sendPlayerAway();
    engine::GameObject& shelf = box("shelf", {0.0f, 7.0f}, {6.0f, 0.4f}, false);
    std::vector<engine::GameObject*> eggs;
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}) eggs.push_back(&throwEgg({x, 9.0f, 0}, {0.0f, -10.0f}));
    h.seconds(3.0);
    for (engine::GameObject* e : eggs) {
        ASSERT_TRUE(e->live());
        EXPECT_NEAR(e->position().y, 7.2f + 0.4f, 0.1f) << "on the shelf";
        EXPECT_TRUE(e->getComponent<game::egg>()->razbijanje) << "still to break";
    }
    h.scene().destroy(shelf);
    h.seconds(3.0);
    for (engine::GameObject* e : eggs) {
        EXPECT_TRUE(e->destroyed());
        EXPECT_LT(e->position().y, kSurfaceTop + 0.8f) << "broken on the ground";
    }
}

TEST_F(EggThrown, ThrownIntoThePlayerItDoesNotBreakThere) {
    // The character hangs well above the ground and eggs come down on it. The character is no
    // block: the egg does not break on it (the character picks it up, as it does any item it
    // walks into), and no chick hatches.
    holdPlayer({0.0f, 14.0f, 0});
    madeSince();
    std::vector<engine::GameObject*> eggs;
    for (int i = 0; i < 12; ++i) {
        eggs.push_back(&throwEgg({0.0f, 17.0f, 0}, {0.0f, -10.0f}));
        h.frames(20);
        holdPlayer({0.0f, 14.0f, 0});
    }
    h.seconds(3.0);
    for (engine::GameObject* e : eggs) {
        EXPECT_TRUE(e->destroyed());
        EXPECT_GT(e->position().y, 14.0f) << "gone at the character, not on the ground";
    }
    for (engine::GameObject* o : madeSince()) EXPECT_NE(o->name, kChickName);
}
