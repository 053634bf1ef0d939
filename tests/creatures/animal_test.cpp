// The animals' wander, call and water rules in the real game scene. Each stands, walks for 1 to
// 3 s at speed 2 in a direction drawn anew (facing it: horizontal scale -dir times its size),
// stands for 3 to 10 s, and so on for as long as it lives; the first step is a walk. Pigs and
// sheep start a walk with "run", chickens with "walk"; standing is "stay". At the end of a walk
// it calls (pig 16, sheep 17, chicken 10) if the player is closer than 13, whatever the sound
// setting. Overlapping water lifts it at 2. Nothing moves or waits while the game is paused, and
// an animal taken out of the world leaves nothing running.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "creatures/animal_fixture.hpp"
#include "engine/engine.hpp"

using animal_testing::FarmScene;
using animal_testing::kCell;
using animal_testing::kChickenCall;
using animal_testing::kPigCall;
using animal_testing::kSheepCall;
using animal_testing::kSurfaceTop;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// go, dir and facing of any of the family.
struct Wander {
    bool go;
    int dir;
};
Wander wanderOf(engine::GameObject& a) {
    if (auto* p = a.getComponent<game::pig>()) return {p->go, p->dir};
    if (auto* s = a.getComponent<game::sheep>()) return {s->go, s->dir};
    auto* c = a.getComponent<game::chicken>();
    return {c->go, c->dir};
}

}  // namespace

// ---- The wander cycle ----

using AnimalWander = FarmScene;

TEST_F(AnimalWander, TheFirstStepIsAWalkInADrawnDirectionFacingIt) {
    sendPlayerAway();
    struct Case {
        const char* label;
        engine::GameObject* tmpl;
        bool young;
        const char* walkState;  // the state the walking trigger leads to
        float size;             // the scale's magnitude
    };
    const Case cases[] = {
        {"pig", pigTemplate, false, "run", 10.0f},
        {"young pig", pigTemplate, true, "run", 6.0f},
        {"sheep", sheepTemplate, false, "run", 10.0f},
        {"young sheep", sheepTemplate, true, "run", 6.0f},
        {"chicken", henTemplate, false, "walk", std::abs(henTemplate->localScale().x)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::set<int> dirs;
        for (int n = 0; n < 16; ++n) {
            engine::GameObject& a = spawn(*c.tmpl, {0.0f, 20.0f, 0}, [&](engine::GameObject& o) {
                if (c.young) makeYoung(o);
                o.getComponent<engine::RigidBody>()->gravityScale = 0.0f;
            });
            const float scaleY = a.localScale().y;
            h.frames(1);
            Wander w = wanderOf(a);
            EXPECT_TRUE(w.go);
            EXPECT_EQ(animState(a), c.walkState);
            ASSERT_TRUE(w.dir == -1 || w.dir == 1) << w.dir;
            dirs.insert(w.dir);
            EXPECT_FLOAT_EQ(a.localScale().x, static_cast<float>(-w.dir) * c.size);
            EXPECT_FLOAT_EQ(a.localScale().y, scaleY) << "only the horizontal scale turns";
            EXPECT_FLOAT_EQ(body(a).velocity().x, static_cast<float>(w.dir) * 2.0f);
            EXPECT_FLOAT_EQ(body(a).velocity().y, 0.0f);
            h.scene().destroy(a);
            h.frames(1);
        }
        EXPECT_EQ(dirs, (std::set<int>{-1, 1})) << "both ways come up";
    }
}

// Seconds to run (a long life of walks and stands): a slow test, by its suite's name.
using AnimalWanderSlow = AnimalWander;

TEST_F(AnimalWanderSlow, WalksOneToThreeSecondsThenStandsThreeToTenForAsLongAsItLives) {
    sendPlayerAway();
    struct Case {
        const char* label;
        engine::GameObject* tmpl;
        const char* walkState;
    };
    const Case cases[] = {
        {"pig", pigTemplate, "run"},
        {"sheep", sheepTemplate, "run"},
        {"chicken", henTemplate, "walk"},
        {"chick", chickTemplate, "walk"},
    };
    constexpr double kRun = 240.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::GameObject& a = spawnHanging(*c.tmpl, {0.0f, 30.0f, 0});
        const float size = std::abs(c.tmpl->localScale().x);
        h.frames(1);
        ASSERT_TRUE(wanderOf(a).go);
        const double start = now();
        double since = now();
        bool was = true;
        std::vector<double> walks, stands;
        std::set<int> dirs;
        float walkEndSpeed = 0, lastSpeed = 0;
        while (now() < start + kRun) {
            h.frames(1);
            Wander w = wanderOf(a);
            if (w.go != was) {
                (was ? walks : stands).push_back(now() - since);
                since = now();
                was = w.go;
                walkEndSpeed = lastSpeed = body(a).velocity().x;
                continue;  // the trigger reaches the controller in the next frame
            }
            EXPECT_FLOAT_EQ(a.localScale().x, static_cast<float>(-w.dir) * size);
            if (w.go) {
                dirs.insert(w.dir);
                EXPECT_EQ(animState(a), c.walkState);
                EXPECT_FLOAT_EQ(body(a).velocity().x, static_cast<float>(w.dir) * 2.0f);
            } else {
                // Standing, the speed is the simulation's: it drifts on the way it went and
                // slows, and is never set again.
                EXPECT_EQ(animState(a), "idle");
                const float vx = body(a).velocity().x;
                EXPECT_LE(std::abs(vx), std::abs(lastSpeed));
                EXPECT_GE(vx * walkEndSpeed, 0.0f);
                lastSpeed = vx;
            }
        }
        ASSERT_GE(walks.size(), 15u);
        ASSERT_GE(stands.size(), 15u);
        for (double t : walks) {
            EXPECT_GE(t, 1.0 - 1e-6);
            EXPECT_LE(t, 3.0 + 2 * kFrame);
        }
        for (double t : stands) {
            EXPECT_GE(t, 3.0 - 1e-6);
            EXPECT_LE(t, 10.0 + 2 * kFrame);
        }
        EXPECT_LT(*std::min_element(walks.begin(), walks.end()), 1.5) << "spread over the range";
        EXPECT_GT(*std::max_element(walks.begin(), walks.end()), 2.5);
        EXPECT_LT(*std::min_element(stands.begin(), stands.end()), 5.0);
        EXPECT_GT(*std::max_element(stands.begin(), stands.end()), 8.0);
        EXPECT_EQ(dirs, (std::set<int>{-1, 1}));
        h.scene().destroy(a);
        h.frames(1);
    }
}

