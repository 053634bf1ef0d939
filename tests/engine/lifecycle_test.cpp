// Scene-load, activation, instantiation and removal of scene objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine_harness.hpp"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

// Keeps references to objects for remapping checks.
class Linker : public engine::Behaviour<Linker> {
  public:
    static constexpr std::string_view kTypeName = "Linker";
    GameObject* target = nullptr;
    GameObject* outside = nullptr;
    // Handed a map from the originals to their copies when a hierarchy is instantiated. Only
    // target is passed through it, so outside keeps the value it was copied with; a component has
    // to name each reference it wants moved.
    void remapReferences(const engine::RefMap& map) override { engine::remapRef(target, map); }
};

// Looks the whole scene up in awake: everything is built by then.
class Finder : public engine::Behaviour<Finder> {
  public:
    static constexpr std::string_view kTypeName = "Finder";
    GameObject* found = nullptr;
    // If awake ran while the builder was still creating objects, LastBuilt would not exist yet and
    // this would stay null.
    void awake() override { found = scene().find("LastBuilt"); }
};

class Lifecycle : public ::testing::Test {
  protected:
    EngineHarness h;
    Log log;
};

// The hooks run in full passes: every awake is done before the first start, and every start before
// any update. Within a pass, objects come in creation order and components in the order they were
// added. B is inactive and appears nowhere, while C, a child of A, takes its own turn after A.
TEST_F(Lifecycle, SceneLoadAwakesEveryActiveComponentThenStartsThenUpdatesInOrder) {
    h.load([&](Scene& s) {
        GameObject& a = s.create("A");
        a.addComponent<Probe>(&log, "a1");
        a.addComponent<Probe>(&log, "a2");
        GameObject& b = s.create("B");
        b.addComponent<Probe>(&log, "b");
        b.setActive(false);
        GameObject& c = s.create("C", &a);
        c.addComponent<Probe>(&log, "c");
        s.create("D").addComponent<Probe>(&log, "d");
        // Created inactive in the build: still no hooks after load.
        EXPECT_TRUE(log.empty()) << "no hook runs while the scene is being built";
    });
    EXPECT_EQ(log, (Log{"a1.awake", "a2.awake", "c.awake", "d.awake", "a1.start", "a2.start",
                        "c.start", "d.start"}));
    log.clear();
    h.frames(2);
    EXPECT_EQ(log, (Log{"a1.update", "a2.update", "c.update", "d.update", "a1.update", "a2.update",
                        "c.update", "d.update"}));
}

TEST_F(Lifecycle, AwakeSeesTheWholeBuiltScene) {
    Finder* finder = nullptr;
    h.load([&](Scene& s) {
        // The finder is created first and looks for the object created last, which is the hardest
        // case for the rule.
        finder = &s.create("First").addComponent<Finder>();
        s.create("LastBuilt");
    });
    ASSERT_NE(finder->found, nullptr);
    EXPECT_EQ(finder->found->name, "LastBuilt");
}

TEST_F(Lifecycle, LaterActivationAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* late = nullptr;
    h.load([&](Scene& s) {
        s.create("A").addComponent<Probe>(&log, "a");
        late = &s.create("Late");
        late->addComponent<Probe>(&log, "late");
        late->setActive(false);
        s.create("Z").addComponent<Probe>(&log, "z");
    });
    h.frames(1);
    log.clear();
    // Called between frames, so awake runs inside setActive, while start is left for the next
    // frame.
    late->setActive(true);
    EXPECT_EQ(log, (Log{"late.awake"}));
    log.clear();
    h.frames(1);
    // Starts are made ahead of the whole update pass, so late.start comes before a.update. The
    // update itself falls between a and z, where Late was created, not at the end where it was
    // activated.
    EXPECT_EQ(log, (Log{"late.start", "a.update", "late.update", "z.update"}));

    // Awake and start run once per component, however often the object comes back.
    late->setActive(false);
    late->setActive(true);
    log.clear();
    h.frames(1);
    EXPECT_EQ(log, (Log{"a.update", "late.update", "z.update"}));
}

// Late comes after Trigger in the update order, so the running pass could still reach it in the
// same frame. It must be passed over there, because its start has not run; both follow in the next
// frame.
TEST_F(Lifecycle, ObjectActivatedDuringAnUpdateIsNotUpdatedBeforeItsStart) {
    GameObject* late = nullptr;
    Probe* trigger = nullptr;
    h.load([&](Scene& s) {
        trigger = &s.create("Trigger").addComponent<Probe>(&log, "trigger");
        late = &s.create("Late");
        late->addComponent<Probe>(&log, "late");
        late->setActive(false);
    });
    trigger->onUpdate = [&](Probe& p) {
        late->setActive(true);
        p.onUpdate = nullptr;
    };
    log.clear();
    h.frames(1);
    EXPECT_EQ(log, (Log{"trigger.update", "late.awake"}));
    log.clear();
    h.frames(1);
    EXPECT_EQ(log, (Log{"late.start", "trigger.update", "late.update"}));
}

