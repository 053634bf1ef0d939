// Lifetimes at the edges: objects put under a removed parent, components removed while they wait
// for their start, routines stopped from inside, and weak references to removed targets.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/engine_harness.hpp"
#include "engine/ref.hpp"

namespace enginetest {
namespace {

using engine::GameObject;
using engine::ObjectRef;
using engine::Ref;
using engine::Routine;
using engine::Scene;

// Counts the frames its routine resumes, in a counter that outlives it.
class Looper : public engine::Behaviour<Looper> {
  public:
    static constexpr std::string_view kTypeName = "Looper";
    // Shared so that a test can hold on to the counter and read it after the component has been
    // freed.
    std::shared_ptr<int> resumes = std::make_shared<int>(0);
    void start() override { startRoutine(loop()); }
    Routine loop() {
        // Has no exit of its own: the loop ends when the scene drops the routine along with its
        // component.
        for (;;) {
            co_await nextFrame();
            ++*resumes;
        }
    }
};

// The three ways an object can end up under a parent that has already been destroyed.
enum class Under { Create, Instantiate, Reparent };
struct UnderCase {
    const char* name;
    Under how;
};
// GoogleTest finds this overload by argument lookup and uses it to print the parameter in its
// messages.
void PrintTo(const UnderCase& c, std::ostream* os) {
    *os << c.name;
}
class UnderRemovedParent : public ::testing::TestWithParam<UnderCase> {};

// An object placed under a destroyed parent must share its fate at once: not live, not found, and
// with no routine running, whichever way it got there.
TEST_P(UnderRemovedParent, IsRemovedWithItAndNeverRuns) {
    EngineHarness h;
    GameObject* parent = nullptr;
    GameObject* tmpl = nullptr;
    GameObject* loose = nullptr;
    h.load([&](Scene& s) {
        parent = &s.create("Parent");
        tmpl = &s.createTemplate("Template", true);
        tmpl->addComponent<Looper>();
        // Loose is a bystander in the first two cases, where its loop must survive. In the
        // Reparent case it is the object being removed.
        loose = &s.create("Loose");
        loose->addComponent<Looper>();
    });
    h.frames(2);
    std::shared_ptr<int> looseResumes = loose->getComponent<Looper>()->resumes;
    int before = *looseResumes;
    // Parent is destroyed but not yet freed, since no frame ends before the switch. That is why
    // its pointer can still be passed as a parent below.
    h.scene().destroy(*parent);
    GameObject* child = nullptr;
    std::shared_ptr<int> resumes;
    switch (GetParam().how) {
        case Under::Create:
            child = &h.scene().create("Child", parent);
            // The component goes onto an object that is already destroyed. The call must still
            // work, but must not lead to a running loop.
            resumes = child->addComponent<Looper>().resumes;
            break;
        case Under::Instantiate:
            child = &h.scene().instantiate(*tmpl, {1, 2, 0}, parent);
            resumes = static_cast<Looper*>(child->componentByName("Looper"))->resumes;
            break;
        case Under::Reparent:
            child = loose;
            resumes = looseResumes;
            child->setParent(parent);
            break;
    }
    EXPECT_FALSE(child->live());
    EXPECT_TRUE(child->destroyed());
    EXPECT_EQ(h.scene().find(child->name), nullptr);
    // Taken before the frames, which will free the child. From here on the test looks at the
    // shared counter alone.
    int at = *resumes;
    h.frames(5);
    EXPECT_EQ(*resumes, at) << "no routine of it resumes";
    bool moved = GetParam().how == Under::Reparent;
    if (moved) {
        // No frame ran between reading before and the reparenting, so the count must still be the
        // one from the first two frames.
        EXPECT_EQ(*looseResumes, before);
    }
    EXPECT_EQ(h.scene().routineCount(), moved ? 0u : 1u) << "only the loose object's loop";
}

// The generator turns each case's name into the test's suffix, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lifetime, UnderRemovedParent,
                         ::testing::Values(UnderCase{"created", Under::Create},
                                           UnderCase{"instantiated", Under::Instantiate},
                                           UnderCase{"re_parented", Under::Reparent}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes the component after it off its object in start().
class RemovesNext : public engine::Behaviour<RemovesNext> {
  public:
    static constexpr std::string_view kTypeName = "RemovesNext";
    void start() override {
        const auto& cs = gameObject().components();
        // The bound i + 1 < size keeps the access to the next component in range. If this
        // component is last, nothing is removed.
        for (std::size_t i = 0; i + 1 < cs.size(); ++i)
            if (cs[i].get() == this) {
                gameObject().removeComponent(cs[i + 1].get());
                // Leaves at once because cs refers to the object's own component list, which the
                // removal has just changed.
                return;
            }
    }
};

TEST(StartBatch, AComponentRemovedByAnEarlierStartNeverStarts) {
    EngineHarness h;
    Log log;
    h.load([&](Scene&) {});
    h.frames(1);
    // Activated between frames: all three wait in the same start batch.
    GameObject& o = h.scene().create("Trio");
    // Deactivated before the components are added, so that their awakes are held back and run
    // together in the setActive(true) call below.
    o.setActive(false);
    o.addComponent<RemovesNext>();
    o.addComponent<Probe>(&log, "removed");
    o.addComponent<Probe>(&log, "kept");
    o.setActive(true);
    h.frames(2);
    // RemovesNext starts first and takes "removed" off while it is still waiting. That probe logs
    // a disable but no start, and "kept" must not be skipped because the list shrank.
    EXPECT_EQ(log, (Log{"removed.awake", "kept.awake", "removed.disable", "kept.start",
                        "kept.update", "kept.update"}));
    EXPECT_EQ(o.components().size(), 2u);
}

// Stops its own routines, from the first segment or from a routine it started.
class Stopper : public engine::Behaviour<Stopper> {
  public:
    static constexpr std::string_view kTypeName = "Stopper";
    std::shared_ptr<int> after = std::make_shared<int>(0);
    bool fromInner = false;
    // Called by the test rather than from start(), so that fromInner can be set first.
    void begin() { startRoutine(outer()); }
    Routine outer() {
        if (fromInner)
            startRoutine(inner());
        else
            stopRoutines();
        // stopRoutines does not leave the function: the body runs on to this wait, and the routine
        // must not be resumed from it. A resume would show up in after.
        co_await nextFrame();
        ++*after;
    }
    Routine inner() {
        stopRoutines();  // stops the outer one too, which is still running
        co_await nextFrame();
        ++*after;
    }
};

// The first segment runs inside startRoutine, so the stop arrives while the routine is still being
// started. It must hold both for the caller itself and for an outer routine that is in the middle
// of starting another.
TEST(RoutineStop, FromTheFirstSegmentStopsIt) {
    for (bool fromInner : {false, true}) {
        EngineHarness h;
        Stopper* s = nullptr;
        h.load([&](Scene& sc) { s = &sc.create("S").addComponent<Stopper>(); });
        s->fromInner = fromInner;
        std::shared_ptr<int> after = s->after;
        s->begin();
        h.frames(5);
        EXPECT_EQ(*after, 0) << (fromInner ? "from a routine it started" : "from itself");
        EXPECT_EQ(h.scene().routineCount(), 0u);
    }
}

// A routine that keeps a reference to another object and to a component of it across waits.
class Watcher : public engine::Behaviour<Watcher> {
  public:
    static constexpr std::string_view kTypeName = "Watcher";
    ObjectRef target;
    Ref<Probe> probe;
    std::shared_ptr<int> seenGone = std::make_shared<int>(0);
    void start() override { startRoutine(watch()); }
    Routine watch() {
        for (;;) {
            co_await nextFrame();
            // Checked after each wait, because the target may have been removed in between. The
            // probe must not be used before this test has passed.
            if (!target || !probe) {
                ++*seenGone;
                // Ends the routine, so seenGone rises once at most, however many frames follow.
                co_return;
            }
            probe->value++;
        }
    }
    // Both references need remapping, or a copied Watcher would go on watching the objects of its
    // source.
    void remapReferences(const engine::RefMap& m) override {
        engine::remapRef(target, m);
        engine::remapRef(probe, m);
    }
};

TEST(WeakRefs, ReadAsGoneOnceTheTargetIsRemoved) {
    enum What { RemoveObject, RemoveComponent };
    for (What what : {RemoveObject, RemoveComponent}) {
        EngineHarness h;
        Log log;
        GameObject* target = nullptr;
        Watcher* w = nullptr;
        h.load([&](Scene& s) {
            target = &s.create("Target");
            target->addComponent<Probe>(&log, "t");
            w = &s.create("Watcher").addComponent<Watcher>();
            w->target = target;
            w->probe = target->getComponent<Probe>();
        });
        h.frames(3);
        // The watch routine began during load and resumes once a frame, so three frames give three
        // increments.
        EXPECT_EQ(target->getComponent<Probe>()->value, 3);
        EXPECT_EQ(w->target.get(), target);
        std::shared_ptr<int> gone = w->seenGone;
        if (what == RemoveObject)
            h.scene().destroy(*target);
        else
            target->removeComponent(target->getComponent<Probe>());
        EXPECT_EQ(w->probe.get(), nullptr) << "at once, not only once freed";
        // Taking off the component empties the probe reference alone. The object reference goes
        // empty only when the object itself is removed.
        EXPECT_EQ(w->target.get() == nullptr, what == RemoveObject);
        h.frames(3);
        // The first of the three frames notices the loss and ends the routine; the other two must
        // add nothing.
        EXPECT_EQ(*gone, 1);
    }
}

// Follows weak references through two changes: being copied along with their hierarchy, and losing
// the whole scene they point into.
TEST(WeakRefs, OutliveTheirSceneAndFollowCopies) {
    EngineHarness h;
    Log log;
    ObjectRef kept;
    GameObject* tmpl = nullptr;
    GameObject* copy = nullptr;
    h.load([&](Scene& s) {
        tmpl = &s.createTemplate("Pair", true);
        tmpl->addComponent<Probe>(&log, "p");
        // The watcher is a child that refers up to the template's root and its probe, so both
        // references lie inside the hierarchy that gets copied.
        auto& w = s.create("Watcher", tmpl).addComponent<Watcher>();
        w.target = tmpl;
        w.probe = tmpl->getComponent<Probe>();
        // Instantiated within the build callback, so the copy is part of the load and its watcher
        // has started by the time load returns.
        copy = &s.instantiate(*tmpl, {0, 0, 0});
        kept = copy;
    });
    auto* w = copy->findChild("Watcher")->getComponent<Watcher>();
    EXPECT_EQ(w->target.get(), copy) << "points at the copy, not the template";
    EXPECT_EQ(w->probe.get(), copy->getComponent<Probe>());
    h.frames(2);
    EXPECT_EQ(copy->getComponent<Probe>()->value, 2);
    // The template's probe stays at 0: its own watcher never starts, and the copy's watcher counts
    // on the copy's probe.
    EXPECT_EQ(tmpl->getComponent<Probe>()->value, 0);
    EXPECT_EQ(kept.get(), copy);
    h.load([](Scene&) {});
    h.frames(1);  // the old scene and every object of it are freed
    EXPECT_EQ(kept.get(), nullptr);
    EXPECT_FALSE(kept);
    // Tells a reference whose target has gone from one that was never assigned; get() returns null
    // for this one even though it was set.
    EXPECT_TRUE(kept.wasSet());
}

// What the engine keeps across frames (a delayed removal, a contact going on) holds references:
// in a scene that frees removed objects at the end of the frame (as the overlay does) an object
// removed from an update is gone before the next step, and nothing reads it again.
TEST(WeakRefs, TheEnginesOwnFollowAnObjectFreedAtTheEndOfTheFrame) {
    for (bool frees : {false, true}) {
        SCOPED_TRACE(frees ? "frees removed objects" : "keeps shells");
        EngineHarness h;
        Log log;
        GameObject* zone = nullptr;
        ContactProbe* box = nullptr;
        Probe* remover = nullptr;
        h.load([&](Scene& s) {
            s.setFreesRemovedObjects(frees);
            zone = &s.create("Zone");
            zone->addComponent<engine::BoxCollider>(engine::Vec2{4, 4}, true);
            GameObject& b = s.create("Box");
            b.addComponent<engine::RigidBody>().gravityScale = 0;
            b.addComponent<engine::BoxCollider>(engine::Vec2{1, 1});
            box = &b.addComponent<ContactProbe>();
            remover = &s.create("Remover").addComponent<Probe>(&log, "remover");
        });
        h.frames(3);
        ASSERT_FALSE(box->stays.empty());
        ObjectRef kept = zone;
        EXPECT_TRUE(h.scene().alive(kept));
        h.scene().destroy(*zone, 0.5);  // still waiting when the zone goes
        remover->onUpdate = [&](Probe& p) {
            p.scene().destroy(*zone);
            p.onUpdate = nullptr;
        };
        h.frames(1);
        box->clear();
        h.frames(60);
        EXPECT_FALSE(h.scene().alive(kept));
        EXPECT_TRUE(box->stays.empty());
        // A shell is named by the exit; a freed object cannot be, and is not.
        EXPECT_EQ(box->exits,
                  frees ? std::vector<std::string>{} : std::vector<std::string>{"Zone"});
        EXPECT_EQ(kept.evenIfRemoved() == nullptr, frees);
    }
}

}  // namespace
}  // namespace enginetest
