// The zombie's rules in the real game scene. It looks for the player every 1 to 3 seconds: closer
// than 8 it walks at the player at 2.5 and, if the player is still closer than 13 once the wait
// is over, groans (sound 14 or 15); otherwise it stands. It starts with 100 health; a blow pushes
// it away from the hitter with a force of 800 across and 500 up, holds its walking for 0.1 s and
// takes health until none is left, when it falls and the controller counts one zombie fewer.
// A block at its side makes it jump at 10, at most once every 0.8 s; water lifts it at 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "base/catalogue.hpp"
#include "base/layers.hpp"
#include "creatures/zombie_fixture.hpp"
#include "engine/engine.hpp"

using zombie_testing::kCell;
using zombie_testing::kHalfHeight;
using zombie_testing::kInstanceName;
using zombie_testing::kSurfaceTop;
using zombie_testing::ZombieScene;

namespace {

constexpr int kGroan = 14;
constexpr int kGroan2 = 15;

bool isGroan(const engine::SoundRecord& r) {
    return r.clipIndex == kGroan || r.clipIndex == kGroan2;
}

// One physics step a frame, so that every frame shows exactly one step's work.
class ZombieSteps : public ZombieScene {
  protected:
    void SetUp() override {
        ZombieScene::SetUp();
        h.engine().fixedFrameTime = engine::Physics::kStep;
    }
};

// A world block of the given kind in cell (column, row).
engine::GameObject& block(testing_support::GameHarness& h, game::display& d, int kind, int column,
                          int row) {
    auto& b = h.scene().instantiate(*d.blocks[static_cast<std::size_t>(kind)],
                                    {column * kCell, row * kCell, 0}, d.blocksFolder);
    b.setActive(true);
    return b;
}

}  // namespace

// ---- Looking for the player ----

using ZombieChase = ZombieScene;

TEST_F(ZombieChase, WalksAtThePlayerOnlyWhenCloserThanEight) {
    // The zombie hangs at (-4, 14) without gravity, so the first look measures exactly what the
    // case sets up. Facing: the horizontal scale is -dir times its size.
    struct Case {
        const char* label;
        engine::Vec3 playerAt;
        bool chases;
        int dir;  // when it chases
    };
    const engine::Vec3 at{-4.0f, 14.0f, 0.0f};
    const Case cases[] = {
        {"exactly 8 to the right", {4.0f, 14.0f, 0}, false, 0},
        {"7.9 to the right", {3.9f, 14.0f, 0}, true, 1},
        {"7.99 to the right", {3.99f, 14.0f, 0}, true, 1},
        {"exactly 8 to the left", {-12.0f, 14.0f, 0}, false, 0},
        {"7.9 to the left", {-11.9f, 14.0f, 0}, true, -1},
        {"exactly 8 straight above", {-4.0f, 22.0f, 0}, false, 0},
        {"7.9 straight above", {-4.0f, 21.9f, 0}, true, 1},
        {"7.9 straight below", {-4.0f, 6.1f, 0}, true, 1},
        {"7.5 on a slant (4.5 across, 6 up)", {0.5f, 20.0f, 0}, true, 1},
        {"6 across and 5.4 down: each under 8, together over", {2.0f, 8.6f, 0}, false, 0},
        {"7.9 across, the player nearer the camera", {3.9f, 14.0f, -9.0f}, true, 1},
    };
    const float size = std::abs(tmpl->localScale().x);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        holdPlayer(c.playerAt);
        engine::GameObject& z = spawnHanging(at);
        h.frames(2);
        game::zombie& zb = brain(z);
        EXPECT_EQ(zb.go, c.chases);
        EXPECT_EQ(animState(z), c.chases ? "walk" : "idle");
        engine::Collider& second = collider(z, 1);
        EXPECT_TRUE(second.isTrigger());
        EXPECT_EQ(second.enabled(), c.chases) << "the look-ahead sensor";
        EXPECT_FLOAT_EQ(z.localScale().y, tmpl->localScale().y);
        if (c.chases) {
            EXPECT_EQ(zb.dir, c.dir);
            EXPECT_FLOAT_EQ(z.localScale().x, static_cast<float>(-c.dir) * size);
            EXPECT_FLOAT_EQ(body(z).velocity().x, static_cast<float>(c.dir) * 2.5f);
        } else {
            EXPECT_EQ(zb.dir, -1) << "as it was made";
            EXPECT_FLOAT_EQ(body(z).velocity().x, 0.0f);
            EXPECT_EQ(z.position(), at) << "left to physics, which has nothing to do";
        }
        h.scene().destroy(z);
        h.frames(1);
    }
}