TEST_F(Lifecycle, ComponentAddedToALiveObjectAwakesAtOnceAndStartsNextFrame) {
    GameObject* obj = nullptr;
    h.load([&](Scene& s) { obj = &s.create("Obj"); });
    // The object is already live, so awake runs inside addComponent. The log is not cleared
    // afterwards, so the second check shows the whole history and that awake ran once.
    obj->addComponent<Probe>(&log, "added");
    EXPECT_EQ(log, (Log{"added.awake"}));
    h.frames(1);
    EXPECT_EQ(log, (Log{"added.awake", "added.start", "added.update"}));
}

// Covers an inactive template, a child placed under it and a template created active. None of them
// gets a hook, is found by name or counts as live.
TEST_F(Lifecycle, TemplatesStayOutOfTheWorld) {
    GameObject* tmpl = nullptr;
    h.load([&](Scene& s) {
        tmpl = &s.createTemplate("Tmpl");
        tmpl->addComponent<Probe>(&log, "tmpl");
        s.create("Part", tmpl).addComponent<Probe>(&log, "part");
        GameObject& activeTmpl = s.createTemplate("ActiveTmpl", true);
        activeTmpl.addComponent<Probe>(&log, "active");
    });
    h.frames(5);
    // Activating a template changes its own flag but does not bring it into the world, so the five
    // frames after this stay silent as well.
    tmpl->setActive(true);
    h.frames(5);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(tmpl->isTemplate());
    EXPECT_FALSE(tmpl->live());
    EXPECT_EQ(h.scene().find("Tmpl"), nullptr);
    EXPECT_EQ(h.scene().find("Part"), nullptr);
    EXPECT_EQ(h.scene().find("ActiveTmpl"), nullptr);
    EXPECT_EQ(h.scene().liveObjectCount(), 0u);
}

TEST_F(Lifecycle, InstantiatedCopyOfAnInactiveTemplateWaitsForActivation) {
    GameObject* tmpl = nullptr;
    h.load([&](Scene& s) {
        tmpl = &s.createTemplate("Crate");
        tmpl->addComponent<Probe>(&log, "crate");
    });
    // The copy takes over the template's inactive state but is not a template itself, so
    // activating it later does bring it to life.
    GameObject& copy = h.scene().instantiate(*tmpl, {1, 2, 0});
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_FALSE(copy.isTemplate());
    h.frames(2);
    EXPECT_TRUE(log.empty());
    copy.setActive(true);
    EXPECT_EQ(log, (Log{"crate.awake"}));
    h.frames(1);
    EXPECT_EQ(log, (Log{"crate.awake", "crate.start", "crate.update"}));
    EXPECT_EQ(h.scene().find("Crate(Clone)"), &copy);
}

TEST_F(Lifecycle, InstantiatedCopyOfAnActiveTemplateAwakesAtOnce) {
    GameObject* tmpl = nullptr;
    h.load([&](Scene& s) {
        tmpl = &s.createTemplate("Spark", true);
        tmpl->addComponent<Probe>(&log, "spark");
    });
    GameObject& copy = h.scene().instantiate(*tmpl, {});
    // The template was created active, so the copy is live and awake by the time instantiate
    // returns, with no frame needed.
    EXPECT_TRUE(copy.live());
    EXPECT_EQ(log, (Log{"spark.awake"}));
}

TEST_F(Lifecycle, UpdatesFollowCreationOrderIncludingCopies) {
    GameObject* tmpl = nullptr;
    h.load([&](Scene& s) {
        s.create("First").addComponent<Probe>(&log, "first");
        tmpl = &s.createTemplate("Tmpl", true);
        tmpl->addComponent<Probe>(&log, "copy");
    });
    h.scene().instantiate(*tmpl, {});
    h.scene().create("Second").addComponent<Probe>(&log, "second");
    // The copy and Second still have to start, so this frame is run and its log dropped; the next
    // one holds updates alone.
    h.frames(1);
    log.clear();
    h.frames(1);
    EXPECT_EQ(log, (Log{"first.update", "copy.update", "second.update"}));
}

