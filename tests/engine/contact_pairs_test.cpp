// Contacts by object pair: one begin, one end and one stay a step per receiving object, other
// object and kind, however many colliders touch; moves that keep an overlap keep it going;
// nothing reaches a component before its start or after its other side was removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine_harness.hpp"

namespace enginetest {
namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::RigidBody;
using engine::Scene;
using engine::Vec2;
using Names = std::vector<std::string>;

// Collider counts for one case. The test adds solids first and triggers after them, so with aSolid
// 2 and aTrigger 2 the indices 0 and 1 are solid and 2 and 3 are triggers.
struct Layout {
    const char* name;
    int aSolid, aTrigger;  // colliders on the body "A"
    int bSolid, bTrigger;  // colliders on the static object "B"
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures; without it the struct would be shown as raw bytes. It has to stay in the namespace of
// Layout.
void PrintTo(const Layout& c, std::ostream* os) {
    *os << c.name;
}

class ContactLayouts : public ::testing::TestWithParam<Layout> {};

// A rests on (or floats inside) B; every collider of A overlaps at least one of B.
TEST_P(ContactLayouts, OneBeginOneEndAndOneStayAStepPerObjectPair) {
    const Layout& c = GetParam();
    EngineHarness h;
    GameObject* a = nullptr;
    // Set inside the load callback and read after many frames, so the components must keep their
    // addresses while the scene runs.
    ContactProbe* aProbe = nullptr;
    ContactProbe* bProbe = nullptr;
    // Only a solid on both sides can hold A up. In the other cases A would fall through B, so they
    // switch gravity off and start A at 0.7, inside B, instead of at 1.0, on top of it.
    bool resting = c.aSolid > 0 && c.bSolid > 0;
    h.load([&](Scene& s) {
        GameObject& b = s.create("B");
        for (int i = 0; i < c.bSolid + c.bTrigger; ++i) {
            // Three colliders get the offsets -0.4, 0 and 0.4. These are smaller than the width of
            // 1, so the colliders overlap one another and A can touch several of them at once.
            b.addComponent<BoxCollider>(
                Vec2{1, 1}, engine::ColliderDef{.offset = {(static_cast<float>(i) - 1) * 0.4f, 0},
                                                .isTrigger = i >= c.bSolid});
        }
        bProbe = &b.addComponent<ContactProbe>();
        a = &s.create("A");
        a->setPosition(0, resting ? 1.0f : 0.7f);
        auto& rb = a->addComponent<RigidBody>();
        // Keeps A level, so that a tilt can't break a contact and begin it again during the 25
        // steps.
        rb.fixedRotation = true;
        rb.gravityScale = resting ? 1.0f : 0.0f;
        for (int i = 0; i < c.aSolid + c.aTrigger; ++i) {
            bool trigger = i >= c.aSolid;
            // A's triggers hang 0.5 lower than its solids. Resting at height 1, a solid only
            // touches B's top at 0.5, while a trigger spans 0 to 1 and really overlaps B.
            a->addComponent<BoxCollider>(
                Vec2{1, 1}, engine::ColliderDef{.offset = {(static_cast<float>(i) - 1) * 0.3f,
                                                           trigger ? -0.5f : 0.0f},
                                                .isTrigger = trigger});
        }
        aProbe = &a->addComponent<ContactProbe>();
    });
    int solidPairs = c.aSolid > 0 && c.bSolid > 0 ? 1 : 0;
    // A trigger on either side meets solids and triggers alike. In
    // two_and_two_on_solid_and_trigger both halves are true, yet this is 1, beside a solidPairs of
    // 1: the two kinds are counted apart, and the number of colliders drops out.
    int triggerPairs = (c.aTrigger > 0 && c.bSolid + c.bTrigger > 0) ||
                               (c.bTrigger > 0 && c.aSolid + c.aTrigger > 0)
                           ? 1
                           : 0;
    h.frames(30);  // 25 steps
    // Fatal and checked first because the stay counts below are built on it: one trigger pair must
    // give 25 stays, one for each step and not one for each of the 30 frames.
    ASSERT_EQ(aProbe->fixedSteps, 25);
    EXPECT_EQ(aProbe->enters.size(), static_cast<std::size_t>(solidPairs));
    EXPECT_EQ(bProbe->enters.size(), static_cast<std::size_t>(solidPairs));
    EXPECT_EQ(aProbe->stays.size(), static_cast<std::size_t>(25 * triggerPairs));
    EXPECT_EQ(bProbe->stays.size(), static_cast<std::size_t>(25 * triggerPairs));
    EXPECT_TRUE(aProbe->exits.empty());
    EXPECT_TRUE(aProbe->collisionExits.empty());

    // Takes A clear of B in one jump. The frames after it give physics a step in which to notice,
    // and both sides must then hear one exit for each kind of contact they had.
    a->setPosition(0, 50);
    h.frames(3);
    EXPECT_EQ(aProbe->collisionExits.size(), static_cast<std::size_t>(solidPairs));
    EXPECT_EQ(bProbe->collisionExits.size(), static_cast<std::size_t>(solidPairs));
    EXPECT_EQ(aProbe->exits.size(), static_cast<std::size_t>(triggerPairs));
    EXPECT_EQ(bProbe->exits.size(), static_cast<std::size_t>(triggerPairs));
}

INSTANTIATE_TEST_SUITE_P(Physics, ContactLayouts,
                         ::testing::Values(Layout{"one_solid_each", 1, 0, 1, 0},
                                           Layout{"two_solids_on_one", 2, 0, 1, 0},
                                           Layout{"one_on_three_solids", 1, 0, 3, 0},
                                           Layout{"three_solids_on_two", 3, 0, 2, 0},
                                           Layout{"trigger_in_two_solids", 0, 1, 2, 0},
                                           Layout{"three_triggers_in_one_solid", 0, 3, 1, 0},
                                           Layout{"solid_in_two_triggers", 1, 0, 0, 2},
                                           Layout{"solid_and_trigger_on_two_solids", 1, 1, 2, 0},
                                           Layout{"two_and_two_on_solid_and_trigger", 2, 2, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes every call into one shared sequence.
class Recorder : public engine::Behaviour<Recorder> {
  public:
    static constexpr std::string_view kTypeName = "Recorder";
    // Shared ownership lets the sequence outlive a recorder whose object is destroyed in the
    // middle of the test.
    std::shared_ptr<Names> seq;
    bool removesOthers = false;
    void onTriggerStay(GameObject& other) override { heard("stay", other); }
    void onCollisionEnter(GameObject& other) override { heard("enter", other); }
    void heard(const char* what, GameObject& other) {
        seq->push_back(gameObject().name + " " + what + " " + other.name);
        // The removal is noted before destroy() runs, so anything destroy() sets off is logged
        // after the note. The live() check keeps a later call about the same object from removing
        // it twice.
        if (removesOthers && other.live()) {
            seq->push_back("removed " + other.name);
            scene().destroy(other);
        }
    }
};

TEST(ContactRemoval, NoCallNamesAnObjectRemovedEarlierInTheSameDispatch) {
    // Solids report through onCollisionEnter and triggers through onTriggerStay; both end in
    // heard(), so one check serves the two kinds.
    for (bool trigger : {false, true}) {
        EngineHarness h;
        auto seq = std::make_shared<Names>();
        h.load([&](Scene& s) {
            s.physics().setGravity({0, 0});
            GameObject& ball = s.create("Ball");
            ball.addComponent<RigidBody>();
            ball.addComponent<engine::CircleCollider>(1.0f);
            ball.addComponent<Recorder>().seq = seq;
            // Touching zones around it; one of them, in the middle of the list, removes it.
            for (int i = 0; i < 6; ++i) {
                GameObject& z = s.create("Zone" + std::to_string(i));
                // Integer arithmetic gives two rows of three: i = 3 lands at x = 0 - 1 = -1 and y
                // = 1 - 0.5 = 0.5. Its nearest corner, (-0.6, 0.1), is about 0.6 from the ball's
                // centre, well within the radius of 1.
                z.setPosition(static_cast<float>(i % 3) - 1, static_cast<float>(i / 3) - 0.5f);
                z.addComponent<BoxCollider>(Vec2{0.8f, 0.8f}, trigger);
                auto& r = z.addComponent<Recorder>();
                r.seq = seq;
                r.removesOthers = i == 3;
            }
        });
        h.frames(10);
        auto removed = std::find(seq->begin(), seq->end(), "removed Ball");
        // Without the note the test would prove nothing, and removed + 1 below would step past the
        // end.
        ASSERT_NE(removed, seq->end()) << trigger;
        // Starts one past the note, which itself contains "Ball". The substring search catches the
        // ball both as receiver, "Ball stay Zone4", and as other side, "Zone4 stay Ball".
        for (auto it = removed + 1; it != seq->end(); ++it)
            EXPECT_EQ(it->find("Ball"), std::string::npos) << (trigger ? "trigger: " : "") << *it;
    }
}

// A trigger without a body moved or re-enabled while it overlaps goes on overlapping.
enum class Nudge { Move, ReEnable, ReActivate };
struct NudgeCase {
    const char* name;
    Nudge how;
};
void PrintTo(const NudgeCase& c, std::ostream* os) {
    *os << c.name;
}
class ContinuedOverlap : public ::testing::TestWithParam<NudgeCase> {};

TEST_P(ContinuedOverlap, GetsNoExitAndNoNewBegin) {
    EngineHarness h;
    GameObject* zone = nullptr;
    ContactProbe* zoneProbe = nullptr;
    ContactProbe* boxProbe = nullptr;
    h.load([&](Scene& s) {
        GameObject& floor = s.create("Floor");
        floor.setPosition(0, -3);
        floor.addComponent<BoxCollider>(Vec2{20, 1});
        zone = &s.create("Zone");
        zone->setPosition(0, -1);
        // The zone spans y -3 to 1, so a box resting on the floor's top at -2.5 lies in it. The
        // floor reaches into it too, but the stay count expected at the end leaves room for the
        // box alone.
        zone->addComponent<BoxCollider>(Vec2{4, 4}, true);
        zoneProbe = &zone->addComponent<ContactProbe>();
        GameObject& box = s.create("Box");
        box.setPosition(0, -2);
        box.addComponent<RigidBody>();
        box.addComponent<BoxCollider>();
        boxProbe = &box.addComponent<ContactProbe>();
    });
    h.frames(30);
    // The first 30 frames let the overlap begin and the box settle. Clearing afterwards leaves
    // only what the nudges cause.
    boxProbe->clear();
    zoneProbe->clear();
    // Holds the starting count here and the difference after the loop. Reading it after clear()
    // keeps the subtraction right whether or not clear() resets the counter.
    int steps = boxProbe->fixedSteps;
    for (int i = 0; i < 30; ++i) {
        switch (GetParam().how) {
            case Nudge::Move:
                // The zone drifts 0.01 * 30 = 0.3 in all, which puts its left edge at -1.7, so it
                // still covers the box at x = 0.
                zone->setPosition(0.01f * static_cast<float>(i + 1), -1);
                break;
            case Nudge::ReEnable:
                // Off and on again between two frames, so no physics step runs while the collider
                // is disabled and the overlap must count as unbroken. The same holds for setActive
                // below.
                zone->getComponent<BoxCollider>()->setEnabled(false);
                zone->getComponent<BoxCollider>()->setEnabled(true);
                break;
            case Nudge::ReActivate:
                zone->setActive(false);
                zone->setActive(true);
                break;
        }
        h.frames(1);
    }
    steps = boxProbe->fixedSteps - steps;
    EXPECT_TRUE(boxProbe->exits.empty()) << boxProbe->exits.size() << " exits";
    EXPECT_TRUE(zoneProbe->exits.empty());
    EXPECT_EQ(boxProbe->stays.size(), static_cast<std::size_t>(steps)) << "a stay every step";
    EXPECT_EQ(zoneProbe->stays.size(), static_cast<std::size_t>(steps));
}

INSTANTIATE_TEST_SUITE_P(Physics, ContinuedOverlap,
                         ::testing::Values(NudgeCase{"moved_a_little_each_frame", Nudge::Move},
                                           NudgeCase{"disabled_and_enabled", Nudge::ReEnable},
                                           NudgeCase{"hidden_and_shown", Nudge::ReActivate}),
                         [](const auto& info) { return std::string(info.param.name); });

// Logs its start and its first contacts.
class StartThenContact : public engine::Behaviour<StartThenContact> {
  public:
    static constexpr std::string_view kTypeName = "StartThenContact";
    std::shared_ptr<Names> seq;
    void start() override { seq->push_back("start"); }
    void onTriggerStay(GameObject&) override { seq->push_back("stay"); }
    void onCollisionEnter(GameObject&) override { seq->push_back("enter"); }
};

// Makes an object with a body over a zone from inside its own update.
class Maker : public engine::Behaviour<Maker> {
  public:
    static constexpr std::string_view kTypeName = "Maker";
    std::shared_ptr<Names> seq;
    bool trigger = true;
    bool made = false;
    void update() override {
        if (made) return;
        made = true;
        GameObject& o = scene().create("Made");
        // Kept inactive while it is put together, so that activation finds the body, the collider
        // and seq in place. start() writes through seq, which therefore has to be set first.
        o.setActive(false);
        o.addComponent<RigidBody>().gravityScale = 0;
        o.addComponent<BoxCollider>(Vec2{1, 1}, trigger);
        o.addComponent<StartThenContact>().seq = seq;
        o.setActive(true);
    }
};

TEST(ContactStart, AnObjectActivatedDuringAnUpdateStartsBeforeItsFirstContact) {
    for (bool trigger : {true, false}) {
        EngineHarness h;
        auto seq = std::make_shared<Names>();
        h.load([&](Scene& s) {
            // The zone takes the opposite kind, so exactly one side is a trigger in both passes:
            // first the made object's collider, then the zone's.
            s.create("Zone").addComponent<BoxCollider>(Vec2{3, 3}, !trigger);
            auto& m = s.create("Maker").addComponent<Maker>();
            m.seq = seq;
            m.trigger = trigger;
        });
        // Frames of 1/30 s: a physics step at the start of every frame after the first.
        h.engine.fixedFrameTime = 1.0 / 30;
        // Frame 1's update makes the object and frame 2 opens with a physics step. A start put off
        // until frame 2's updates would therefore be logged after the first stay.
        h.frames(3);
        // Calling front() on an empty vector is undefined, so an empty sequence has to end the
        // test here.
        ASSERT_FALSE(seq->empty());
        EXPECT_EQ(seq->front(), "start") << (trigger ? "trigger" : "solid");
        EXPECT_EQ(std::count(seq->begin(), seq->end(), "start"), 1);
        EXPECT_GT(seq->size(), 1u) << "it does hear the contact";
    }
}

// Removes itself in its first call; the component after it on the same object must still run.
class SelfRemover : public engine::Behaviour<SelfRemover> {
  public:
    static constexpr std::string_view kTypeName = "SelfRemover";
    bool inUpdate = true;
    void update() override {
        // Has to stay the last thing done in the call, since the component must not be used once
        // it is removed.
        if (inUpdate) gameObject().removeComponent(this);
    }
    void onTriggerStay(GameObject&) override {
        if (!inUpdate) gameObject().removeComponent(this);
    }
};

TEST(ComponentRemoval, TheNextComponentStillRunsInThatFrameAndDispatch) {
    for (bool inUpdate : {true, false}) {
        EngineHarness h;
        ContactProbe* probe = nullptr;
        Log log;
        h.load([&](Scene& s) {
            s.create("Zone").addComponent<BoxCollider>(Vec2{3, 3}, true);
            GameObject& o = s.create("Body");
            o.addComponent<RigidBody>().gravityScale = 0;
            o.addComponent<BoxCollider>(Vec2{1, 1});
            o.addComponent<SelfRemover>().inUpdate = inUpdate;
            // The component right after the one that goes is the one that was skipped.
            if (inUpdate) o.addComponent<Probe>(&log, "next");
            // In the contact pass this is the neighbour right after SelfRemover; in the update
            // pass the Probe above takes that place. Both components exist in both passes, so both
            // expectations below apply to each.
            probe = &o.addComponent<ContactProbe>();
            if (!inUpdate) o.addComponent<Probe>(&log, "next");
        });
        h.engine.fixedFrameTime = 1.0 / 30;
        h.frames(2);
        // Two frames must give two updates; a skip in the frame of the removal would leave 1.
        // Likewise, a skipped contact call would leave the stays one short of fixedSteps.
        EXPECT_EQ(std::count(log.begin(), log.end(), "next.update"), 2) << inUpdate;
        EXPECT_EQ(probe->stays.size(), static_cast<std::size_t>(probe->fixedSteps)) << inUpdate;
    }
}

}  // namespace
}  // namespace enginetest
