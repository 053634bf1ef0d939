#include "engine/scene.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace engine {

namespace {
constexpr double kClockSlack = 1e-9;  // float clocks summed frame by frame

template <typename F>
void forEachInTree(GameObject& obj, F&& f) {
    f(obj);
    for (std::size_t i = 0; i < obj.children().size(); ++i) forEachInTree(*obj.children()[i], f);
}
}  // namespace

Scene::Scene(Engine& engine, std::string name, int index, PhysicsSettings physics)
    : engine_(&engine),
      name_(std::move(name)),
      index_(index),
      physics_(std::make_unique<Physics>(physics)) {}

Scene::~Scene() {
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    // The physics world goes first, all at once: taking thousands of fixtures off a shared body
    // one by one costs a walk of its list each.
    physics_.reset();
    retired_.clear();
    for (auto& o : owned_) o->components_.clear();
    owned_.clear();
    locals_.clear();
}

GameObject& Scene::newObject(std::string name, bool inWorld) {
    owned_.push_back(std::make_unique<GameObject>(*this, nextId_++, std::move(name)));
    GameObject& obj = *owned_.back();
    obj.template_ = !inWorld;
    if (inWorld)
        world_.push_back(&obj);
    else
        templates_.push_back(&obj);
    return obj;
}

GameObject& Scene::create(std::string name, GameObject* parent) {
    bool inWorld = !(parent && parent->isTemplate());
    GameObject& obj = newObject(std::move(name), inWorld);
    if (parent) {
        obj.parent_ = parent;
        parent->children_.push_back(&obj);
        obj.refreshHierarchyActive();
    }
    buryUnder(obj, parent);
    if (!building_ && obj.live()) activateTree(obj);
    return obj;
}

void Scene::buryUnder(GameObject& obj, GameObject* parent) {
    if (!parent || !parent->destroyed_) return;
    forEachInTree(obj, [](GameObject& o) { o.destroyed_ = true; });
    toFree_.push_back(&obj);
}

GameObject& Scene::createTemplate(std::string name, bool active) {
    GameObject& obj = newObject(std::move(name), false);
    obj.active_ = active;
    obj.refreshHierarchyActive();
    return obj;
}

GameObject& Scene::copyTree(const GameObject& original, RefMap& map, bool inWorld) {
    GameObject& copy = newObject(original.name, inWorld);
    map[&original] = &copy;
    copy.tag = original.tag;
    copy.active_ = original.active_;
    copy.hierarchyActive_ = original.active_;
    copy.local_ = original.local_;
    copy.scale_ = original.scale_;
    copy.rotation_ = original.rotation_;
    copy.components_.reserve(original.components_.size());
    for (auto& c : original.components_) {
        auto clone = c->cloneComponent();
        clone->owner_ = &copy;
        copy.components_.push_back(std::move(clone));
    }
    copy.refreshTraits();
    copy.children_.reserve(original.children_.size());
    for (auto* child : original.children_) {
        GameObject& cc = copyTree(*child, map, inWorld);
        cc.parent_ = &copy;
        copy.children_.push_back(&cc);
        cc.refreshHierarchyActive();
    }
    return copy;
}

GameObject& Scene::instantiate(const GameObject& original, Vec3 position) {
    return instantiate(original, position, nullptr);
}

GameObject& Scene::instantiate(const GameObject& original, Vec3 position, GameObject* parent) {
    RefMap map;
    GameObject& copy = copyTree(original, map, true);
    copy.name = original.name + "(Clone)";
    for (auto& [from, to] : map)
        for (auto& c : to->components_) c->remapReferences(map);
    copy.local_ = position;
    if (parent) {
        copy.parent_ = parent;
        parent->children_.push_back(&copy);
        copy.refreshHierarchyActive();
        copy.setPosition(position);
    }
    buryUnder(copy, parent);
    if (!building_ && copy.live()) activateTree(copy);
    return copy;
}

void Scene::activateTree(GameObject& root) {
    physics_->addObject(root);
    std::vector<GameObject*> objs;
    forEachActiveBelow(root, [&](GameObject& o) { objs.push_back(&o); });
    for (GameObject* o : objs) listTraits(*o, true);
    for (GameObject* o : objs) awakeAndQueue(*o);
}