TEST(Instantiate, CopiesTheHierarchyNamesFieldsAndTransform) {
    EngineHarness h;
    GameObject* tmpl = nullptr;
    h.load([&](Scene& s) {
        GameObject& parent = s.create("Elsewhere");
        parent.setPosition(Vec3{50, 50, 0});
        tmpl = &s.createTemplate("House");
        tmpl->tag = "block";
        tmpl->setLocalScale({2, 3});
        tmpl->addComponent<Probe>().value = 7;
        GameObject& door = s.create("Door", tmpl);
        // The copy is placed at 10,20,1 and keeps the scale 2,3, so the door's offset of 1 along x
        // becomes 2 and the door stands at 12,20,1.
        door.setLocalPosition({1, 0, 0});
        door.addComponent<Probe>().value = 11;
        s.create("Roof", tmpl);
        s.create("Knob", &door).tag = "handle";
    });
    GameObject& copy = h.scene().instantiate(*tmpl, {10, 20, 1});
    // Only the root gets the suffix. The children keep their names, so code that looks them up by
    // name works in a copy as in the template.
    EXPECT_EQ(copy.name, "House(Clone)");
    EXPECT_EQ(copy.tag, "block");
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.position(), (Vec3{10, 20, 1}));
    EXPECT_EQ(copy.localScale(), (engine::Vec2{2, 3}));
    ASSERT_EQ(copy.childCount(), 2);
    EXPECT_EQ(copy.child(0)->name, "Door");
    EXPECT_EQ(copy.child(1)->name, "Roof");
    GameObject* door = copy.findChild("Door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->parent(), &copy);
    EXPECT_EQ(door->position(), (Vec3{12, 20, 1})) << "local offset scaled by the copy's scale";
    ASSERT_NE(door->findChild("Knob"), nullptr);
    EXPECT_EQ(door->findChild("Knob")->tag, "handle");

    Probe* copied = copy.getComponent<Probe>();
    Probe* original = tmpl->getComponent<Probe>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, original);
    EXPECT_EQ(copied->value, 7);
    // Each copied component must belong to the object it was copied onto; one still tied to the
    // template would act on the wrong object.
    EXPECT_EQ(&copied->gameObject(), &copy);
    EXPECT_EQ(door->getComponent<Probe>()->value, 11);
    EXPECT_EQ(&door->getComponent<Probe>()->gameObject(), door);

    // Writes to the copy at both levels and then reads the template, to show that neither fields
    // nor names are shared between them.
    copied->value = 99;
    door->getComponent<Probe>()->value = 98;
    copy.name = "Renamed";
    EXPECT_EQ(original->value, 7);
    EXPECT_EQ(tmpl->findChild("Door")->getComponent<Probe>()->value, 11);
    EXPECT_EQ(tmpl->name, "House");
    EXPECT_EQ(tmpl->childCount(), 2) << "the template keeps its own children";

    // A copy of a copy is a copy of what the copy is now.
    GameObject& again = h.scene().instantiate(copy, {});
    EXPECT_EQ(again.name, "Renamed(Clone)");
    EXPECT_EQ(again.getComponent<Probe>()->value, 99);
}

TEST(Instantiate, UnderAParentKeepsTheGivenWorldPosition) {
    EngineHarness h;
    GameObject* tmpl = nullptr;
    GameObject* folder = nullptr;
    h.load([&](Scene& s) {
        tmpl = &s.createTemplate("Leaf", true);
        folder = &s.create("Folder");
        folder->setPosition(Vec3{5, 5, 0});
    });
    GameObject& copy = h.scene().instantiate(*tmpl, {7, 9, 0}, folder);
    EXPECT_EQ(copy.parent(), folder);
    EXPECT_EQ(copy.position(), (Vec3{7, 9, 0}));
    // The position passed in is a world position: 7,9 less the folder's 5,5 leaves 2,4 as the
    // local place.
    EXPECT_EQ(copy.localPosition(), (Vec3{2, 4, 0}));
    EXPECT_EQ(folder->children().back(), &copy);
}