TEST_F(AnimalWander, OnTheGroundAnAnimalThatStopsWalkingComesToRest) {
    sendPlayerAway();
    pen(-4, 4);
    engine::GameObject& a = spawn(*pigTemplate, {0.0f, onGroundY(*pigTemplate) + 0.05f, 0});
    h.frames(1);
    ASSERT_TRUE(wanderOf(a).go);
    while (wanderOf(a).go) h.frames(1);
    h.seconds(1.0);
    ASSERT_FALSE(wanderOf(a).go);
    EXPECT_NEAR(body(a).velocity().x, 0.0f, 0.01f);
    EXPECT_NEAR(bodyBottom(a), kSurfaceTop, 0.03f);
}

TEST_F(AnimalWander, PausedNothingMovesAndNoWaitRunsOn) {
    sendPlayerAway();
    engine::GameObject& a = spawnHanging(*pigTemplate, {0.0f, 20.0f, 0});
    h.frames(10);
    ASSERT_TRUE(wanderOf(a).go);
    h.engine().time.timeScale = 0.0f;
    h.frames(1);
    const engine::Vec3 frozen = a.position();
    const int dir = wanderOf(a).dir;
    h.frames(1200);  // twenty seconds of frames
    EXPECT_EQ(a.position(), frozen);
    EXPECT_TRUE(wanderOf(a).go) << "the walk's wait does not run out while paused";
    EXPECT_EQ(wanderOf(a).dir, dir);

    h.engine().time.timeScale = 1.0f;
    h.seconds(3.1);
    EXPECT_FALSE(wanderOf(a).go) << "the wait goes on where it stopped";
}

// ---- The call ----

using AnimalCall = FarmScene;

