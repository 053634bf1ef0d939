// Pigs and sheep breed and their young grow up. A freshly started adult begins a breeding chain
// with chance 1/2; a chain waits 300 to 600 s, puts a newborn copy of the kind's block template
// (55 pig, 54 sheep) 1.6 to the left or right at the parent's height, at scale (6, 6) and young,
// and goes on with chance 1/2. A newborn grows up after 100 to 150 s: scale 10 facing the same
// way, 0.15 higher, and then begins a chain with chance 1/2. Newborns have no parent object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <vector>

#include "creatures/animal_fixture.hpp"
#include "engine/engine.hpp"

using animal_testing::FarmScene;

namespace {

bool youngOf(engine::GameObject& a) {
    if (auto* p = a.getComponent<game::pig>()) return p->small;
    return a.getComponent<game::sheep>()->small;
}
bool goOf(engine::GameObject& a) {
    if (auto* p = a.getComponent<game::pig>()) return p->go;
    return a.getComponent<game::sheep>()->go;
}
bool sameKind(engine::GameObject& a, engine::GameObject& b) {
    return (a.getComponent<game::pig>() != nullptr) == (b.getComponent<game::pig>() != nullptr);
}

// One animal's story as the case watches it.
struct Life {
    engine::GameObject* obj;
    bool adultAtStart;
    double born = 0;
    double grewAt = -1;
    std::vector<double> children;
};

}  // namespace

// Everything hangs in the air (the templates have no gravity here, so newborns hang too), each
// family at a height of its own, far from the player.
class AnimalBreeding : public FarmScene {
  protected:
    void SetUp() override {
        FarmScene::SetUp();
        sendPlayerAway();
        for (engine::GameObject* t : {pigTemplate, sheepTemplate})
            t->getComponent<engine::RigidBody>()->gravityScale = 0.0f;
    }
};

// Seconds to run (many minutes of farm life): a slow test, by its suite's name.
using AnimalBreedingSlow = AnimalBreeding;

TEST_F(AnimalBreedingSlow, AdultsBreedByHalvesAfterFiveToTenMinutesAndNewbornsOnlyOnceGrown) {
    longFrames(0.1);
    constexpr double kFrame = 0.1;
    constexpr int kPerKind = 24;
    constexpr double kEnd = 1250.0;
    std::vector<Life> lives;
    for (int i = 0; i < 2 * kPerKind; ++i) {
        engine::GameObject& t = i < kPerKind ? *pigTemplate : *sheepTemplate;
        lives.push_back({&spawn(t, {0.0f, 30.0f + 2.5f * static_cast<float>(i), 0}), true, 0, -1, {}});
    }
    h.frames(1);
    madeSince();
    const double start = now();
    std::set<float> offsets;
    int births = 0;
    while (now() < start + kEnd) {
        h.frames(1);
        const double t = now() - start;
        for (engine::GameObject* o : madeSince()) {
            if (!animal_testing::isAnimal(*o)) continue;
            SCOPED_TRACE(::testing::Message() << "birth at " << t);
            ++births;
            EXPECT_EQ(o->parent(), nullptr);
            EXPECT_EQ(o->localScale().x, 6.0f);
            EXPECT_EQ(o->localScale().y, 6.0f);
            EXPECT_TRUE(youngOf(*o));
            // Its parent: the one of its kind at its height, exactly a cell to one side.
            Life* parent = nullptr;
            for (Life& l : lives) {
                if (l.obj->destroyed() || !sameKind(*l.obj, *o)) continue;
                engine::Vec3 p = l.obj->position(), c = o->position();
                if (c.y != p.y) continue;
                if (c.x == p.x + 1.6f || c.x == p.x - 1.6f) {
                    EXPECT_EQ(parent, nullptr) << "two candidates";
                    parent = &l;
                    offsets.insert(c.x - p.x > 0 ? 1.0f : -1.0f);
                }
            }
            ASSERT_NE(parent, nullptr);
            EXPECT_FALSE(youngOf(*parent->obj)) << "the young do not breed";
            parent->children.push_back(t);
            lives.push_back({o, false, t, -1, {}});
        }
        for (Life& l : lives)
            if (!l.adultAtStart && l.grewAt < 0 && !youngOf(*l.obj)) l.grewAt = t;
    }
    ASSERT_GT(births, 0);
    EXPECT_EQ(offsets, (std::set<float>{-1.0f, 1.0f})) << "left and right both come up";

    int breeders = 0, chainsWatched = 0, chainsGoingOn = 0;
    for (const Life& l : lives) {
        SCOPED_TRACE(::testing::Message() << l.obj->name << " born at " << l.born);
        // When its chain could begin: at the start for an adult, when grown for a newborn.
        const double from = l.adultAtStart ? 0.0 : l.grewAt;
        if (!l.adultAtStart) {
            if (l.born + 150.0 + kFrame < kEnd) {
                ASSERT_GE(l.grewAt, 0) << "grown up by now";
                EXPECT_GE(l.grewAt - l.born, 100.0 - 1e-6);
                EXPECT_LE(l.grewAt - l.born, 150.0 + kFrame + 1e-6);
            }
            if (l.grewAt < 0) {
                EXPECT_TRUE(l.children.empty());
                continue;
            }
        }
        if (l.children.empty()) continue;
        if (l.adultAtStart) ++breeders;
        // Each birth 300 to 600 s after the one before (or after the chain began): a chain that
        // has stopped never starts again.
        double previous = from;
        for (double c : l.children) {
            EXPECT_GE(c - previous, 300.0 - 1e-6);
            EXPECT_LE(c - previous, 600.0 + kFrame + 1e-6);
            previous = c;
        }
        if (l.adultAtStart && l.children.front() + 600.0 + kFrame < kEnd) {
            ++chainsWatched;
            if (l.children.size() > 1) ++chainsGoingOn;
        }
    }
    // About half of the 48 adults breed, and about half of the chains go on after a birth.
    EXPECT_GE(breeders, 12);
    EXPECT_LE(breeders, 36);
    ASSERT_GE(chainsWatched, 8);
    EXPECT_GE(chainsGoingOn, chainsWatched / 5);
    EXPECT_LE(chainsGoingOn, chainsWatched - chainsWatched / 5);
}