// Three kinds of reference are set up: from the root down to a grandchild, from the grandchild
// back up to the root, and from a child to an object outside. The first two must lead to the
// copies, which takes a map of the whole hierarchy before any component is remapped, and the last
// must stay as it is.
TEST(Instantiate, ReferencesInsideTheHierarchyPointAtTheCopies) {
    EngineHarness h;
    GameObject* tmpl = nullptr;
    GameObject* outsider = nullptr;
    h.load([&](Scene& s) {
        outsider = &s.create("Outsider");
        tmpl = &s.createTemplate("Stick");
        GameObject& hand = s.create("Hand", tmpl);
        GameObject& sword = s.create("Sword", &hand);
        Linker& root = tmpl->addComponent<Linker>();
        root.target = &sword;
        root.outside = outsider;
        Linker& back = sword.addComponent<Linker>();
        back.target = tmpl;
        Linker& out = hand.addComponent<Linker>();
        out.target = outsider;
    });
    GameObject& copy = h.scene().instantiate(*tmpl, {});
    GameObject* hand = copy.findChild("Hand");
    GameObject* sword = hand->findChild("Sword");
    EXPECT_EQ(copy.getComponent<Linker>()->target, sword);
    EXPECT_EQ(copy.getComponent<Linker>()->outside, outsider) << "not remapped by the component";
    EXPECT_EQ(sword->getComponent<Linker>()->target, &copy);
    EXPECT_EQ(hand->getComponent<Linker>()->target, outsider) << "outside the hierarchy: kept";
    // The template's own reference must still lead to its own sword: remapping works on the
    // copies.
    EXPECT_EQ(tmpl->getComponent<Linker>()->target, tmpl->findChild("Hand")->findChild("Sword"));
}

class Destroy : public ::testing::Test {
  protected:
    EngineHarness h;
    Log log;
    GameObject* victim = nullptr;
    GameObject* child = nullptr;
    bool victimFreed = false;
    bool childFreed = false;

    // Builds Victim with a child between two bystanders. One frame is run so that all four have
    // started, and the log is cleared so that a test sees what its own calls cause. The flags are
    // set by the Probe destructors, which shows when components are freed without touching them.
    void SetUp() override {
        h.load([&](Scene& s) {
            s.create("Before").addComponent<Probe>(&log, "before");
            victim = &s.create("Victim");
            victim->addComponent<Probe>(&log, "victim").freed = &victimFreed;
            child = &s.create("Child", victim);
            child->addComponent<Probe>(&log, "child").freed = &childFreed;
            s.create("After").addComponent<Probe>(&log, "after");
        });
        h.frames(1);
        log.clear();
    }
};

TEST_F(Destroy, LeavesTheWorldAtOnceAndIsFreedAtTheEndOfTheFrame) {
    // A handle to the object, asked about through the scene. It stops being alive at the destroy
    // call, not at the later freeing.
    engine::ObjectRef kept = victim;
    EXPECT_TRUE(h.scene().alive(kept));
    h.scene().destroy(*victim);
    // destroy runs onDisable before it returns, the parent's before the child's.
    EXPECT_EQ(log, (Log{"victim.disable", "child.disable"}));
    EXPECT_TRUE(victim->destroyed());
    EXPECT_TRUE(child->destroyed());
    EXPECT_FALSE(victim->live());
    EXPECT_EQ(h.scene().find("Victim"), nullptr);
    EXPECT_EQ(h.scene().find("Child"), nullptr);
    EXPECT_FALSE(h.scene().alive(kept));
    EXPECT_FALSE(victimFreed) << "components live until the end of the frame";
    log.clear();
    h.frames(1);
    EXPECT_EQ(log, (Log{"before.update", "after.update"}));
    EXPECT_TRUE(victimFreed);
    EXPECT_TRUE(childFreed);
    // Before and After are left; Victim took its child with it.
    EXPECT_EQ(h.scene().liveObjectCount(), 2u);
    for (GameObject* o : h.scene().worldObjects()) EXPECT_FALSE(o->destroyed()) << o->name;
}

// Victim's update would come right after Before's in the same pass. Being destroyed takes it and
// its child out of that pass, yet their memory is kept until the frame ends, so the pass can go on
// over the remaining objects.
TEST_F(Destroy, RemovedDuringAnUpdateIsNotUpdatedLaterInThatFrame) {
    h.scene().find("Before")->getComponent<Probe>()->onUpdate = [&](Probe& p) {
        p.scene().destroy(*victim);
        p.onUpdate = nullptr;
    };
    h.frames(1);
    EXPECT_EQ(log, (Log{"before.update", "victim.disable", "child.disable", "after.update"}));
    EXPECT_TRUE(victimFreed);
}

TEST_F(Destroy, DestroyingAChildDetachesItFromItsParent) {
    h.scene().destroy(*child);
    // Checked before any frame is run: the parent lets go of the child in the destroy call itself,
    // so nobody walking the children meets a destroyed one.
    EXPECT_EQ(victim->childCount(), 0);
    EXPECT_TRUE(victim->live());
    h.frames(1);
    EXPECT_TRUE(childFreed);
    EXPECT_FALSE(victimFreed);
    EXPECT_EQ(log, (Log{"child.disable", "before.update", "victim.update", "after.update"}));
}