TEST_F(ZombieChase, GroansAfterTheWaitOnlyIfThePlayerIsStillWithinThirteen) {
    // The chase starts with the player 7.9 straight above; from then on the player is kept at a
    // fixed height above the walking zombie until the wait (1 to 3 s) is over and it looks again.
    struct Case {
        const char* label;
        float above;
        bool soundOn;
        int groans;
    };
    const Case cases[] = {
        {"exactly 13, sound off", 13.0f, false, 0},
        {"12.9, sound off", 12.9f, false, 1},
        {"12.9, sound on", 12.9f, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        d->globalSound = c.soundOn;
        const std::size_t before = zombieSounds().size();
        const engine::Vec3 at{-4.0f, 10.0f, 0.0f};
        holdPlayer({at.x, at.y + 7.9f, 0});
        engine::GameObject& z = spawnHanging(at);
        zombie_testing::Pin& pin = pinPlayerTo(z, {0.0f, c.above});
        h.frames(1);
        ASSERT_TRUE(brain(z).go);
        ASSERT_EQ(brain(z).dir, 1) << "straight above counts as to the right";

        h.seconds(0.95);
        EXPECT_EQ(zombieSounds().size(), before) << "nothing before the wait can be over";
        h.seconds(3.1 - 0.95);
        std::vector<engine::SoundRecord> sounds = zombieSounds();
        sounds.erase(sounds.begin(), sounds.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(static_cast<int>(sounds.size()), c.groans);
        for (const auto& s : sounds) EXPECT_TRUE(isGroan(s)) << s.clip;
        EXPECT_FALSE(brain(z).go) << "the next look finds the player too far to chase";

        h.scene().destroy(pin.gameObject());
        h.scene().destroy(z);
        h.frames(1);
    }
}

TEST_F(ZombieChase, LooksAgainEveryOneToThreeSecondsForAsLongAsItLives) {
    // Standing, every look re-enters the idle state; the gaps between looks are the waits.
    holdPlayer({8.0f, 14.0f, 0});
    engine::GameObject& z = spawnOnGround(-9.6f);
    auto* anim = z.getComponent<engine::Animator>();
    h.frames(1);
    std::vector<double> looks;
    float last = anim->stateTime();
    while (h.engine().time.time < 60.0) {
        h.frames(1);
        if (anim->stateTime() < last) looks.push_back(h.engine().time.time);
        last = anim->stateTime();
    }
    ASSERT_GE(looks.size(), 20u);
    const double frame = 1.0 / 60.0;
    double shortest = 1e9, longest = 0;
    for (std::size_t i = 1; i < looks.size(); ++i) {
        double gap = looks[i] - looks[i - 1];
        EXPECT_GE(gap, 1.0 - 1e-6) << "look " << i;
        EXPECT_LE(gap, 3.0 + 2 * frame) << "look " << i;
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
    }
    EXPECT_LT(shortest, 1.5) << "the waits spread over the whole range";
    EXPECT_GT(longest, 2.5);
    EXPECT_GT(looks.back(), 57.0) << "still looking at the end";
    EXPECT_FALSE(brain(z).go);
}

TEST_F(ZombieChase, APlayerTakenOutOfTheWorldCountsAsFarAway) {
    d->globalSound = true;
    engine::GameObject& z = spawnOnGround(-4.0f);  // 4 from the character at the start
    h.frames(2);
    ASSERT_TRUE(brain(z).go);
    h.scene().destroy(*player);
    const std::size_t before = zombieSounds().size();
    h.seconds(4.0);  // the wait ends, then at least one more look
    EXPECT_FALSE(z.destroyed());
    EXPECT_EQ(brain(z).player.get(), nullptr);
    EXPECT_FALSE(brain(z).go);
    EXPECT_EQ(animState(z), "idle");
    EXPECT_FALSE(collider(z, 1).enabled());
    EXPECT_EQ(zombieSounds().size(), before) << "no groan without a player";
    h.seconds(6.0);
    EXPECT_FALSE(brain(z).go);
}

TEST_F(ZombieChase, PausedItNeitherMovesNorLooksAgain) {
    engine::GameObject& z = spawnOnGround(-4.0f);
    h.frames(30);
    ASSERT_TRUE(brain(z).go);
    const std::size_t sounds = zombieSounds().size();
    h.engine().time.timeScale = 0.0f;
    h.frames(1);
    const engine::Vec3 frozen = z.position();
    // Far away now: a look would stop the chase.
    holdPlayer({10.0f, 20.0f, 0});
    h.frames(600);  // ten seconds of frames
    EXPECT_EQ(z.position(), frozen);
    EXPECT_TRUE(brain(z).go) << "no look while paused";
    EXPECT_EQ(brain(z).dir, 1);
    EXPECT_EQ(zombieSounds().size(), sounds);

    h.engine().time.timeScale = 1.0f;
    h.seconds(3.1);
    EXPECT_FALSE(brain(z).go) << "the wait goes on where it stopped, then the look";
}

// ---- Blows ----

using ZombieHits = ZombieScene;

TEST_F(ZombieHits, ABlowTakesHealthOrFellsTheZombie) {
    struct Case {
        const char* label;
        float health;  // < 0: as the zombie starts
        float blow;
        bool falls;
        float left;
    };
    const Case cases[] = {
        {"a fresh zombie, a blow of 70", -1, 70, false, 30},
        {"70 left, a blow of 70", 70, 70, true, 0},
        {"70 left, a blow of 69.5", 70, 69.5f, false, 0.5f},
        {"10 left, a blow of 30", 10, 30, true, 0},
    };
    holdPlayer({8.0f, 14.0f, 0});  // far: the zombies stand
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::GameObject& z = spawnOnGround(-9.6f);
        h.frames(10);
        game::zombie& zb = brain(z);
        ASSERT_FLOAT_EQ(zb.health, 100.0f);
        if (c.health >= 0) zb.health = c.health;
        const int count = d->zombiesCount;
        engine::Vec3 p = z.position();
        zb.minusHealthWithBounce(c.blow, {p.x + 1, p.y, 0});
        if (c.falls) {
            EXPECT_TRUE(z.destroyed());
            EXPECT_EQ(d->zombiesCount, count - 1);
            h.frames(2);
            EXPECT_EQ(h.scene().find(kInstanceName), nullptr);
        } else {
            EXPECT_FALSE(z.destroyed());
            EXPECT_FLOAT_EQ(zb.health, c.left);
            EXPECT_TRUE(zb.udaren);
            EXPECT_EQ(d->zombiesCount, count);
            h.scene().destroy(z);
            h.frames(1);
        }
    }
}

TEST_F(ZombieHits, FourBlowsOfThirtyFellAFreshZombieHoweverCloseTogether) {
    // 100, 70, 40, 10, then down. A blow while the last one still holds it counts in full.
    struct Case {
        const char* label;
        double gap;
        bool secondWhileReeling;  // the second blow comes within the 0.1 s of the first
    };
    const Case cases[] = {{"half a second apart", 0.5, false},
                          {"a twentieth of a second apart", 0.05, true}};
    holdPlayer({8.0f, 14.0f, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::GameObject& z = spawnOnGround(-9.6f);
        h.frames(10);
        game::zombie& zb = brain(z);
        const int count = d->zombiesCount;
        const float expected[] = {70, 40, 10};
        for (int i = 0; i < 3; ++i) {
            if (i == 1) {
                EXPECT_EQ(zb.udaren, c.secondWhileReeling);
            }
            engine::Vec3 p = z.position();
            zb.minusHealthWithBounce(30, {p.x - 1, p.y, 0});
            ASSERT_FALSE(z.destroyed());
            EXPECT_TRUE(zb.udaren);
            EXPECT_FLOAT_EQ(zb.health, expected[i]);
            h.seconds(c.gap);
        }
        zb.minusHealthWithBounce(30, z.position());
        EXPECT_TRUE(z.destroyed());
        EXPECT_EQ(d->zombiesCount, count - 1) << "counted once";
        h.frames(1);
    }
}

TEST_F(ZombieHits, TakenOutByAnythingElseItIsNotCounted) {
    engine::GameObject& z = spawnOnGround(-9.6f);
    h.frames(10);
    const int count = d->zombiesCount;
    h.scene().destroy(z);  // as an explosion does
    h.seconds(1.0);
    EXPECT_EQ(d->zombiesCount, count);
    EXPECT_EQ(h.scene().find(kInstanceName), nullptr);
}

TEST_F(ZombieHits, EachBlowGroansOneOfTheTwoWhenTheSoundIsOn) {
    // 400 blows on a zombie that does not fall: each plays 14 or 15, drawn half and half.
    holdPlayer({8.0f, 14.0f, 0});
    for (bool soundOn : {false, true}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        d->globalSound = soundOn;
        engine::GameObject& z = spawnOnGround(-9.6f);
        h.frames(10);
        game::zombie& zb = brain(z);
        zb.health = 1e9f;
        const std::size_t before = zombieSounds().size();
        for (int i = 0; i < 400; ++i) zb.minusHealthWithBounce(1, z.position());
        std::vector<engine::SoundRecord> sounds = zombieSounds();
        sounds.erase(sounds.begin(), sounds.begin() + static_cast<std::ptrdiff_t>(before));
        if (!soundOn) {
            EXPECT_TRUE(sounds.empty());
        } else {
            ASSERT_EQ(sounds.size(), 400u);
            int first = 0, second = 0;
            for (const auto& s : sounds) {
                first += s.clipIndex == kGroan;
                second += s.clipIndex == kGroan2;
            }
            EXPECT_EQ(first + second, 400);
            EXPECT_GT(first, 150);
            EXPECT_GT(second, 150);
        }
        // Hit from where it stands: no direction, so no push at all.
        h.frames(2);
        EXPECT_TRUE(std::isfinite(body(z).velocity().x));
        EXPECT_TRUE(std::isfinite(z.position().y));
        h.scene().destroy(z);
        h.frames(1);
    }
}

using ZombiePush = ZombieSteps;

TEST_F(ZombiePush, TheWalkLetsThePushShowForATenthOfASecond) {
    // Walking right at 2.5 when hit. The push is a force for one step: 800 x u.x and 500 x u.y
    // over 0.02 s, u the unit vector from the hitter to the zombie.
    struct Case {
        const char* label;
        engine::Vec2 hitter;  // from the zombie
        float ux, uy;
    };
    const float r = 1.0f / std::sqrt(2.0f);
    const Case cases[] = {{"from ahead and below", {1, -1}, -r, r},
                          {"from behind", {-2, 0}, 1, 0},
                          {"from straight above", {0, 3}, 0, -1}};
    const float dt = engine::Physics::kStep;
    expectBareGround(-5.0f, -0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        holdPlayer({0.0f, kSurfaceTop + kHalfHeight + 0.02f, 0});
        engine::GameObject& z = spawnOnGround(-4.0f);
        h.frames(15);
        game::zombie& zb = brain(z);
        ASSERT_TRUE(zb.go);
        ASSERT_FLOAT_EQ(body(z).velocity().x, 2.5f);
        const float mass = body(z).body()->GetMass();
        const float vy = body(z).velocity().y;
        engine::Vec3 p = z.position();
        zb.minusHealthWithBounce(10, {p.x + c.hitter.x, p.y + c.hitter.y, 0});
        h.frames(1);
        const float pushed = 2.5f + 800.0f * c.ux / mass * dt;
        EXPECT_NEAR(body(z).velocity().x, pushed, 1e-3f);
        if (c.uy > 0) {
            const float g = h.scene().physics().gravity().y * body(z).gravityScale;
            EXPECT_NEAR(body(z).velocity().y, vy + (500.0f * c.uy / mass + g) * dt, 1e-3f);
        }
        for (int i = 0; i < 3; ++i) {  // up to 0.08 s after the blow
            h.frames(1);
            EXPECT_TRUE(zb.udaren);
            EXPECT_NEAR(body(z).velocity().x, pushed, 1e-3f) << "not driven, step " << i;
        }
        h.seconds(0.1);
        EXPECT_FALSE(zb.udaren);
        EXPECT_FLOAT_EQ(body(z).velocity().x, 2.5f) << "walking again";
        h.scene().destroy(z);
        h.frames(1);
    }
}

// ---- Jumping and water ----

using ZombieJumps = ZombieSteps;

TEST_F(ZombieJumps, AgainstAWallItJumpsAtTenAtMostOnceEveryEightTenths) {
    // A wall six blocks high in column 2: its right side at x = 4.0. The character stands at 0
    // on the other side, the zombie walks at the wall from x = 6 and keeps pushing into it.
    expectBareGround(-0.8f, 7.0f);
    for (int row = 3; row <= 8; ++row) block(h, *d, game::kind::wood, 2, row);
    engine::GameObject& z = spawnOnGround(6.0f);
    game::zombie& zb = brain(z);
    std::vector<double> jumps;
    bool leftTheWall = false;
    while (h.engine().time.time < 8.0) {
        h.frames(1);
        if (body(z).velocity().y == 10.0f) jumps.push_back(h.engine().time.time);
        // The look-ahead sensor reaches 0.55 past the middle: it touches the wall from x = 4.55.
        if (!jumps.empty() && z.position().x > 4.56f) leftTheWall = true;
    }
    ASSERT_TRUE(zb.go);
    EXPECT_FALSE(leftTheWall);
    ASSERT_GE(jumps.size(), 6u);
    for (std::size_t i = 1; i < jumps.size(); ++i) {
        double gap = jumps[i] - jumps[i - 1];
        EXPECT_GE(gap, 0.8 - 1e-6) << "jump " << i;
        EXPECT_LE(gap, 0.8 + 3 * engine::Physics::kStep) << "jump " << i << " came late";
    }
}

TEST_F(ZombieJumps, WaterLiftsItAtTwoEveryStepChasingOrStanding) {
    // A pool five blocks wide and eight deep, up in the air: columns 2 to 6, rows 6 to 13.
    for (int column = 2; column <= 6; ++column)
        for (int row = 6; row <= 13; ++row) block(h, *d, game::kind::water, column, row);
    struct Case {
        const char* label;
        engine::Vec3 playerAt;
        bool chases;
    };
    const Case cases[] = {{"standing", {-8.0f, 13.6f, 0}, false},
                          {"chasing", {0.8f, 13.6f, 0}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        holdPlayer(c.playerAt);
        engine::GameObject& z = spawn({6.4f, 13.6f, 0});
        h.frames(1);
        ASSERT_EQ(brain(z).go, c.chases);
        float y = z.position().y;
        for (int step = 0; step < 30; ++step) {
            h.frames(1);
            ASSERT_FLOAT_EQ(body(z).velocity().y, 2.0f) << "step " << step;
            EXPECT_FLOAT_EQ(body(z).velocity().x, c.chases ? -2.5f : 0.0f) << "step " << step;
            EXPECT_GT(z.position().y, y) << "step " << step;
            y = z.position().y;
        }
        EXPECT_TRUE(brain(z).canJump) << "water is no block";
        h.scene().destroy(z);
        h.frames(1);
    }
}

using ZombieGround = ZombieScene;

TEST_F(ZombieGround, FlatGroundIsNoReasonToJumpButABlockInTheWayIs) {
    // The character is kept 5 ahead of the zombie and 2 up, so that it chases all the way. On
    // bare ground it walks the whole flat stretch at 2.5 over every seam between the surface
    // blocks, without a jump or a bump; a single block on the ground makes it jump up onto it.
    struct Case {
        const char* label;
        float from, to;
        bool blockInTheWay;  // in column -2, from x = -4.0 to -2.4
    };
    const Case cases[] = {{"bare ground, walking right", -11.0f, 11.0f, false},
                          {"bare ground, walking left", 11.0f, -11.0f, false},
                          {"a block in the way", -7.0f, -1.0f, true}};
    expectBareGround(-12.0f, 12.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const float ahead = c.to > c.from ? 1.0f : -1.0f;
        engine::GameObject* b = c.blockInTheWay ? &block(h, *d, game::kind::wood, -2, 3) : nullptr;
        holdPlayer({c.from + 5 * ahead, kSurfaceTop + kHalfHeight + 2, 0});
        engine::GameObject& z = spawnOnGround(c.from);
        zombie_testing::Pin& pin = pinPlayerTo(z, {5 * ahead, 2});
        h.frames(10);
        game::zombie& zb = brain(z);
        ASSERT_TRUE(zb.go);
        const float rest = z.position().y;
        float highest = rest;
        int jumps = 0;
        bool couldJump = zb.canJump;
        for (int i = 0; i < 600 && (z.position().x - c.to) * ahead < 0; ++i) {
            h.frames(1);
            if (couldJump && !zb.canJump) ++jumps;
            couldJump = zb.canJump;
            highest = std::max(highest, z.position().y);
            if (!c.blockInTheWay) {
                ASSERT_FLOAT_EQ(body(z).velocity().x, 2.5f * ahead)
                    << "caught near x = " << z.position().x;
                ASSERT_NEAR(z.position().y, rest, 0.02f) << "bumped near x = " << z.position().x;
            }
        }
        EXPECT_GE((z.position().x - c.to) * ahead, 0.0f) << "it got there";
        if (c.blockInTheWay) {
            EXPECT_GE(jumps, 1);
            EXPECT_GT(highest, rest + kCell) << "up onto the block";
        } else {
            EXPECT_EQ(jumps, 0);
        }
        h.scene().destroy(pin.gameObject());
        h.scene().destroy(z);
        if (b) h.scene().destroy(*b);
        h.frames(1);
    }
}

// ---- Without what it relies on ----

TEST_F(ZombieChase, ASoundListWithoutTheGroansMeansSilence) {
    d->globalSound = true;
    d->soundClips.resize(15);  // ends before the second groan
    holdPlayer({0.0f, 12.0f, 0});  // 7.7 away, out of the zombie's reach
    engine::GameObject& z = spawnOnGround(-4.0f);
    h.frames(2);
    ASSERT_TRUE(brain(z).go);
    h.seconds(3.1);  // the chase's wait ends within 13 of the character
    for (int i = 0; i < 20; ++i) brain(z).minusHealthWithBounce(1, z.position());
    EXPECT_TRUE(zombieSounds().empty());
    EXPECT_FLOAT_EQ(brain(z).health, 80.0f);
}

namespace {

void zombieYard(engine::Scene& s) {
    // No camera and no controller: a floor and one zombie.
    engine::GameObject& floor = s.create("floor");
    floor.tag = std::string(game::kTagBlock);
    floor.setPosition(0, -1);
    floor.addComponent<engine::BoxCollider>(
        engine::Vec2{40, 2}, engine::ColliderDef{.categoryBits = game::layers::kWorld});
    engine::GameObject& t =
        game::makeZombieTemplate(s, game::zombieArt(s.engine().atlas()));
    s.instantiate(t, {0, 2, 0}).setActive(true);
}

}  // namespace

TEST(ZombieAlone, WithoutAControllerItStandsTakesBlowsAndFalls) {
    testing_support::GameHarness h(5);
    h.engine().registerScene("ZombieYard", zombieYard);
    h.load("ZombieYard");
    h.seconds(5.0);
    engine::GameObject* z = h.scene().find(kInstanceName);
    ASSERT_NE(z, nullptr);
    game::zombie& zb = *z->getComponent<game::zombie>();
    EXPECT_FALSE(zb.go);
    EXPECT_EQ(zb.player.get(), nullptr);
    EXPECT_FLOAT_EQ(zb.health, 100.0f);
    zb.minusHealthWithBounce(40, {z->position().x - 1, z->position().y, 0});
    EXPECT_FLOAT_EQ(zb.health, 60.0f);
    h.seconds(1.0);
    zb.minusHealthWithBounce(60, z->position());
    EXPECT_TRUE(z->destroyed());
    h.seconds(1.0);
    EXPECT_EQ(h.scene().find(kInstanceName), nullptr);
}
