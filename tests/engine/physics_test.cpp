// Box2D behind the components: queries, contacts, forces, the shared static body, fixed steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_harness.hpp"

namespace enginetest {
namespace {

using engine::BodyType;
using engine::BoxCollider;
using engine::CircleCollider;
using engine::GameObject;
using engine::QueryHit;
using engine::RigidBody;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

using Names = std::vector<std::string>;

// Keeps the order and any duplicates of the hits, so one comparison checks both which colliders
// were found and in what sequence. The name is that of the hit's object, not of the object holding
// the collider: the circle on "Hand" shows up as "Body".
Names namesOf(const std::vector<QueryHit>& hits) {
    Names out;
    for (const auto& h : hits) out.push_back(h.object->name);
    return out;
}

// With no RigidBody the collider lands on a shared static body. The box is centred on the object:
// size {2, 2} at {1, 0} covers x 0 to 2 and y -1 to 1. The scene owns the object; callers only
// keep its address.
GameObject& staticBox(Scene& s, std::string name, Vec2 at, Vec2 size, bool trigger = false) {
    GameObject& o = s.create(std::move(name));
    o.setPosition(at.x, at.y);
    o.addComponent<BoxCollider>(size, trigger);
    return o;
}

// ---- Queries ----

// Overlapping colliders around x = 0.5: a solid box, a trigger box, a kinematic body whose circle
// sits on a child, a disabled collider and an inactive object.
class Queries : public ::testing::Test {
  protected:
    // The raw pointers below point into this harness's scene, so they are good only while the
    // scene is loaded and the object has not been destroyed.
    EngineHarness h;
    GameObject* solid = nullptr;
    GameObject* trigger = nullptr;
    GameObject* body = nullptr;
    GameObject* hand = nullptr;
    GameObject* off = nullptr;
    GameObject* hidden = nullptr;