TEST_F(Destroy, WithADelayWaitsInGameTime) {
    h.scene().destroy(*victim, 0.5);
    h.frames(29);  // 29/60 s
    EXPECT_TRUE(victim->live());
    EXPECT_NE(h.scene().find("Victim"), nullptr);
    h.frames(1);  // 30/60 s
    EXPECT_TRUE(victim->destroyed());
    EXPECT_TRUE(childFreed);
    EXPECT_EQ(h.scene().find("Child"), nullptr);
}

// With the time scale at 0, sixty frames pass without any game time, so the delay of 0.1 s does
// not shrink. Back at 1, six frames of 1/60 s use it up.
TEST_F(Destroy, WithADelayIsFrozenAtTimeScaleZero) {
    h.scene().destroy(*victim, 0.1);
    h.engine.time.timeScale = 0;
    h.frames(60);
    EXPECT_TRUE(victim->live());
    h.engine.time.timeScale = 1;
    h.frames(6);
    EXPECT_TRUE(victim->destroyed());
}

TEST_F(Destroy, TwiceIsHarmless) {
    h.scene().destroy(*victim);
    h.scene().destroy(*victim);
    // A delayed destroy of an object that is already destroyed must do nothing. Ten frames are
    // more than the six that 0.1 s takes, so a leftover timer would run out within the test.
    h.scene().destroy(*victim, 0.1);
    h.frames(10);
    EXPECT_TRUE(victimFreed);
    EXPECT_EQ(h.scene().liveObjectCount(), 2u);
}

// ---- Removing one component ----

class Waits : public engine::Behaviour<Waits> {
  public:
    static constexpr std::string_view kTypeName = "Waits";
    bool* flag = nullptr;
    engine::Routine run() {
        // At 1/60 s a frame this wait ends after three frames, so the ten frames of the test would
        // be enough to set the flag if the routine were still running.
        co_await wait(0.05);
        *flag = true;
    }
};

class RemoveComponent : public ::testing::Test {
  protected:
    EngineHarness h;
    Log log;
    GameObject* tmpl = nullptr;
    // The collider sits between two probes, so removing components from a copy shows whether the
    // others keep their order. The template is active, so its copies awake as soon as they are
    // made.
    void SetUp() override {
        h.load([&](Scene& s) {
            tmpl = &s.createTemplate("Block", true);
            tmpl->addComponent<Probe>(&log, "first");
            tmpl->addComponent<engine::BoxCollider>();
            tmpl->addComponent<Probe>(&log, "last");
        });
        h.frames(1);
    }
};

TEST_F(RemoveComponent, RightAfterInstantiatingBeforeItStarted) {
    // A shadow copy: made in the frame, its collider taken off before anything started.
    GameObject& copy = h.scene().instantiate(*tmpl, {3, 0, 0});
    copy.removeComponent(copy.getComponent<engine::BoxCollider>());
    // getComponents lists them in the order they were added, so this is the probe named first. It
    // has awoken but not started, so it hears onDisable and its start never comes.
    copy.removeComponent(copy.getComponents<Probe>().front());
    EXPECT_EQ(copy.components().size(), 1u);
    // Asked at the copy's own place before any frame, so the collider must have left the physics
    // world in the removal call itself.
    EXPECT_EQ(h.physics().overlapPoint({3, 0}).object, nullptr);
    EXPECT_EQ(log, (Log{"first.awake", "last.awake", "first.disable"}));
    log.clear();
    h.frames(2);
    EXPECT_EQ(log, (Log{"last.start", "last.update", "last.update"}));
}

TEST_F(RemoveComponent, ItsRoutinesEnd) {
    GameObject& obj = h.scene().create("Timer");
    bool resumed = false;
    obj.addComponent<Probe>(&log, "keep");
    Waits& w = obj.addComponent<Waits>();
    w.flag = &resumed;
    // The routine belongs to the component that starts it. Removing that component has to end the
    // routine, since its body reads the component's own flag pointer when it resumes.
    w.startRoutine(w.run());
    obj.removeComponent(&w);
    h.frames(10);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(h.scene().routineCount(), 0u);
}