// Awake once per component, start before its first frame. An awake may add or remove components
// of its object: the list is walked as it was, and a component removed before its turn is
// skipped (one added meanwhile has had its awake already).
void Scene::awakeAndQueue(GameObject& o) {
    std::vector<Component*> own;
    own.reserve(o.components_.size());
    for (auto& c : o.components_) own.push_back(c.get());
    for (Component* c : own) {
        if (!o.live()) break;
        if (c->removed_) continue;
        const bool wasOn = c->switchedOn_;  // the built scene's are switched on before its awakes
        c->switchedOn_ = true;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->awake();
        }
        if (!wasOn && !c->removed_ && c->switchedOn_ && o.live()) c->onEnable();
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
    }
}

void Scene::deactivateTree(GameObject& root) {
    std::vector<GameObject*> objs;
    forEachActiveBelow(root, [&](GameObject& o) { objs.push_back(&o); });
    std::vector<Component*> own;
    for (GameObject* o : objs) {
        listTraits(*o, false);
        cancelRoutinesOf(*o);
        // An onDisable may remove components of its object: the list is walked as it was, and
        // each component is told once (one removed meanwhile was told by the removal).
        own.clear();
        for (auto& c : o->components_) own.push_back(c.get());
        for (Component* c : own) c->switchOff();
    }
    physics_->removeObject(root);
}

void Scene::onActivationChanged(GameObject& obj, bool nowActive) {
    if (building_ || obj.isTemplate()) return;
    if (nowActive)
        activateTree(obj);
    else
        deactivateTree(obj);
}

void Scene::onComponentAdded(GameObject& obj, Component& c) {
    if (building_ || !obj.live()) return;
    physics_->componentAdded(c);
    if (c.hasContacts()) physics_->listenerAdded(obj);
    c.switchedOn_ = true;
    c.awoken_ = true;
    c.awake();
    if (!c.removed_ && c.switchedOn_ && obj.live()) c.onEnable();
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
}

void Scene::compactWorld() const {
    std::erase_if(world_, [](GameObject* o) { return o->destroyed(); });
    deadInWorld_ = 0;
}

// The lists hold live objects only, in creation order; drawing sorts by itself, so its list is
// kept in no order and an object leaves it in one step.
void Scene::listTraits(GameObject& obj, bool live) {
    bool draws = live && obj.has(GameObject::kRenders);
    auto& renders = traitLists_[traitSlot(GameObject::kRenders)];
    if (draws) drawGrid_.list(obj);  // bucketed where it stands by the next draw list
    if (draws && obj.renderSlot_ == GameObject::kNotListed) {
        obj.renderSlot_ = renders.size();
        renders.push_back(&obj);
    } else if (!draws && obj.renderSlot_ != GameObject::kNotListed) {
        drawGrid_.unlist(obj);
        GameObject* last = renders.back();
        renders[obj.renderSlot_] = last;
        last->renderSlot_ = obj.renderSlot_;
        renders.pop_back();
        obj.renderSlot_ = GameObject::kNotListed;
    }
    for (GameObject::Trait t : kListedTraits) {
        if (t == GameObject::kRenders) continue;
        auto& list = traitLists_[traitSlot(t)];
        auto byId = [](const GameObject* a, const GameObject* b) { return a->id() < b->id(); };
        auto at = std::lower_bound(list.begin(), list.end(), &obj, byId);
        bool listed = at != list.end() && *at == &obj;
        bool wanted = live && obj.has(t);
        if (wanted && !listed)
            list.insert(at, &obj);
        else if (!wanted && listed)
            list.erase(at);
    }
}

void Scene::destroy(GameObject& obj) {
    if (obj.destroyed_) return;
    if (obj.live()) deactivateTree(obj);
    forEachInTree(obj, [](GameObject& o) { o.destroyed_ = true; });
    if (obj.parent_) {
        std::erase(obj.parent_->children_, &obj);
        obj.parent_ = nullptr;
        obj.refreshHierarchyActive();
    }
    toFree_.push_back(&obj);
}