    // Creation order is Body (with Hand), Trigger, Solid, Off, Hidden, and every expected list in
    // these tests follows it. Adding or reordering objects here changes what the tests must
    // expect.
    void SetUp() override {
        h.load([&](Scene& s) {
            s.physics().setGravity({0, 0});
            // Made right to left so that creation order differs from any spatial order.
            body = &s.create("Body");
            body->setPosition(0.5f, 0);
            body->addComponent<RigidBody>().bodyType = BodyType::Kinematic;
            // Hand has no offset of its own, so its circle is centred on Body at (0.5, 0) and
            // covers x 0 to 1 at y = 0.
            hand = &s.create("Hand", body);
            hand->addComponent<CircleCollider>(0.5f);
            // Trigger covers x 0 to 2 and Solid x -1 to 1, both y -1 to 1. They share the strip x
            // 0 to 1, which is why (0.5, 0) lies in both, while x = 1.8 is in Trigger alone and x
            // = -0.5 in Solid alone.
            trigger = &staticBox(s, "Trigger", {1, 0}, {2, 2}, true);
            solid = &staticBox(s, "Solid", {0, 0}, {2, 2});
            // Off and Hidden both cover (0.5, 0) too, so they are absent from the results only
            // because of their state, not their place. One loses just its collider, the other the
            // whole object.
            off = &staticBox(s, "Off", {0.5f, 0}, {1, 1});
            off->getComponent<BoxCollider>()->setEnabled(false);
            hidden = &staticBox(s, "Hidden", {0.5f, 0}, {1, 1});
            hidden->setActive(false);
        });
    }
    engine::Physics& physics() { return h.physics(); }
};

// Selects which family of physics queries a case runs and how its two vectors are read.
enum class Shape { Point, Circle, Area };

// One query and the names it must return, in creation order. Point cases leave b empty, since only
// a is read for them.
struct QueryCase {
    const char* name;
    Shape shape;
    Vec2 a;
    Vec2 b;  // circle: (radius, unused); area: the other corner
    Names expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Failure messages then show the case name in place of a dump of the struct's bytes.
void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.name;
}

class QueryShapes : public Queries, public ::testing::WithParamInterface<QueryCase> {
  protected:
    // Runs the query that returns every hit. For a circle, b.x is the radius and b.y is ignored.
    std::vector<QueryHit> all(const QueryCase& c) {
        switch (c.shape) {
            case Shape::Point:
                return physics().overlapPointAll(c.a);
            case Shape::Circle:
                return physics().overlapCircleAll(c.a, c.b.x);
            case Shape::Area:
                return physics().overlapAreaAll(c.a, c.b);
        }
        // Reached only by a value outside the enum; it gives the function a result on that path
        // too.
        return {};
    }
    // The single-hit twin of all(). Both must read a case in the same way, because the test holds
    // this result against the first name expected from the other.
    QueryHit first(const QueryCase& c) {
        switch (c.shape) {
            case Shape::Point:
                return physics().overlapPoint(c.a);
            case Shape::Circle:
                return physics().overlapCircle(c.a, c.b.x);
            case Shape::Area:
                return physics().overlapArea(c.a, c.b);
        }
        return {nullptr, nullptr};
    }
};

// Checks the list query and the single-hit query against the same expectation: the single hit has
// to be the earliest created match, not just some match.
TEST_P(QueryShapes, FindTheActiveEnabledCollidersInCreationOrder) {
    const QueryCase& c = GetParam();
    EXPECT_EQ(namesOf(all(c)), c.expected);
    QueryHit f = first(c);
    if (c.expected.empty()) {
        // A miss is a hit with both pointers null, so callers may test either one.
        EXPECT_EQ(f.collider, nullptr);
        EXPECT_EQ(f.object, nullptr);
    } else {
        // Has to be an ASSERT: the next line reads through the pointer, and a failed EXPECT would
        // go on to dereference null.
        ASSERT_NE(f.object, nullptr);
        EXPECT_EQ(f.object->name, c.expected.front());
    }
    // The same again after a frame: no order drift from the broad-phase.
    h.frames(3);
    EXPECT_EQ(namesOf(all(c)), c.expected);
}

// The edge cases work out as follows. A circle at x = -1.5 with radius 0.6 reaches -0.9, past
// Solid's left edge at -1; with 0.4 it stops at -1.1. The circle beside Hand is 0.8 from its
// centre, more than 0.2 + 0.5, so Body is missed. The flat area at y = 0.3 still crosses Hand,
// whose circle spans x 0.1 to 0.9 there. Case names become test names, so they must be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, QueryShapes,
    ::testing::Values(
        QueryCase{"point_in_all", Shape::Point, {0.5f, 0}, {}, {"Body", "Trigger", "Solid"}},
        QueryCase{"point_in_trigger_only", Shape::Point, {1.8f, 0.5f}, {}, {"Trigger"}},
        QueryCase{"point_in_solid_only", Shape::Point, {-0.5f, 0.9f}, {}, {"Solid"}},
        QueryCase{"point_nowhere", Shape::Point, {5, 5}, {}, {}},
        QueryCase{"circle_reaching_solid_edge", Shape::Circle, {-1.5f, 0}, {0.6f, 0}, {"Solid"}},
        QueryCase{"circle_short_of_solid", Shape::Circle, {-1.5f, 0}, {0.4f, 0}, {}},
        QueryCase{
            "circle_over_all", Shape::Circle, {0.5f, 0}, {0.1f, 0}, {"Body", "Trigger", "Solid"}},
        QueryCase{
            "circle_beside_hand", Shape::Circle, {0.5f, 0.8f}, {0.2f, 0}, {"Trigger", "Solid"}},
        QueryCase{"area_in_trigger", Shape::Area, {1.5f, -0.2f}, {1.9f, 0.2f}, {"Trigger"}},
        QueryCase{"area_corners_either_way", Shape::Area, {1.9f, 0.2f}, {1.5f, -0.2f}, {"Trigger"}},
        QueryCase{"area_over_all",
                  Shape::Area,
                  {-0.5f, -0.5f},
                  {0.6f, 0.5f},
                  {"Body", "Trigger", "Solid"}},
        QueryCase{"area_of_zero_height",
                  Shape::Area,
                  {-0.9f, 0.3f},
                  {0.6f, 0.3f},
                  {"Body", "Trigger", "Solid"}},
        QueryCase{"area_outside", Shape::Area, {3, 3}, {4, 4}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A hit carries two answers: the collider that was struck and the object it is attached to. With a
// body on an ancestor, the attached object is the body's owner; with no body, as for Solid, it is
// the collider's own object.
TEST_F(Queries, HitObjectOfAChildColliderIsTheBodysObject) {
    QueryHit hit = physics().overlapCircle({0.5f, 0}, 0.1f);
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.object, body);
    EXPECT_EQ(&hit.collider->gameObject(), hand);
    EXPECT_EQ(hit.collider, hand->getComponent<CircleCollider>());
    EXPECT_EQ(&hit.collider->attachedObject(), body);
    EXPECT_EQ(&solid->getComponent<BoxCollider>()->attachedObject(), solid);
}

TEST_F(Queries, OrderSurvivesFixturesBeingMade_again) {
    // Moving the solid box re-creates its fixture; it keeps its place in the results.
    solid->setPosition(20, 20);
    EXPECT_EQ(namesOf(physics().overlapPointAll({0.5f, 0})), (Names{"Body", "Trigger"}));
    solid->setPosition(0, 0);
    // Switching the body off and on takes Hand's circle out and puts it back last, yet Body still
    // has to lead the list. The order therefore follows the creation of the objects, not the age
    // of the fixtures.
    body->setActive(false);
    body->setActive(true);
    EXPECT_EQ(namesOf(physics().overlapPointAll({0.5f, 0})), (Names{"Body", "Trigger", "Solid"}));
}

// No frame runs between the changes and the queries in this test, so each switch has to show in
// the very next query.
TEST_F(Queries, DisabledCollidersAndInactiveObjectsAreIgnoredUntilBack) {
    trigger->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(namesOf(physics().overlapPointAll({0.5f, 0})), (Names{"Body", "Solid"}));
    // Hand is a child of Body, so its circle goes as well, and with Trigger's collider disabled
    // only Solid is left.
    body->setActive(false);
    EXPECT_EQ(namesOf(physics().overlapPointAll({0.5f, 0})), (Names{"Solid"}));
    // Hand is switched off while its parent is already inactive. Bringing the parent back must not
    // revive a child that was turned off in its own right.
    hand->setActive(false);
    body->setActive(true);
    EXPECT_EQ(namesOf(physics().overlapPointAll({0.5f, 0})), (Names{"Solid"})) << "hand still off";

    trigger->getComponent<BoxCollider>()->setEnabled(true);
    hand->setActive(true);
    off->getComponent<BoxCollider>()->setEnabled(true);
    hidden->setActive(true);
    Names found = namesOf(physics().overlapPointAll({0.5f, 0}));
    // Everything that comes back takes its creation place rather than joining at the end: Trigger
    // returns ahead of Solid, although Solid was in the world the whole time.
    EXPECT_EQ(found, (Names{"Body", "Trigger", "Solid", "Off", "Hidden"}));
}

// The first two queries run right after destroy(), with no frame for any later clean-up, and must
// already skip the objects. Destroying Body also takes Hand's circle along. The query after a
// frame shows that the result holds afterwards.
TEST_F(Queries, RemovedObjectsLeaveAtOnce) {
    h.scene().destroy(*trigger);
    h.scene().destroy(*body);
    EXPECT_EQ(namesOf(physics().overlapPointAll({0.5f, 0})), (Names{"Solid"}));
    EXPECT_EQ(namesOf(physics().overlapAreaAll({-2, -2}, {2, 2})), (Names{"Solid"}));
    h.frames(1);
    EXPECT_EQ(namesOf(physics().overlapCircleAll({0.5f, 0}, 3)), (Names{"Solid"}));
}

// setTrigger() has to reach the live Box2D fixture, where a trigger is a sensor. Queries report
// sensors and solid fixtures alike, so the list does not change.
TEST_F(Queries, ATriggerSwitchedOnTheFlyIsStillFound) {
    solid->getComponent<BoxCollider>()->setTrigger(true);
    EXPECT_TRUE(solid->getComponent<BoxCollider>()->fixture()->IsSensor());
    EXPECT_EQ(namesOf(physics().overlapPointAll({0.5f, 0})), (Names{"Body", "Trigger", "Solid"}));
}

// ---- Static colliders ----

struct MoveCase {
    const char* name;
    bool moveParent;  // the collider sits on a child of the moved object
    bool frameBetween;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class StaticMove : public ::testing::TestWithParam<MoveCase> {};

// A static fixture does not get moved by the simulation, so a change of the transform has to carry
// it along, whether the object itself or its parent was moved. Every check holds with and without
// a frame in between.
TEST_P(StaticMove, FixturesFollowTheirObject) {
    const MoveCase& c = GetParam();
    EngineHarness h;
    GameObject* moved = nullptr;
    h.load([&](Scene& s) {
        GameObject& block = staticBox(s, "Block", {0, 0}, {1.6f, 1.6f});
        moved = &block;
        if (c.moveParent) {
            moved = &s.create("Holder");
            // Holder is at the origin, so the block stays at (0, 0) and both variants start from
            // the same layout.
            block.setParent(moved);
        }
    });
    auto& physics = h.physics();
    // Confirms the fixture was really at the old place first; otherwise the later check that (0,
    // 0) is empty would prove nothing.
    ASSERT_NE(physics.overlapPoint({0, 0}).object, nullptr);
    moved->setPosition(10, 3);
    if (c.frameBetween) h.frames(1);
    QueryHit there = physics.overlapPoint({10, 3});
    ASSERT_NE(there.object, nullptr);
    EXPECT_EQ(there.object->name, "Block");
    EXPECT_EQ(physics.overlapPoint({0, 0}).object, nullptr);
    // The block is 1.6 wide, so at (10, 3) it covers x 9.2 to 10.8 and y 2.2 to 3.8. The point
    // (10.7, 3.7) is just inside the corner and (10.9, 3) just past the right edge. A size of
    // exactly one also rules out a second fixture left behind by the move.
    EXPECT_EQ(physics.overlapPointAll({10.7f, 3.7f}).size(), 1u);
    EXPECT_TRUE(physics.overlapPointAll({10.9f, 3}).empty());
    EXPECT_EQ(there.collider->fixture()->GetBody(), physics.staticBodyAt({10, 3}))
        << "on the shared static body of its new region";
    // bodyCount() leaves the shared static bodies out, and nothing here has a RigidBody.
    EXPECT_EQ(physics.bodyCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Physics, StaticMove,
                         ::testing::Values(MoveCase{"object", false, false},
                                           MoveCase{"object_then_frame", false, true},
                                           MoveCase{"parent", true, false},
                                           MoveCase{"parent_then_frame", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A collider's definition reaches its fixture whenever the fixture is made: in the build, or on
// an object already in the world; what may change later changes the live fixture at once.
TEST(ColliderDefinition, ReachesTheFixtureAndTheSettersChangeItLive) {
    EngineHarness h;
    GameObject* built = nullptr;
    // The offset puts the box centre 2 to the right of the object, so the box covers x 1.5 to 2.5
    // and the object's own position is outside it. The other values are picked to be recognisable
    // when read back from the fixture.
    const engine::ColliderDef def{.offset = {2, 0},
                                  .friction = 0.1f,
                                  .bounciness = 0.3f,
                                  .density = 5,
                                  .categoryBits = 0x0004,
                                  .maskBits = 0x0009};
    auto put = [&](Scene& s, const char* name, float y) -> GameObject& {
        GameObject& o = s.create(name);
        o.setPosition(0, y);
        o.addComponent<BoxCollider>(Vec2{1, 1}, def);
        return o;
    };
    h.load([&](Scene& s) { built = &put(s, "Built", 0); });
    // Added once the scene is loaded, so the fixture has to come from addComponent() itself rather
    // than from the build. At y = 10 it is well clear of the first object.
    GameObject& late = put(h.scene(), "Late", 10);
    for (GameObject* o : {built, &late}) {
        SCOPED_TRACE(o->name);
        const auto& box = *o->getComponent<BoxCollider>();
        // Everything below reads through this pointer, so a collider without a fixture has to stop
        // the test here.
        ASSERT_NE(box.fixture(), nullptr);
        EXPECT_FLOAT_EQ(box.fixture()->GetFriction(), 0.1f);
        EXPECT_FLOAT_EQ(box.fixture()->GetRestitution(), 0.3f);
        EXPECT_FLOAT_EQ(box.fixture()->GetDensity(), 5);
        EXPECT_EQ(box.fixture()->GetFilterData().categoryBits, 0x0004);
        EXPECT_EQ(box.fixture()->GetFilterData().maskBits, 0x0009);
        EXPECT_FALSE(box.fixture()->IsSensor());
        Vec2 at{o->position().x, o->position().y};
        EXPECT_EQ(h.physics().overlapPoint({at.x + 2, at.y}).object, o) << "at its offset";
        EXPECT_EQ(h.physics().overlapPoint(at).object, nullptr);
    }
    auto& box = *late.getComponent<BoxCollider>();
    // The change applies with no frame in between: the box is found at its new place and no longer
    // at the old one, so the old shape may not linger.
    box.setOffset({-2, 0});
    EXPECT_EQ(h.physics().overlapPoint({-2, 10}).object, &late);
    EXPECT_EQ(h.physics().overlapPoint({2, 10}).object, nullptr);
    box.setTrigger(true);
    EXPECT_TRUE(box.fixture()->IsSensor());
    EXPECT_FLOAT_EQ(box.fixture()->GetFriction(), 0.1f) << "the rest of the definition stays";
    EXPECT_EQ(h.physics().overlapPoint({-2, 10}).object, &late);
}

// A scene's physics is set up as its registration says: the regions of the shared static bodies
// and whether the time-of-impact pass runs.
TEST(StaticBody, RegionsAndContinuousPhysicsFollowTheScenesSettings) {
    struct Case {
        engine::PhysicsSettings settings;
        Vec2 sameRegion;  // shares the body of (0.5, 0.5)
        Vec2 nextRegion;  // on the next body east
    };
    for (const Case& c :
         {Case{{.staticRegion = 4, .continuous = false}, {3.9f, 3.9f}, {4.1f, 0.5f}},
          Case{{.staticRegion = 10, .continuous = true}, {9.9f, 0.1f}, {10.1f, 9.9f}}}) {
        SCOPED_TRACE(c.settings.staticRegion);
        EngineHarness h;
        // The build callback is empty because only the settings matter: they are handed over at
        // registration and must be in force as soon as the scene is loaded.
        h.engine.registerScene(
            "Set", [](Scene&) {}, c.settings);
        h.engine.loadScene("Set");
        engine::Physics& physics = h.physics();
        EXPECT_EQ(physics.world().GetContinuousPhysics(), c.settings.continuous);
        b2Body* origin = physics.staticBodyAt({0.5f, 0.5f});
        EXPECT_EQ(physics.staticBodyAt(c.sameRegion), origin);
        EXPECT_NE(physics.staticBodyAt(c.nextRegion), origin);
        // Guards the rounding below zero. Coordinates have to be rounded down to a region; cutting
        // off the fraction would put -0.1 into region 0 together with 0.5.
        EXPECT_NE(physics.staticBodyAt({-0.1f, 0.5f}), origin) << "regions start at 0";
    }
}

// At scale 1 the block reaches x = 0.5, at scale 2 it reaches x = 1, so the point at 0.8 goes from
// outside to inside. No frame is run, so the resize has to show at once.
TEST(StaticBody, ScalingAStaticObjectResizesItsFixture) {
    EngineHarness h;
    GameObject* block = nullptr;
    h.load([&](Scene& s) { block = &staticBox(s, "Block", {0, 0}, {1, 1}); });
    EXPECT_TRUE(h.physics().overlapPointAll({0.8f, 0}).empty());
    block->setLocalScale({2, 2});
    EXPECT_EQ(h.physics().overlapPointAll({0.8f, 0}).size(), 1u);
}

// Follows one scene through its life: build, late additions, moves, removals and a body added to a
// static block. After each step it checks where the fixtures hang and how many bodies are counted.
TEST(StaticBody, CollidersWithoutARigidBodyShareStaticBodiesByRegion) {
    EngineHarness h;
    std::vector<GameObject*> blocks;
    GameObject* ball = nullptr;
    h.load([&](Scene& s) {
        // Every third block is a trigger, so triggers and solid colliders are shown to share the
        // same static bodies.
        for (int i = 0; i < 30; ++i)
            blocks.push_back(&staticBox(s, "Block", {i * 1.6f, 0}, {1.6f, 1.6f}, i % 3 == 0));
        for (int i = 0; i < 2; ++i) {
            GameObject& b = s.create("Ball");
            b.setPosition(i * 3.0f, 5);
            b.addComponent<RigidBody>();
            b.addComponent<CircleCollider>(0.4f);
            ball = &b;
        }
        GameObject& k = s.create("Lift");
        k.addComponent<RigidBody>().bodyType = BodyType::Kinematic;
        k.addComponent<BoxCollider>();
    });
    auto& physics = h.physics();
    // Two balls and the lift make 3 bodies, since blocks without a RigidBody add none. The
    // fixtures are 30 blocks plus those 3, which gives 33.
    EXPECT_EQ(physics.bodyCount(), 3u);
    EXPECT_EQ(physics.fixtureCount(), 33u);
    // Looks the body up afresh on each call. A stored pointer would go stale in meaning when a
    // collider changes bodies, which happens to two blocks further down.
    auto bodyOf = [](GameObject* b) {
        return b->getComponent<BoxCollider>()->fixture()->GetBody();
    };
    for (GameObject* b : blocks) {
        EXPECT_TRUE(physics.sharedStatic(bodyOf(b)));
        EXPECT_EQ(bodyOf(b), physics.staticBodyAt({b->position().x, 0}));
    }
    // 30 blocks 1.6 apart share a few static bodies, one a stretch of the world.
    std::set<b2Body*> statics;
    for (GameObject* b : blocks) statics.insert(bodyOf(b));
    // The blocks run from x = 0 to 46.4. A range rather than an exact number leaves room for the
    // default region size to change, while still ruling out one body for the whole world or one
    // for each block.
    EXPECT_GE(statics.size(), 2u);
    EXPECT_LE(statics.size(), 6u);
    EXPECT_EQ(bodyOf(blocks[0]), bodyOf(blocks[1])) << "neighbours share one";

    // More blocks later, moved blocks and removed blocks: each on the static body of its place.
    GameObject& late = staticBox(h.scene(), "Late", {0, 10}, {1, 1});
    blocks[4]->setPosition(100, 100);
    h.scene().destroy(*blocks[5]);
    h.frames(5);
    // Still 3: the late, moved and destroyed blocks are all static and do not enter the count.
    EXPECT_EQ(physics.bodyCount(), 3u);
    EXPECT_EQ(bodyOf(&late), physics.staticBodyAt({0, 10}));
    EXPECT_EQ(bodyOf(blocks[4]), physics.staticBodyAt({100, 100}));
    EXPECT_NE(bodyOf(blocks[4]), bodyOf(blocks[3]));

    h.scene().destroy(*ball);
    h.frames(1);
    // ball was last set to the second one made, so the first ball and the lift remain.
    EXPECT_EQ(physics.bodyCount(), 2u);

    // A body added to a block takes its collider off the shared body.
    RigidBody& rb = blocks[7]->addComponent<RigidBody>();
    EXPECT_EQ(physics.bodyCount(), 3u);
    EXPECT_EQ(blocks[7]->getComponent<BoxCollider>()->fixture()->GetBody(), rb.body());
}

// ---- Forces and velocity ----

struct ForceCase {
    // One push: how heavy the body is, the force of each call and how often it is applied before
    // the first step.
    const char* name;
    float mass;
    Vec2 force;
    int calls;
    Vec2 expected;  // velocity after one 0.02 s step
};

void PrintTo(const ForceCase& c, std::ostream* os) {
    *os << c.name;
}

class Forces : public ::testing::TestWithParam<ForceCase> {};

// The expected speed is force × calls / mass × 0.02 s. For the first case that is 10 / 2 × 0.02 =
// 0.1 in x and -4 / 2 × 0.02 = -0.04 in y; two calls of 1 on a mass of 0.5 give 2 / 0.5 × 0.02 =
// 0.08.
TEST_P(Forces, AContinuousForceActsOverOneStep) {
    const ForceCase& c = GetParam();
    EngineHarness h;
    RigidBody* rb = nullptr;
    ContactProbe* probe = nullptr;
    h.load([&](Scene& s) {
        GameObject& o = s.create("Mass");
        rb = &o.addComponent<RigidBody>();
        // Gravity is taken out so that the added force is the only thing that changes the
        // velocity.
        rb->gravityScale = 0;
        rb->mass = c.mass;
        o.addComponent<BoxCollider>(Vec2{0.5f, 0.5f});
        probe = &o.addComponent<ContactProbe>();
    });
    // The mass set on the component has to win over the one Box2D would work out from the density
    // and the 0.25 area of the box.
    EXPECT_FLOAT_EQ(rb->body()->GetMass(), c.mass);
    // The force is added before any step has run, and the first frame holds none, so it has to be
    // kept until the step in the second frame uses it up.
    for (int i = 0; i < c.calls; ++i) rb->addForce(c.force);
    h.frames(2);  // the second frame of 1/60 s holds the first 0.02 s step
    ASSERT_EQ(probe->fixedSteps, 1);
    EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-5f);
    EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-5f);
    // Three frames make 0.05 s, enough for a second step. A force that stayed on would double the
    // speed here, to 0.2 in the first case.
    h.frames(1);
    ASSERT_EQ(probe->fixedSteps, 2);
    EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-5f) << "the force does not carry over";
    EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Physics, Forces,
                         ::testing::Values(ForceCase{"push", 2, {10, -4}, 1, {0.1f, -0.04f}},
                                           ForceCase{
                                               "two_pushes_add_up", 0.5f, {1, 0}, 2, {0.08f, 0}},
                                           ForceCase{"drop_push", 4, {-30, 180}, 1, {-0.15f, 0.9f}},
                                           ForceCase{"none", 1, {0, 0}, 0, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers setVelocity() both while the scene is being built and once it runs. In each case the
// value reads back at once, without waiting for a step.
TEST(Velocity, SetBeforeAndAfterTheBodyExistsAndIsReadBack) {
    EngineHarness h;
    RigidBody* rb = nullptr;
    h.load([&](Scene& s) {
        s.physics().setGravity({0, 0});
        GameObject& o = s.create("Mover");
        rb = &o.addComponent<RigidBody>();
        o.addComponent<CircleCollider>(0.5f);
        rb->setVelocity({3, -1});
        EXPECT_EQ(rb->velocity(), (Vec2{3, -1}));
    });
    EXPECT_EQ(rb->velocity(), (Vec2{3, -1}));
    // Two frames hold one step of 0.02 s: 3 × 0.02 = 0.06 in x and -1 × 0.02 = -0.02 in y.
    h.frames(2);
    EXPECT_NEAR(rb->gameObject().position().x, 0.06f, 1e-5f);
    EXPECT_NEAR(rb->gameObject().position().y, -0.02f, 1e-5f);
    rb->setVelocity({0, 5});
    EXPECT_EQ(rb->velocity(), (Vec2{0, 5}));
    h.frames(1);
    // The third frame brings the second step, which adds 5 × 0.02 = 0.1 to the -0.02 reached
    // before.
    EXPECT_NEAR(rb->gameObject().position().y, 0.08f, 1e-5f);
}

TEST(Velocity, GravityScaleActsPerStep) {
    EngineHarness h;
    RigidBody* rb = nullptr;
    h.load([&](Scene& s) {
        GameObject& o = s.create("Faller");
        rb = &o.addComponent<RigidBody>();
        rb->gravityScale = 2;
        o.addComponent<CircleCollider>(0.5f);
    });
    h.frames(2);
    // One step at twice the default gravity of -9.81 gives about -0.392. The test leaves the
    // gravity alone, so it depends on that default.
    EXPECT_NEAR(rb->velocity().y, -9.81f * 2 * 0.02f, 1e-4f);
}

// ---- Fixed steps ----

struct StepCase {
    // How long each frame lasts, how fast game time runs, how many frames to play and how many
    // fixed steps must come out of them.
    const char* name;
    double frameTime;
    float timeScale;
    int frames;
    int steps;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class FixedSteps : public ::testing::TestWithParam<StepCase> {};

// Steps are the scaled time gathered so far divided by 0.02, rounded down, with the rest carried
// to the next frame. Sixty frames of 1/60 s make 1 s and 50 steps; at half speed it takes 120
// frames. One frame of 2 s is cut to 1/3 s, which holds 16 whole steps, while three frames of 1/3
// s add up to 50 because the remainders are kept.
TEST_P(FixedSteps, ComeFromAccumulatedScaledFrameTime) {
    const StepCase& c = GetParam();
    EngineHarness h;
    // Replaces the harness's usual 1/60 s frame, so that a case can choose its own frame length.
    h.engine.fixedFrameTime = c.frameTime;
    ContactProbe* probe = nullptr;
    h.load([&](Scene& s) { probe = &s.create("Counter").addComponent<ContactProbe>(); });
    h.engine.time.timeScale = c.timeScale;
    h.frames(c.frames);
    EXPECT_EQ(probe->fixedSteps, c.steps);
    if (c.steps > 0) {
        // The step length stays at 0.02 s even in slow motion: the time scale changes how many
        // steps run, not how long each one is. With no steps there is no delta to look at.
        EXPECT_FLOAT_EQ(probe->fixedDelta, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, FixedSteps,
                         ::testing::Values(StepCase{"sixty_fps_one_second", 1.0 / 60, 1, 60, 50},
                                           StepCase{"sixty_fps_tenth", 1.0 / 60, 1, 6, 5},
                                           StepCase{"first_frame_has_none", 1.0 / 60, 1, 1, 0},
                                           StepCase{"thirty_fps", 1.0 / 30, 1, 30, 50},
                                           StepCase{"exact_steps", 0.02, 1, 10, 10},
                                           StepCase{"slow_frames", 0.1, 1, 10, 50},
                                           StepCase{"half_speed", 1.0 / 60, 0.5f, 120, 50},
                                           StepCase{"paused", 1.0 / 60, 0, 600, 0},
                                           // A frame counts 1/3 s at most, and physics
                                           // follows game time up to that same clamp.
                                           StepCase{"clamped_long_frame", 2.0, 1, 1, 16},
                                           StepCase{"three_third_second_frames", 1.0 / 3, 1, 3,
                                                    50}),
                         [](const auto& info) { return std::string(info.param.name); });

// The body has both a velocity and gravity acting on it, so a single step would change its
// position and its speed. Exact comparison is right here because nothing may be computed at all.
TEST(FixedStepsPause, BodiesStayPutAtTimeScaleZero) {
    EngineHarness h;
    RigidBody* rb = nullptr;
    h.load([&](Scene& s) {
        GameObject& o = s.create("Faller");
        o.setPosition(0, 10);
        rb = &o.addComponent<RigidBody>();
        o.addComponent<CircleCollider>(0.5f);
        rb->setVelocity({1, 0});
    });
    h.engine.time.timeScale = 0;
    h.frames(60);
    EXPECT_EQ(rb->gameObject().position(), (Vec3{0, 10, 0}));
    EXPECT_EQ(rb->velocity(), (Vec2{1, 0}));
}

// ---- Contacts ----

// A dynamic box resting on a static floor inside a static trigger.
class Contacts : public ::testing::Test {
  protected:
    EngineHarness h;
    GameObject* floor = nullptr;
    GameObject* zone = nullptr;
    GameObject* box = nullptr;
    ContactProbe* floorProbe = nullptr;
    ContactProbe* zoneProbe = nullptr;
    ContactProbe* boxProbe = nullptr;

    // The floor's top is at y = -2.5, just under the box at y = -2. The zone covers x -2 to 2 and
    // y -3 to 1, so it holds the box and also overlaps the floor.
    void SetUp() override {
        h.load([&](Scene& s) {
            floor = &staticBox(s, "Floor", {0, -3}, {20, 1});
            floorProbe = &floor->addComponent<ContactProbe>();
            zone = &staticBox(s, "Zone", {0, -1}, {4, 4}, true);
            zoneProbe = &zone->addComponent<ContactProbe>();
            box = &s.create("Box");
            box->setPosition(0, -2);
            box->addComponent<RigidBody>();
            box->addComponent<BoxCollider>();
            boxProbe = &box->addComponent<ContactProbe>();
        });
    }
};

// 120 frames are 2 s, hence 100 steps, and the stay calls must match them one for one. Box2D
// reports only the begin and end of a sensor overlap, and a sleeping body is left out of its
// updates, so the engine has to keep track of the overlap and repeat the call by itself.
TEST_F(Contacts, TriggerStayEveryStepWhileOverlappingEvenAsleep) {
    h.frames(120);
    ASSERT_EQ(boxProbe->fixedSteps, 100);
    EXPECT_FALSE(box->getComponent<RigidBody>()->body()->IsAwake()) << "resting bodies sleep";
    EXPECT_EQ(boxProbe->stays.size(), 100u);
    EXPECT_TRUE(std::all_of(boxProbe->stays.begin(), boxProbe->stays.end(),
                            [](const std::string& n) { return n == "Zone"; }));
    EXPECT_EQ(zoneProbe->stays.size(), 100u);
    EXPECT_EQ(zoneProbe->stays.front(), "Box");
    EXPECT_TRUE(boxProbe->exits.empty());
    // Solid contacts and trigger overlaps arrive through different calls: the zone shows up among
    // the stays but not here, and the floor the other way round.
    EXPECT_EQ(boxProbe->enters, (Names{"Floor"}));
    EXPECT_EQ(floorProbe->enters, (Names{"Box"}));
    // The zone overlaps the floor, but Box2D makes no contact between static bodies, so the two do
    // not hear of each other.
    EXPECT_TRUE(floorProbe->stays.empty()) << "the floor touches no trigger";
}

// Box2D skips contacts in which no side is awake and moving, so a new trigger beside a sleeping
// body goes unnoticed unless the engine sees to it.
TEST_F(Contacts, ATriggerMadeNextToASleepingBodyReportsIt) {
    h.frames(120);
    ASSERT_FALSE(box->getComponent<RigidBody>()->body()->IsAwake());
    GameObject& late = staticBox(h.scene(), "LateZone", {0, -2}, {2, 2}, true);
    ContactProbe& lateProbe = late.addComponent<ContactProbe>();
    h.frames(6);
    // After 120 frames, 6 more bring the time to 2.1 s and the steps from 100 to 105. Five stays
    // mean that the overlap was reported from the very first step after the trigger was made.
    EXPECT_EQ(lateProbe.stays.size(), 5u);
    EXPECT_EQ(std::count(boxProbe->stays.begin(), boxProbe->stays.end(), "LateZone"), 5);
}

// Ways to break up an overlap from either side: Destroy removes the object, Disable switches off
// only its collider, Hide makes the whole object inactive.
enum class Ending {
    DestroyTrigger,
    DestroyBody,
    DisableTrigger,
    DisableBody,
    HideTrigger,
    HideBody
};

struct EndCase {
    const char* name;
    Ending how;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerEnd : public Contacts, public ::testing::WithParamInterface<EndCase> {};

// However an overlap is ended, the other side gets exactly one exit. A lost exit would leave it
// believing it is still inside, and a later stay would contradict the exit.
TEST_P(TriggerEnd, EndsWithOneExitAndNoMoreStays) {
    const EndCase& c = GetParam();
    h.frames(30);
    ASSERT_FALSE(boxProbe->stays.empty());
    // Drops the stays of the first 25 steps, so whatever the probes hold later was caused by the
    // ending.
    boxProbe->clear();
    zoneProbe->clear();
    // True when the zone is the side acted upon, which makes the box the observer, and the reverse
    // otherwise.
    bool triggerSide = c.how == Ending::DestroyTrigger || c.how == Ending::DisableTrigger ||
                       c.how == Ending::HideTrigger;
    switch (c.how) {
        case Ending::DestroyTrigger:
            h.scene().destroy(*zone);
            break;
        case Ending::DestroyBody:
            h.scene().destroy(*box);
            break;
        case Ending::DisableTrigger:
            zone->getComponent<BoxCollider>()->setEnabled(false);
            break;
        case Ending::DisableBody:
            box->getComponent<BoxCollider>()->setEnabled(false);
            break;
        case Ending::HideTrigger:
            zone->setActive(false);
            break;
        case Ending::HideBody:
            box->setActive(false);
            break;
    }
    // The side that stays in the world hears the end.
    ContactProbe* observer = triggerSide ? boxProbe : zoneProbe;
    const char* otherName = triggerSide ? "Zone" : "Box";
    h.frames(30);
    EXPECT_EQ(observer->exits, (Names{otherName}));
    EXPECT_TRUE(observer->stays.empty());
    // The acted-on probe is read only in the two disable cases. After a destroy its object has
    // been removed, so the pointer must not be used.
    if (c.how == Ending::DisableTrigger || c.how == Ending::DisableBody) {
        // Both objects are still in the world: both hear it, once.
        ContactProbe* acted = triggerSide ? zoneProbe : boxProbe;
        EXPECT_EQ(acted->exits, (Names{triggerSide ? "Box" : "Zone"}));
        EXPECT_TRUE(acted->stays.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerEnd,
                         ::testing::Values(EndCase{"destroy_trigger", Ending::DestroyTrigger},
                                           EndCase{"destroy_body", Ending::DestroyBody},
                                           EndCase{"disable_trigger", Ending::DisableTrigger},
                                           EndCase{"disable_body", Ending::DisableBody},
                                           EndCase{"hide_trigger", Ending::HideTrigger},
                                           EndCase{"hide_body", Ending::HideBody}),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting the position moves the body directly from the floor to y = 20, clear of the zone's top
// at y = 1. The solid contact and the trigger overlap both end, each through its own kind of exit.
TEST_F(Contacts, SolidContactEndsWhenTheBodyIsLiftedAway) {
    h.frames(30);
    ASSERT_EQ(boxProbe->enters, (Names{"Floor"}));
    box->setPosition(0, 20);
    h.frames(3);
    EXPECT_EQ(boxProbe->collisionExits, (Names{"Floor"}));
    EXPECT_EQ(floorProbe->collisionExits, (Names{"Box"}));
    EXPECT_EQ(boxProbe->exits, (Names{"Zone"}));
}

// The body must be asleep first, as the assertion makes sure, because the point is that losing its
// support wakes it. Otherwise it would go on hanging in the air.
TEST_F(Contacts, SolidContactEndsWhenTheFloorIsRemoved) {
    h.frames(60);
    ASSERT_FALSE(box->getComponent<RigidBody>()->body()->IsAwake());
    float restingY = box->position().y;
    h.scene().destroy(*floor);
    h.frames(3);
    EXPECT_EQ(boxProbe->collisionExits, (Names{"Floor"}));
    // The 3 frames after the first second hold two steps. Falling from rest covers about 9.81 ×
    // 0.02² × (1 + 2) = 0.012, comfortably more than the 0.005 asked for.
    EXPECT_LT(box->position().y, restingY - 0.005f) << "woken up: falls once the floor is gone";
}

// The centres start 4 apart and the circles touch at 1 apart, so each travels 1.5 at speed 5:
// contact comes after about 0.3 s. That leaves most of the 60 frames for the bounce to part them
// and end the contact.
TEST(Collisions, BetweenTwoBodiesReachBothObjects) {
    EngineHarness h;
    ContactProbe* left = nullptr;
    ContactProbe* right = nullptr;
    h.load([&](Scene& s) {
        s.physics().setGravity({0, 0});
        auto make = [&](const char* name, float x, float vx) {
            GameObject& o = s.create(name);
            o.setPosition(x, 0);
            auto& rb = o.addComponent<RigidBody>();
            rb.setVelocity({vx, 0});
            o.addComponent<CircleCollider>(
                0.5f, engine::ColliderDef{.bounciness = 1});  // they bounce apart
            return &o.addComponent<ContactProbe>();
        };
        left = make("Left", -2, 5);
        right = make("Right", 2, -5);
    });
    h.frames(60);
    EXPECT_EQ(left->enters, (Names{"Right"}));
    EXPECT_EQ(right->enters, (Names{"Left"}));
    EXPECT_EQ(left->collisionExits, (Names{"Right"}));
    EXPECT_EQ(right->collisionExits, (Names{"Left"}));
}

// A flying character: a dynamic body whose trigger sits on a child.
class ChildCollider : public ::testing::Test {
  protected:
    EngineHarness h;
    GameObject* player = nullptr;
    GameObject* feet = nullptr;
    ContactProbe* playerProbe = nullptr;
    ContactProbe* feetProbe = nullptr;
    ContactProbe* groundProbe = nullptr;

    // The ground covers x -5 to 5 and y -1 to 1, and the feet start at (-3, -0.5), well inside it.
    // The feet are the player's only collider and a trigger, so the player passes through the
    // ground without being pushed.
    void SetUp() override {
        h.load([&](Scene& s) {
            s.physics().setGravity({0, 0});
            GameObject& ground = staticBox(s, "Ground", {0, 0}, {10, 2});
            groundProbe = &ground.addComponent<ContactProbe>();
            player = &s.create("Player");
            player->setPosition(-3, 0);
            auto& rb = player->addComponent<RigidBody>();
            rb.fixedRotation = true;
            playerProbe = &player->addComponent<ContactProbe>();
            feet = &s.create("Feet", player);
            feet->setLocalPosition({0, -0.5f, 0});
            feet->addComponent<CircleCollider>(0.3f, true);
            feetProbe = &feet->addComponent<ContactProbe>();
        });
    }
};

// 12 frames are 0.2 s, or 10 steps. One overlap is told to both the child that holds the collider
// and the object that holds the body, once a step each.
TEST_F(ChildCollider, ReportsToTheChildAndTheBodysObject) {
    h.frames(12);
    EXPECT_EQ(feetProbe->stays.size(), 10u);
    EXPECT_EQ(playerProbe->stays.size(), 10u);
    EXPECT_EQ(groundProbe->stays.size(), 10u);
    // The ground is told the collider's own object, "Feet". This differs from a query, whose hit
    // names the body's object.
    EXPECT_EQ(groundProbe->stays.front(), "Feet");
}

TEST_F(ChildCollider, MovingTheBodyKeepsTheOverlapGoing) {
    // Speed 2 over 100 steps of 0.02 s covers 4, from x = -3 to 1. The feet stay over the ground
    // all the way, so there may be no exit in between.
    player->getComponent<RigidBody>()->setVelocity({2, 0});
    h.frames(120);  // 4 m along the ground, still over it
    EXPECT_NEAR(player->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(feet->position().x, 1.0f, 1e-3f);
    EXPECT_EQ(groundProbe->stays.size(), 100u);
    EXPECT_TRUE(groundProbe->exits.empty()) << "the child's fixture rides on the body";
    EXPECT_TRUE(feetProbe->exits.empty());
    // It is still where its object is.
    auto hits = h.physics().overlapPointAll({1.25f, -0.5f});
    // Two hits in creation order: the ground first, then the feet. At x = 1 with radius 0.3 the
    // feet reach 1.3, so 1.25 is inside them and 1.35 finds only the ground.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(&hits[1].collider->gameObject(), feet);
    EXPECT_TRUE(h.physics().overlapPointAll({1.35f, -0.5f}).size() == 1u);
    player->getComponent<RigidBody>()->setVelocity({0, 0});
    // Moving the child against its parent has to shift its fixture on the body. The feet end up at
    // (1, 3), above the ground's top at y = 1, and the overlap ends although the body itself stood
    // still.
    feet->setLocalPosition({0, 3, 0});  // lift the feet off the ground
    h.frames(3);
    EXPECT_EQ(groundProbe->exits, (Names{"Feet"}));
    EXPECT_EQ(h.physics().overlapPoint({1.0f, 3.0f}).object, player);
}

// Removes whatever touches it, like a kill zone.
class Remover : public engine::Behaviour<Remover> {
  public:
    static constexpr std::string_view kTypeName = "Remover";
    Names* removed = nullptr;  // outlives the component
    bool removeSelf = false;
    void onTriggerStay(GameObject& other) override { take(other); }
    void onCollisionEnter(GameObject& other) override { take(other); }
    // Runs in the middle of contact reporting, so the engine has to cope with objects being
    // destroyed while it is still handing out calls. The name is copied before destroy(), which
    // may end the object it belongs to.
    void take(GameObject& other) {
        removed->push_back(other.name);
        scene().destroy(removeSelf ? gameObject() : other);
    }
};

struct RemoveCase {
    const char* name;
    bool trigger;
    bool removeSelf;
};

void PrintTo(const RemoveCase& c, std::ostream* os) {
    *os << c.name;
}

class RemovalInContactCalls : public ::testing::TestWithParam<RemoveCase> {};

// The three boxes start at the same height and drop 0.45 onto the zone, which takes about 0.3 s of
// the 1 s played. They arrive in the same step, so several contacts are due for reporting when the
// first call already destroys one of the sides.
TEST_P(RemovalInContactCalls, IsSafeAndEndsTheContact) {
    const RemoveCase& c = GetParam();
    EngineHarness h;
    Names removed;
    std::vector<ContactProbe*> probes;
    h.load([&](Scene& s) {
        GameObject& zone = staticBox(s, "Zone", {0, 0}, {10, 1}, c.trigger);
        Remover& remover = zone.addComponent<Remover>();
        remover.removeSelf = c.removeSelf;
        remover.removed = &removed;
        for (int i = 0; i < 3; ++i) {
            GameObject& o = s.create("Falling" + std::to_string(i));
            o.setPosition(static_cast<float>(i * 2 - 2), 1.2f);
            o.addComponent<RigidBody>();
            o.addComponent<BoxCollider>(Vec2{0.5f, 0.5f});
            probes.push_back(&o.addComponent<ContactProbe>());
        }
    });
    h.frames(60);
    if (c.removeSelf) {
        // Three boxes touch the zone, yet only one call may come through: once the zone has
        // destroyed itself, the remaining contacts must not reach it.
        EXPECT_EQ(removed.size(), 1u) << "gone after the first call";
        EXPECT_EQ(h.scene().find("Zone"), nullptr);
        EXPECT_EQ(h.scene().liveObjectCount(), 3u);
    } else {
        EXPECT_EQ(removed, (Names{"Falling0", "Falling1", "Falling2"}));
        EXPECT_EQ(h.scene().liveObjectCount(), 1u);
        EXPECT_TRUE(h.physics().overlapAreaAll({-5, 0.6f}, {5, 3}).empty());
    }
    // The zone has no RigidBody and is not counted, so the number is that of the falling boxes
    // still there: all three, or none.
    EXPECT_EQ(h.physics().bodyCount(), c.removeSelf ? 3u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Physics, RemovalInContactCalls,
                         ::testing::Values(RemoveCase{"trigger_removes_other", true, false},
                                           RemoveCase{"trigger_removes_itself", true, true},
                                           RemoveCase{"solid_removes_other", false, false},
                                           RemoveCase{"solid_removes_itself", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A template stays out of the simulation, while its copies get fixtures at the position passed to
// instantiate().
TEST(InstantiatedPhysics, CopiesArePlacedWhereTheyAreMade) {
    EngineHarness h;
    GameObject* block = nullptr;
    GameObject* crate = nullptr;
    GameObject* folder = nullptr;
    std::vector<GameObject*> built;
    h.load([&](Scene& s) {
        // The flag makes copies of this template active from the start. The crate is made without
        // it, and its copy has to be activated by hand further down.
        block = &s.createTemplate("block", true);
        block->addComponent<BoxCollider>(Vec2{1.6f, 1.6f});
        crate = &s.createTemplate("crate");
        crate->addComponent<RigidBody>().gravityScale = 0;
        s.create("lid", crate).addComponent<BoxCollider>(Vec2{1, 0.2f}, true);
        folder = &s.create("blocks");
        // The folder is shifted far to the right on purpose. The copies are expected at i × 1.6
        // and not 100 further on, which shows that the position given is a world position,
        // whatever the parent.
        folder->setPosition(Vec3{100, 0, 0});
        for (int i = 0; i < 3; ++i)
            built.push_back(&s.instantiate(*block, {i * 1.6f, 0, 0}, folder));
    });
    auto& physics = h.physics();
    for (int i = 0; i < 3; ++i) {
        QueryHit hit = physics.overlapPoint({i * 1.6f, 0});
        ASSERT_NE(hit.object, nullptr) << i;
        EXPECT_EQ(hit.object, built[static_cast<std::size_t>(i)]);
        EXPECT_EQ(hit.object->name, "block(Clone)");
    }
    GameObject& c = h.scene().instantiate(*crate, {5, 5, 0});
    EXPECT_TRUE(physics.overlapPointAll({5, 5}).empty()) << "inactive like its template";
    // Activation has to put the copied body and the collider on its child into the world at once.
    // The query after it runs without a frame.
    c.setActive(true);
    QueryHit lid = physics.overlapPoint({5, 5});
    ASSERT_NE(lid.object, nullptr);
    // The copied lid belongs to the copied crate: the hit names the new root, not the template,
    // while the collider stays on the child.
    EXPECT_EQ(lid.object, &c);
    EXPECT_EQ(lid.collider->gameObject().name, "lid");
    EXPECT_EQ(physics.bodyCount(), 1u);
    EXPECT_TRUE(physics.overlapPointAll({0, 100}).empty()) << "templates are not in the world";
}

// Both colliders hang on the crate's body, the handle's through its parent. Box2D destroys a
// body's fixtures along with it, so they have to be made anew on the shared static body for the
// colliders to remain in the world.
TEST(RemoveBody, CollidersGoBackToTheStaticBody) {
    EngineHarness h;
    GameObject* crate = nullptr;
    h.load([&](Scene& s) {
        s.physics().setGravity({0, 0});
        crate = &s.create("Crate");
        crate->setPosition(4, 0);
        crate->addComponent<RigidBody>();
        crate->addComponent<BoxCollider>();
        s.create("Handle", crate).addComponent<CircleCollider>(0.2f);
    });
    ASSERT_EQ(h.physics().bodyCount(), 1u);
    crate->removeComponent(crate->getComponent<RigidBody>());
    EXPECT_EQ(h.physics().bodyCount(), 0u);
    auto hits = h.physics().overlapPointAll({4, 0});
    ASSERT_EQ(hits.size(), 2u) << "both colliders are still in the world";
    EXPECT_EQ(hits[0].object, crate);
    // While the body existed, a hit on the handle would have named the crate. The order still
    // follows creation, so the handle comes second.
    EXPECT_EQ(hits[1].object->name, "Handle") << "no body: its own object";
    EXPECT_TRUE(h.physics().sharedStatic(hits[1].collider->fixture()->GetBody()));
    h.frames(3);
    // Running frames afterwards must neither lose the two fixtures nor add them a second time.
    EXPECT_EQ(h.physics().overlapPointAll({4, 0}).size(), 2u);
}

// Only the collider is removed and the zone object lives on, so the contact has to end with the
// component and not with its object.
TEST(RemoveCollider, EndsItsContacts) {
    EngineHarness h;
    GameObject* zone = nullptr;
    ContactProbe* probe = nullptr;
    h.load([&](Scene& s) {
        s.physics().setGravity({0, 0});
        zone = &staticBox(s, "Zone", {0, 0}, {4, 4}, true);
        GameObject& b = s.create("Ball");
        b.addComponent<RigidBody>();
        b.addComponent<CircleCollider>(0.5f);
        probe = &b.addComponent<ContactProbe>();
    });
    h.frames(6);
    ASSERT_FALSE(probe->stays.empty());
    zone->removeComponent(zone->getComponent<BoxCollider>());
    // Cleared after the removal, so the exit checked below has to arrive during the frames that
    // follow. It still names the zone, although the collider is gone by then.
    probe->clear();
    h.frames(6);
    EXPECT_EQ(probe->exits, (Names{"Zone"}));
    EXPECT_TRUE(probe->stays.empty());
}

}  // namespace
}  // namespace enginetest