TEST_F(RemoveComponent, FromATemplateOnlyChangesLaterCopies) {
    // Copies are made from the template as it stands at the time, so this one gets the two probes
    // and no collider.
    tmpl->removeComponent(tmpl->getComponent<engine::BoxCollider>());
    GameObject& copy = h.scene().instantiate(*tmpl, {0, 0, 0});
    EXPECT_EQ(copy.getComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(copy.components().size(), 2u);
    copy.removeComponent(nullptr);  // not one of its components: nothing happens
    EXPECT_EQ(copy.components().size(), 2u);
}

// ---- Removing a component from inside a hook ----

// Logs its hooks as Probe does; in awake or in onDisable it removes a component of its object
// (itself when no target is given).
class Remover : public engine::Behaviour<Remover> {
  public:
    static constexpr std::string_view kTypeName = "Remover";
    enum class In { Awake, Disable };
    Remover() = default;
    Remover(Log* l, In when) : log(l), in(when) {}
    Log* log = nullptr;
    In in = In::Awake;
    // Null means the remover itself. Otherwise it is a plain pointer to a component of the same
    // object, good until that component is removed.
    engine::Component* target = nullptr;
    bool done = false;

    void awake() override {
        log->push_back("r.awake");
        if (in == In::Awake) removeOnce();
    }
    void start() override { log->push_back("r.start"); }
    void update() override { log->push_back("r.update"); }
    void onDisable() override {
        log->push_back("r.disable");
        if (in == In::Disable) removeOnce();
    }
    void removeOnce() {
        // Hooks can come again, for instance when the object is switched off a second time. The
        // guard keeps a later call from passing on a target that is already gone, and it is set
        // before the removal because that can itself run hooks.
        if (done) return;
        done = true;
        gameObject().removeComponent(target ? target : this);
    }
};

// Places are counted from the remover, which sits between the other two components.
enum class Victim { Itself, TheOneBefore, TheOneAfter };

struct HookRemovalCase {
    const char* name;
    Victim victim;
    bool activatedLater;  // made inactive in the build, switched on after the first frame
    Log log;              // what the three components hear, from their awakes to one update
};

void PrintTo(const HookRemovalCase& c, std::ostream* os) {
    *os << c.name;
}

// The components of one object: "a", the remover, "b".
GameObject& threeComponents(Scene& s, Log& log, Remover::In in, Victim victim) {
    GameObject& obj = s.create("Three");
    // The order of these three lines is the order of the hooks, and so decides which component has
    // had its turn when the remover acts.
    Probe& a = obj.addComponent<Probe>(&log, "a");
    Remover& r = obj.addComponent<Remover>(&log, in);
    Probe& b = obj.addComponent<Probe>(&log, "b");
    // Set after all three exist, because the target may be the one added last.
    r.target = victim == Victim::TheOneBefore  ? static_cast<engine::Component*>(&a)
               : victim == Victim::TheOneAfter ? static_cast<engine::Component*>(&b)
                                               : nullptr;
    return obj;
}

class RemovedInAwake : public ::testing::TestWithParam<HookRemovalCase> {};

// Both ways of coming to life lead to the same log. At load, awake and start run inside load() and
// the frame adds the updates; when activated later, awake runs inside setActive and the frame adds
// start and update.
TEST_P(RemovedInAwake, TheOtherComponentsStillAwakeStartAndUpdate) {
    const HookRemovalCase& c = GetParam();
    EngineHarness h;
    Log log;
    GameObject* obj = nullptr;
    h.load([&](Scene& s) {
        obj = &threeComponents(s, log, Remover::In::Awake, c.victim);
        if (c.activatedLater) obj->setActive(false);
    });
    if (c.activatedLater) {
        h.frames(1);
        // The object was switched off in the build, so neither the load nor a frame may have woken
        // it.
        EXPECT_TRUE(log.empty());
        obj->setActive(true);
    }
    h.frames(1);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(obj->components().size(), 2u);
}

// A removal shifts the list of components while the awake pass is going over it, and the pass must
// neither skip b nor wake anyone twice. A component that has awoken hears onDisable on removal but
// gets no start, as with a in the TheOneBefore cases.
INSTANTIATE_TEST_SUITE_P(
    Lifecycle, RemovedInAwake,
    ::testing::Values(
        HookRemovalCase{"ItselfAtLoad",
                        Victim::Itself,
                        false,
                        {"a.awake", "r.awake", "r.disable", "b.awake", "a.start", "b.start",
                         "a.update", "b.update"}},
        HookRemovalCase{"ItselfWhenActivated",
                        Victim::Itself,
                        true,
                        {"a.awake", "r.awake", "r.disable", "b.awake", "a.start", "b.start",
                         "a.update", "b.update"}},
        HookRemovalCase{"TheOneBeforeAtLoad",
                        Victim::TheOneBefore,
                        false,
                        {"a.awake", "r.awake", "a.disable", "b.awake", "r.start", "b.start",
                         "r.update", "b.update"}},
        HookRemovalCase{"TheOneBeforeWhenActivated",
                        Victim::TheOneBefore,
                        true,
                        {"a.awake", "r.awake", "a.disable", "b.awake", "r.start", "b.start",
                         "r.update", "b.update"}},
        // Removed before its turn came: it never awakes, so it is told of nothing.
        HookRemovalCase{"TheOneAfterAtLoad",
                        Victim::TheOneAfter,
                        false,
                        {"a.awake", "r.awake", "a.start", "r.start", "a.update", "r.update"}},
        HookRemovalCase{"TheOneAfterWhenActivated",
                        Victim::TheOneAfter,
                        true,
                        {"a.awake", "r.awake", "a.start", "r.start", "a.update", "r.update"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two ways to run onDisable over an object's components: one keeps the object for later, the other
// ends it.
enum class Leaving { Deactivated, Destroyed };

struct DisableRemovalCase {
    const char* name;
    Victim victim;
    Leaving leaving;
};

void PrintTo(const DisableRemovalCase& c, std::ostream* os) {
    *os << c.name;
}

class RemovedInOnDisable : public ::testing::TestWithParam<DisableRemovalCase> {};

// Every component that was running hears onDisable once, in order, whoever is removed.
TEST_P(RemovedInOnDisable, EveryComponentHearsItOnce) {
    const DisableRemovalCase& c = GetParam();
    EngineHarness h;
    Log log;
    GameObject* obj = nullptr;
    h.load([&](Scene& s) { obj = &threeComponents(s, log, Remover::In::Disable, c.victim); });
    h.frames(1);
    log.clear();
    if (c.leaving == Leaving::Deactivated)
        obj->setActive(false);
    else
        h.scene().destroy(*obj);
    // Keeps only the disable lines, in order. Removal and switching off could each tell a
    // component of the end, so a duplicate would show here, as would a component passed over when
    // the list shifts.
    Log disables;
    for (const std::string& line : log)
        if (line.ends_with(".disable")) disables.push_back(line);
    EXPECT_EQ(disables, (Log{"a.disable", "r.disable", "b.disable"}));
    h.frames(1);
    // Only a deactivated object can be used again, so the checks on what is left are limited to
    // that branch.
    if (c.leaving == Leaving::Deactivated) {
        EXPECT_EQ(obj->components().size(), 2u);
        log.clear();
        // The remover has already done its one removal, so switching the object on again leaves
        // the two components as they are, and one frame gives two updates.
        obj->setActive(true);
        h.frames(1);
        // The two left run again once it is back.
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [](const std::string& l) { return l.ends_with(".update"); }),
                  2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, RemovedInOnDisable,
    ::testing::Values(
        DisableRemovalCase{"ItselfDeactivated", Victim::Itself, Leaving::Deactivated},
        DisableRemovalCase{"ItselfDestroyed", Victim::Itself, Leaving::Destroyed},
        DisableRemovalCase{"TheOneBeforeDeactivated", Victim::TheOneBefore, Leaving::Deactivated},
        DisableRemovalCase{"TheOneBeforeDestroyed", Victim::TheOneBefore, Leaving::Destroyed},
        DisableRemovalCase{"TheOneAfterDeactivated", Victim::TheOneAfter, Leaving::Deactivated},
        DisableRemovalCase{"TheOneAfterDestroyed", Victim::TheOneAfter, Leaving::Destroyed}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace enginetest

// ---- Switching on, moving, and data that lives with the scene ----

namespace enginetest {
namespace {

// Logs its switch-ons and moves, and whether its object was live and where it stood.
class Watcher : public engine::Behaviour<Watcher> {
  public:
    static constexpr std::string_view kTypeName = "Watcher";
    Watcher() = default;
    Watcher(Log* l, std::string name) : log(l), label(std::move(name)) {}
    Log* log = nullptr;
    std::string label;
    void awake() override { add("awake"); }
    void onEnable() override { add("enable"); }
    void onDisable() override { add("disable"); }
    // Logs the world x position and the x of the overall scale, cut to whole numbers: an object at
    // 2 that is flipped gives "moved 2,-1".
    void onMoved() override {
        add("moved " + std::to_string(static_cast<int>(gameObject().position().x)) + "," +
            std::to_string(static_cast<int>(gameObject().lossyScale().x)));
    }
    void add(const std::string& what) {
        if (log) log->push_back(label + "." + what);
    }
};

// At load the switch-ons form a pass of their own ahead of all awakes, so an awake can rely on
// every built component being on. A component added to a running scene has no such pass: it awakes
// first and is enabled after.
TEST(SwitchOn, EveryBuiltComponentIsSwitchedOnBeforeTheFirstAwakeAndLaterOnesAfterTheirOwn) {
    EngineHarness h;
    Log log;
    GameObject* b = nullptr;
    h.load([&](Scene& s) {
        s.create("A").addComponent<Watcher>(&log, "a");
        b = &s.create("B");
        b->addComponent<Watcher>(&log, "b");
    });
    EXPECT_EQ(log, (Log{"a.enable", "b.enable", "a.awake", "b.awake"}));
    log.clear();
    // Off and on again: each switch-on has its switch-off, and an awake only the first time.
    b->setActive(false);
    b->setActive(true);
    GameObject& c = h.scene().create("C");
    c.addComponent<Watcher>(&log, "c");
    h.scene().destroy(c);
    EXPECT_EQ(log, (Log{"b.disable", "b.enable", "c.awake", "c.enable", "c.disable"}));
}

// Its awake switches the object named B off.
class SwitchesBOff : public engine::Behaviour<SwitchesBOff> {
  public:
    static constexpr std::string_view kTypeName = "SwitchesBOff";
    // The built objects are already live when awakes run, so B can be found, and switching it off
    // takes effect before its own awake is due.
    void awake() override { scene().find("B")->setActive(false); }
};

TEST(SwitchOn, AnObjectSwitchedOffByAnEarlierAwakeHearsNoEnableAfterItsOwnAwake) {
    EngineHarness h;
    Log log;
    h.load([&](Scene& s) {
        GameObject& a = s.create("A");
        GameObject& b = s.create("B");
        b.addComponent<Watcher>(&log, "b");
        // Added after B's component, yet it awakes first, because A was created before B. That is
        // what lets it reach B ahead of B's awake.
        a.addComponent<SwitchesBOff>();
    });
    // Switched on with the built scene, then off by A's awake: never on again by itself.
    EXPECT_EQ(log, (Log{"b.enable", "b.disable"}));
}

// Three moves are expected. Going from 1 to 2 gives the first and flipping the scale the second,
// while repeating either value gives none. The third comes from the new parent at 10: the object
// stays at 2 in the world, but its local x goes from 2 to -8. Moving the parent to 20 carries the
// child along without telling it.
TEST(Moved, HeardWhenTheObjectsOwnPlaceOrScaleChangesWhileLive) {
    EngineHarness h;
    Log log;
    GameObject* o = nullptr;
    h.load([&](Scene& s) {
        o = &s.create("O");
        o->addComponent<Watcher>(&log, "o");
        o->setPosition(Vec3{1, 0, 0});  // while the scene is built: not live yet
    });
    log.clear();
    o->setPosition(Vec3{2, 0, 0});
    o->setPosition(Vec3{2, 0, 0});  // the same place: no move
    o->setLocalScale({-1, 1});
    o->setLocalScale({-1, 1});
    GameObject& parent = h.scene().create("P");
    parent.setPosition(Vec3{10, 0, 0});
    o->setParent(&parent);               // keeps its place in the world: its local place changes
    parent.setPosition(Vec3{20, 0, 0});  // only the parent moved: the child is not told
    o->setActive(false);
    o->setPosition(Vec3{5, 0, 0});  // not live: not told
    EXPECT_EQ(log, (Log{"o.moved 2,1", "o.moved 2,-1", "o.moved 2,-1", "o.disable"}));
}

// One counter is shared by all instances, so the test can see when one is made or destroyed
// without holding a pointer to it. A copy would not be counted on creation, so instances have to
// be default constructed.
struct Counted {
    static inline int alive = 0;
    int value = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
};

TEST(SceneLocal, OneOfEachTypeMadeOnFirstUseAndGoneWithTheScene) {
    {
        EngineHarness h;
        h.load([](Scene&) {});
        // Loading a scene makes none; the first call to local() does. The second call returns the
        // same instance, as its value of 7 and the count of 1 show.
        EXPECT_EQ(Counted::alive, 0);
        h.scene().local<Counted>().value = 7;
        EXPECT_EQ(h.scene().local<Counted>().value, 7);
        EXPECT_EQ(Counted::alive, 1);
        h.load([](Scene&) {});  // the next scene has its own
        // A scene is running, so the load waits for the end of this frame. The old instance goes
        // with the old scene, and the new scene makes its own on first use, with the value back at
        // 0.
        h.frames(1);
        EXPECT_EQ(Counted::alive, 0);
        EXPECT_EQ(h.scene().local<Counted>().value, 0);
    }
    // The inner block has destroyed the harness by now, so this also covers the instance of the
    // last scene, which was still alive when the block ended.
    EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
}  // namespace enginetest