void Scene::destroy(GameObject& obj, double seconds) {
    delayedDestroy_.push_back({ObjectRef(obj), engine_->time.time + seconds});
}

GameObject* Scene::find(std::string_view name) const {
    for (auto* o : world_)
        if (o->name == name && o->live()) return o;
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto* o : world_)
        if (o->tag == tag && o->live()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto* o : world_)
        if (o->tag == tag && o->live()) out.push_back(o);
    return out;
}

GameObject* Scene::mainCamera() const {
    // Asked many times a frame: the remembered camera is checked, not searched for again.
    static const std::string kTag = "MainCamera";
    if (mainCamera_ && mainCamera_->live() && mainCamera_->tag == kTag) return mainCamera_;
    mainCamera_ = findWithTag("MainCamera");
    return mainCamera_;
}

GameObject& Scene::requireMainCamera() const {
    GameObject* cam = mainCamera();
    BH_CHECK(cam != nullptr, "the scene has no main camera");
    return *cam;
}

std::size_t Scene::liveObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(world_.begin(), world_.end(), [](auto* o) { return o->live(); }));
}

void Scene::runAwakeForAll() {
    building_ = false;
    std::vector<GameObject*> live;
    for (auto* o : world_)
        if (o->live()) live.push_back(o);
    // Activation changes during the build were not followed: the lists start from what is live.
    for (GameObject* o : traitLists_[traitSlot(GameObject::kRenders)])
        o->renderSlot_ = GameObject::kNotListed;
    for (auto& list : traitLists_) list.clear();
    drawGrid_.clear();
    for (GameObject* o : live) listTraits(*o, true);
    physics_->addObjects(live);
    // Everything built is switched on before the first awake, so that what components record of
    // their objects there (the game's blocks by cell) is whole when the awakes read it.
    std::vector<Component*> own;
    for (auto* o : live) {
        own.clear();
        for (auto& c : o->components_) own.push_back(c.get());
        for (Component* c : own) {
            if (!o->live()) break;
            if (!c->hasEnable() || c->removed_ || c->switchedOn_) continue;
            c->switchedOn_ = true;
            c->onEnable();
        }
    }
    for (auto* o : live) awakeAndQueue(*o);
}

void Scene::runStarts() {
    while (!startQueue_.empty()) {
        std::vector<Component*> queue;
        queue.swap(startQueue_);
        for (Component* c : queue) {
            // A component removed meanwhile is retired, not freed, until the end of the frame.
            c->startQueued_ = false;
            if (c->removed_ || c->started_ || !c->owner_->live()) continue;
            c->started_ = true;
            c->start();
        }
    }
}

// Every started component of every live object that ticks, in creation order; objects made
// during the pass wait for the next one.
void Scene::tick(const std::vector<Component*>& (GameObject::*steppers)() const,
                 void (Component::*step)()) {
    // Objects made or given a step during the pass wait for the next one. (Passes never nest, so
    // the two lists are kept for their capacity.)
    std::vector<GameObject*>& objects = tickObjects_;
    std::vector<Component*>& batch = tickBatch_;
    objects.assign(withTrait(GameObject::kTicks).begin(), withTrait(GameObject::kTicks).end());
    for (GameObject* o : objects) {
        if (!o->live()) continue;
        // A step may add or remove components of its object: walk the list as it was.
        const std::vector<Component*>& own = (o->*steppers)();
        if (own.empty()) continue;
        if (own.size() == 1) {
            // Most objects have one step: a removed component is retired, not freed, so the
            // pointer holds however the list changes meanwhile.
            Component* c = own.front();
            if (c->started_ && !c->removed_) (c->*step)();
            continue;
        }
        batch.assign(own.begin(), own.end());
        for (Component* c : batch) {
            if (c->started_ && !c->removed_) (c->*step)();
            if (!o->live()) break;
        }
    }
}

void Scene::runUpdates() {
    tick(&GameObject::updaters, &Component::update);
}

void Scene::runFixedUpdates() {
    tick(&GameObject::fixedUpdaters, &Component::fixedUpdate);
}