TEST_F(AnimalCall, CallsWhenAWalkEndsOnlyWithinThirteenOfThePlayer) {
    // The animal hangs at height 30 and the player is kept at a fixed offset from it, so the
    // distance at the end of each walk is exactly the case's.
    struct Case {
        const char* label;
        engine::GameObject* tmpl;
        engine::Vec2 offset;
        float playerDepth;
        bool soundOn;
        int clip;  // -1: no call
    };
    const Case cases[] = {
        {"pig, 12.9 above, sound off", pigTemplate, {0.0f, 12.9f}, 0, false, kPigCall},
        {"pig, exactly 13 above", pigTemplate, {0.0f, 13.0f}, 0, false, -1},
        {"pig, 12.9 above, sound on", pigTemplate, {0.0f, 12.9f}, 0, true, kPigCall},
        {"pig, 12.9 above, the player nearer the camera", pigTemplate, {0.0f, 12.9f}, -9.0f,
         false, kPigCall},
        {"sheep, 12.9 below", sheepTemplate, {0.0f, -12.9f}, 0, false, kSheepCall},
        {"sheep, exactly 13 below", sheepTemplate, {0.0f, -13.0f}, 0, false, -1},
        {"chicken, 3 to the side", henTemplate, {3.0f, 0.0f}, 0, false, kChickenCall},
        {"chicken, exactly 13 above", henTemplate, {0.0f, 13.0f}, 0, false, -1},
        {"chick, 12.9 above", chickTemplate, {0.0f, 12.9f}, 0, false, kChickenCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        d->globalSound = c.soundOn;
        const engine::Vec3 at{0.0f, 30.0f, 0.0f};
        holdPlayer({at.x + c.offset.x, at.y + c.offset.y, c.playerDepth});
        engine::GameObject& a = spawnHanging(*c.tmpl, at);
        const std::string name = a.name;
        const std::size_t before = soundsFrom(name).size();
        animal_testing::Pin& pin = pinPlayerTo(a, c.offset);
        h.frames(1);
        ASSERT_TRUE(wanderOf(a).go);

        // Two walks and the stand between them; each frame a walk ended in is noted.
        std::vector<std::uint64_t> walkEnds;
        bool was = true;
        int ended = 0;
        const double start = now();
        while (ended < 2 && now() < start + 30.0) {
            const std::uint64_t frame = h.engine().time.frameCount;
            h.frames(1);
            bool go = wanderOf(a).go;
            if (was && !go) {
                walkEnds.push_back(frame);
                ++ended;
            }
            was = go;
        }
        ASSERT_EQ(ended, 2);
        std::vector<engine::SoundRecord> sounds = soundsFrom(name);
        sounds.erase(sounds.begin(), sounds.begin() + static_cast<std::ptrdiff_t>(before));
        if (c.clip < 0) {
            EXPECT_TRUE(sounds.empty());
        } else {
            ASSERT_EQ(sounds.size(), 2u) << "one call at the end of each walk";
            for (std::size_t i = 0; i < sounds.size(); ++i) {
                EXPECT_EQ(sounds[i].clipIndex, c.clip);
                EXPECT_EQ(sounds[i].frame, walkEnds[i]) << "as the walk ends, not before";
            }
        }
        h.scene().destroy(pin.gameObject());
        h.scene().destroy(a);
        h.frames(1);
    }
}

TEST_F(AnimalCall, NoPlayerInTheWorldMeansNoCall) {
    engine::GameObject& a = spawnHanging(*pigTemplate, {0.0f, 10.0f, 0});
    h.frames(1);
    h.scene().destroy(*player);
    h.seconds(20.0);
    EXPECT_FALSE(a.destroyed());
    EXPECT_TRUE(soundsFrom("pig(Clone)").empty());
}

// ---- Water ----

// One physics step a frame, so that every frame shows exactly one step's work.
class AnimalWater : public FarmScene {
  protected:
    void SetUp() override {
        FarmScene::SetUp();
        h.engine().fixedFrameTime = engine::Physics::kStep;
        sendPlayerAway();
    }
};

TEST_F(AnimalWater, InWaterItRisesAtTwoEveryStepWalkingOrStanding) {
    // A wide, deep pool in the air, so that an animal spends some walks and stands in it.
    const engine::Vec2 centre{0.0f, 40.0f}, size{40.0f, 20.0f};
    box("water(Clone)", centre, size, true);
    struct Case {
        const char* label;
        engine::GameObject* tmpl;
        bool young;
    };
    const Case cases[] = {
        {"pig", pigTemplate, false},
        {"young sheep", sheepTemplate, true},
        {"chicken", henTemplate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::GameObject& a = spawn(*c.tmpl, {0.0f, centre.y - size.y / 2 + 1.5f, 0},
                                      [&](engine::GameObject& o) {
                                          if (c.young) makeYoung(o);
                                      });
        int walking = 0, standing = 0;
        const float from = a.position().y;
        float highest = from;
        for (int i = 0; i < 600; ++i) {  // twelve seconds
            h.frames(1);
            engine::Vec3 p = a.position();
            // Well inside: every collider of the body overlaps the pool.
            bool inside = std::abs(p.x - centre.x) < size.x / 2 - 1.5f &&
                          std::abs(p.y - centre.y) < size.y / 2 - 1.5f;
            if (!inside) continue;
            highest = std::max(highest, p.y);
            EXPECT_FLOAT_EQ(body(a).velocity().y, 2.0f) << "at step " << i;
            (wanderOf(a).go ? walking : standing) += 1;
        }
        EXPECT_GT(walking, 30);
        EXPECT_GT(standing, 30);
        EXPECT_GT(highest, from + 5.0f) << "it has risen";
        h.scene().destroy(a);
        h.frames(1);
    }
}

TEST_F(AnimalWater, OnlyWaterLiftsIt) {
    // The same pool under other names: the animal falls through it.
    for (const char* name : {"water", "merdevine(Clone)", "waterItem(Clone)"}) {
        SCOPED_TRACE(name);
        engine::GameObject& pool = box(name, {0.0f, 40.0f}, {40.0f, 20.0f}, true);
        engine::GameObject& a = spawn(*pigTemplate, {0.0f, 45.0f, 0});
        h.frames(30);
        EXPECT_LT(body(a).velocity().y, -1.0f);
        EXPECT_LT(a.position().y, 45.0f);
        h.scene().destroy(a);
        h.scene().destroy(pool);
        h.frames(1);
    }
}

// ---- Leaving the world ----

using AnimalLife = FarmScene;

// Takes its target out of the world as soon as it overlaps it.
struct Remover : engine::Behaviour<Remover> {
    static constexpr std::string_view kTypeName = "Remover";
    engine::ObjectRef target;
    int heard = 0;
    void onTriggerStay(engine::GameObject& other) override {
        ++heard;
        if (target && &other == target.get()) scene().destroy(other);
    }
};

TEST_F(AnimalLife, TakenOutOfTheWorldMidRoutineItLeavesNothingRunning) {
    // Each is taken out at a different point of its routines: walking, standing, young, grown
    // and breeding, laying. Afterwards no routine of theirs runs: no newborn, no egg, no call.
    longFrames(1.0 / 60.0);
    holdPlayer({0.0f, 12.0f, 0});  // within hearing of them all
    h.seconds(10.0);  // the countdown is over and the challenge clock runs
    const std::size_t routinesBefore = h.scene().routineCount();
    struct Case {
        const char* label;
        engine::GameObject* tmpl;
        bool young;
        double removeAfter;
    };
    const Case cases[] = {
        {"young sheep, at once", sheepTemplate, true, 0.01},
        {"pig, walking", pigTemplate, false, 0.5},
        {"chick", chickTemplate, false, 1.0},
        {"young pig", pigTemplate, true, 2.0},
        {"pig, standing", pigTemplate, false, 4.5},
        {"chicken", henTemplate, false, 5.0},
        {"sheep", sheepTemplate, false, 7.0},
    };
    std::vector<engine::GameObject*> animals;
    float x = -9.0f;
    for (const Case& c : cases) {
        animals.push_back(&spawn(*c.tmpl, {x, 10.0f, 0}, [&](engine::GameObject& o) {
            if (c.young) makeYoung(o);
            o.getComponent<engine::RigidBody>()->gravityScale = 0.0f;
        }));
        x += 3.0f;
    }
    h.frames(1);
    EXPECT_GT(h.scene().routineCount(), routinesBefore);
    const double start = now();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        while (now() < start + cases[i].removeAfter) h.frames(1);
        SCOPED_TRACE(cases[i].label);
        h.scene().destroy(*animals[i]);
    }
    h.frames(1);
    EXPECT_EQ(h.scene().routineCount(), routinesBefore);
    const std::size_t sounds = h.engine().audio.played.size();
    madeSince();
    longFrames(0.1);
    h.seconds(700.0);
    for (engine::GameObject* o : madeSince()) {
        EXPECT_FALSE(animal_testing::isAnimal(*o)) << o->name;
        EXPECT_NE(o->name, "eggItem(Clone)");
    }
    for (std::size_t i = sounds; i < h.engine().audio.played.size(); ++i) {
        const std::string& source = h.engine().audio.played[i].source;
        EXPECT_TRUE(source.find("pig") == std::string::npos &&
                    source.find("sheep") == std::string::npos &&
                    source.find("chick") == std::string::npos)
            << source;
    }
}

TEST_F(AnimalLife, TakenOutFromAContactItHearsNothingMore) {
    // Something in the world removes the animal while its contacts are being delivered (as a
    // blast would): the water under it goes on, the animal hears no more of it.
    h.engine().fixedFrameTime = engine::Physics::kStep;
    sendPlayerAway();
    box("water(Clone)", {0.0f, 40.0f}, {40.0f, 20.0f}, true);
    engine::GameObject& a = spawn(*pigTemplate, {0.0f, 35.0f, 0});
    h.frames(5);
    engine::GameObject& killer = box("blast", {0.0f, 35.0f}, {4.0f, 4.0f}, true);
    auto& r = killer.addComponent<Remover>();
    r.target = &a;
    h.frames(5);
    EXPECT_TRUE(a.destroyed());
    EXPECT_GE(r.heard, 1);
    h.frames(60);
}