TEST_F(AnimalBreeding, ANewbornGrowsUpFacingTheWayItFacedAndAlittleHigher) {
    // Frames of 1/60 s: a growth is seen in the frame it happens.
    constexpr double kFrame = 1.0 / 60.0;
    constexpr int kYoung = 24;
    struct Watch {
        engine::GameObject* obj;
        bool small = true, go = false;
        float scaleX = 0, y = 0;
        double grewAt = -1;
    };
    std::vector<Watch> watched;
    for (int i = 0; i < kYoung; ++i) {
        engine::GameObject& t = i % 2 ? *pigTemplate : *sheepTemplate;
        watched.push_back({&spawn(t, {0.0f, 30.0f + 2.0f * static_cast<float>(i), 0}, makeYoung),
                           true, false, 0, 0, -1});
    }
    h.frames(1);
    madeSince();
    const double start = now();
    int facingLeft = 0, facingRight = 0;
    while (now() < start + 150.0 + 2 * kFrame) {
        for (Watch& w : watched) {
            w.small = youngOf(*w.obj);
            w.go = goOf(*w.obj);
            w.scaleX = w.obj->localScale().x;
            w.y = w.obj->position().y;
        }
        h.frames(1);
        for (Watch& w : watched) {
            if (!w.small || youngOf(*w.obj)) {
                if (youngOf(*w.obj)) {
                    EXPECT_FLOAT_EQ(std::abs(w.obj->localScale().x), 6.0f);
                    EXPECT_FLOAT_EQ(w.obj->localScale().y, 6.0f);
                }
                continue;
            }
            w.grewAt = now() - start;
            engine::GameObject& a = *w.obj;
            EXPECT_FLOAT_EQ(std::abs(a.localScale().x), 10.0f);
            EXPECT_FLOAT_EQ(a.localScale().y, 10.0f);
            EXPECT_FLOAT_EQ(a.position().y, w.y + 0.15f) << "lifted, from a height it kept";
            // A walk that set off in the same frame turns it as walks do; otherwise it faces
            // the way it did.
            if (!w.go && goOf(a)) continue;
            EXPECT_EQ(a.localScale().x > 0, w.scaleX > 0);
            (w.scaleX > 0 ? facingLeft : facingRight) += 1;
        }
        for (engine::GameObject* o : madeSince())
            EXPECT_FALSE(animal_testing::isAnimal(*o)) << "no newborn of a newborn";
    }
    for (const Watch& w : watched) {
        EXPECT_GE(w.grewAt, 100.0 - 1e-6);
        EXPECT_LE(w.grewAt, 150.0 + kFrame + 1e-6);
    }
    EXPECT_GT(facingLeft, 0);
    EXPECT_GT(facingRight, 0);
}