// A routine is registered before its first segment runs, so that it can be stopped from inside
// that segment like from any later one.
void Scene::addRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    if (h.done() || owner.removed_ || !owner.owner_ || !owner.owner_->live()) {
        h.destroy();
        return;
    }
    routines_.push_back({h, &owner, owner.owner_, false});
    runRoutine(routines_.size() - 1);
}

bool Scene::isRunning(Routine::Handle h) const {
    return std::find(running_.begin(), running_.end(), h) != running_.end();
}

// Resumes one routine; one that ended or was stopped while it ran is freed once it is back.
void Scene::runRoutine(std::size_t index) {
    Routine::Handle h = routines_[index].handle;
    running_.push_back(h);
    h.resume();
    running_.pop_back();
    RoutineEntry& e = routines_[index];  // the list may have grown meanwhile
    if (e.cancelled || h.done()) {
        h.destroy();
        e.handle = {};
        e.cancelled = true;
    }
}

void Scene::cancelRoutinesOf(GameObject& obj) {
    for (auto& e : routines_) {
        if (e.object != &obj || e.cancelled) continue;
        e.cancelled = true;
        if (e.handle && !isRunning(e.handle)) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

void Scene::stopRoutines(const Component& owner) {
    for (auto& e : routines_) {
        if (e.owner != &owner || e.cancelled) continue;
        e.cancelled = true;
        if (e.handle && !isRunning(e.handle)) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

std::size_t Scene::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e.cancelled; }));
}

void Scene::resumeRoutines() {
    const Time& t = engine_->time;
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (routines_[i].cancelled) continue;
        Routine::Handle h = routines_[i].handle;
        const auto& p = h.promise();
        bool ready = t.frameCount >= p.firstFrame;
        if (p.wait == WaitKind::Scaled) ready = ready && t.time + kClockSlack >= p.until;
        if (p.wait == WaitKind::Realtime) ready = ready && t.unscaledTime + kClockSlack >= p.until;
        if (!ready) continue;
        runRoutine(i);
    }
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.cancelled && !e.handle; });
}

void Scene::endOfFrame() {
    if (!delayedDestroy_.empty()) {
        std::vector<PendingDestroy> due;
        double now = engine_->time.time + kClockSlack;
        std::erase_if(delayedDestroy_, [&](const PendingDestroy& d) {
            if (d.at > now) return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due)
            if (GameObject* o = d.obj.get()) destroy(*o);
    }
    retired_.clear();
    if (toFree_.empty()) return;
    std::vector<GameObject*> roots;
    roots.swap(toFree_);
    std::erase_if(startQueue_, [](Component* c) { return c->owner_->destroyed(); });
    for (auto& e : routines_)
        if (e.object->destroyed() && e.handle) {
            e.handle.destroy();
            e.handle = {};
            e.cancelled = true;
        }
    std::erase_if(routines_, [](const RoutineEntry& e) { return e.cancelled && !e.handle; });
    std::vector<GameObject*> all;
    for (GameObject* root : roots) {
        all.clear();
        forEachInTree(*root, [&](GameObject& o) { all.push_back(&o); });
        // The shells stay until the scene ends so that stale pointers read as destroyed.
        for (GameObject* o : all) {
            o->components_.clear();
            o->children_.clear();
        }
        deadInWorld_ += all.size();
    }
    // Removed objects leave the creation-order list in batches, so that breaking one block of
    // thousands does not walk them all; whoever asks for the list gets it without them.
    if (freesRemoved_ || deadInWorld_ * 4 > world_.size()) compactWorld();
    for (GameObject::Trait t : kListedTraits)
        if (t != GameObject::kRenders)
            std::erase_if(traitLists_[traitSlot(t)], [](GameObject* o) { return o->destroyed(); });
    if (freesRemoved_) {
        std::erase_if(delayedDestroy_, [](const PendingDestroy& d) { return !d.obj; });
        physics_->forgetRemoved();
        if (mainCamera_ && mainCamera_->destroyed()) mainCamera_ = nullptr;
        std::erase_if(owned_, [](const std::unique_ptr<GameObject>& o) {
            return o->destroyed() && !o->template_;
        });
    }
}

}  // namespace engine
