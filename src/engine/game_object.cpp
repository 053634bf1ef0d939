/*
 * Implements scene objects and the parts of their components that need the scene. A change of
 * activity, parent or place is stored on the object first, then passed to the scene, the draw grid
 * or physics, and only if it makes a difference there. World position and scale are not stored but
 * worked out from the parent chain on each request. The component list is the source for the trait
 * bits and the updater lists, so attach and removeComponent both end their change to it with
 * refreshTraits.
 */
#include "engine/game_object.hpp"

#include "engine/animator.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/scene.hpp"
#include "engine/ui.hpp"

namespace engine {

namespace detail {
bool goneObject(const GameObject& o) {
    return o.destroyed();
}
bool goneComponent(const Component& c) {
    return c.removed() || c.gameObject().destroyed();
}
// The token is made on first request and dies with the object, so the weak pointer expires when
// the memory is freed. An object can be marked destroyed while its token still lives, which is why
// the gone checks above exist as well.
std::weak_ptr<void> lifeOf(GameObject& o) {
    if (!o.life_) o.life_ = std::make_shared<char>(0);
    return o.life_;
}
std::weak_ptr<void> lifeOf(Component& c) {
    if (!c.life_) c.life_ = std::make_shared<char>(0);
    return c.life_;
}
}  // namespace detail

// Goes through the owner, which attach sets: a component's constructor can't use this, nor the
// routine and wait calls built on it.
Scene& Component::scene() const {
    return owner_->scene();
}
Engine& Component::engine() const {
    return owner_->scene().engine();
}

void Component::startRoutine(Routine routine) {
    scene().addRoutine(*this, std::move(routine));
}
void Component::stopRoutines() {
    scene().stopRoutines(*this);
}

namespace {
// A wait begun inside a frame may end from the next frame on; one begun between frames (at the
// first scene load, or by a script) may end in the coming frame.
std::uint64_t firstFrameOf(const Engine& e) {
    // With frameCount at 10, a wait begun inside the frame gets 11 and one begun between frames
    // gets 10.
    return e.time.frameCount + (e.inFrame() ? 1 : 0);
}
}  // namespace

WaitFor Component::wait(double seconds) const {
    const Engine& e = engine();
    // The deadline is absolute: wait(0.5) at time 2.0 ends at 2.5 on the scaled clock.
    return {WaitKind::Scaled, e.time.time + seconds, firstFrameOf(e)};
}
WaitFor Component::waitRealtime(double seconds) const {
    const Engine& e = engine();
    return {WaitKind::Realtime, e.time.unscaledTime + seconds, firstFrameOf(e)};
}
WaitFor Component::nextFrame() const {
    return {WaitKind::NextFrame, 0, firstFrameOf(engine())};
}

void Fields::operator()(std::string_view name, const GameObject* obj) {
    out_[std::string(name)] = obj && !obj->destroyed() ? nlohmann::json(obj->name) : nullptr;
}
void Fields::operator()(std::string_view name, const std::vector<GameObject*>& objs) {
    auto arr = nlohmann::json::array();
    // A null or removed object still takes its place as a JSON null, so indexes in the dump match
    // those in the list.
    for (auto* o : objs) arr.push_back(o && !o->destroyed() ? nlohmann::json(o->name) : nullptr);
    out_[std::string(name)] = arr;
}
void Fields::operator()(std::string_view name, const std::vector<Ref<GameObject>>& objs) {
    auto arr = nlohmann::json::array();
    for (const auto& r : objs) {
        const GameObject* o = r.get();
        arr.push_back(o ? nlohmann::json(o->name) : nullptr);
    }
    out_[std::string(name)] = arr;
}

GameObject::GameObject(Scene& scene, std::uint64_t id, std::string n)
    : name(std::move(n)), scene_(&scene), id_(id) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
    return scene_->engine();
}

// Goes down only into children whose flag no longer fits. A child switched off under a parent that
// turns on already holds false, so its whole subtree is skipped.
void GameObject::refreshHierarchyActive() {
    bool now = active_ && (!parent_ || parent_->hierarchyActive_);
    hierarchyActive_ = now;
    for (GameObject* c : children_)
        if (c->hierarchyActive_ != (now && c->active_)) c->refreshHierarchyActive();
}

void GameObject::setActive(bool active) {
    if (active_ == active || destroyed_) return;
    bool wasLive = live();
    active_ = active;
    refreshHierarchyActive();
    bool isLive = live();
    // The scene hears only of a change in live(): switching a child under an inactive parent, or a
    // template, changes the flags alone.
    if (wasLive != isLive) scene_->onActivationChanged(*this, isLive);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this || destroyed_) return;
    if (parent && parent->destroyed_) {
        // Under a removed parent it goes with it.
        scene_->destroy(*this);
        std::erase(parent->children_, this);
        parent->children_.push_back(this);
        parent_ = parent;
        refreshHierarchyActive();
        return;
    }
    // Read before the parent changes, since both values are computed through the old parent chain.
    Vec3 world = position();
    Vec2 worldScale = lossyScale();
    bool wasLive = live();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    refreshHierarchyActive();
    if (keepWorldPosition) {
        Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
        // Divides the new parent's scale out: a world scale of 2 under a parent scaled by 4
        // becomes 0.5 locally. A parent scale of zero can't be divided out, so the world value is
        // kept as the local one.
        scale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                  ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
        setPosition(world);
    } else {
        // The local values stay the same, but the world place they give may not.
        markTransformChanged();
    }
    bool isLive = live();
    if (wasLive != isLive) scene_->onActivationChanged(*this, isLive);
}

void GameObject::setAsLastSibling() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_->children_.push_back(this);
}

// Looks at direct children only, inactive ones included; the first match in sibling order wins.
GameObject* GameObject::findChild(std::string_view childName) const {
    for (auto* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

// Setting what is already there changes nothing: no fixture is re-made, no child re-placed (a
// camera at rest, the sky it carries, a held character are set every frame).
void GameObject::setLocalPosition(Vec3 p) {
    if (p.x == local_.x && p.y == local_.y && p.z == local_.z) return;
    local_ = p;
    markTransformChanged();
}

Vec3 GameObject::position() const {
    if (!parent_) return local_;
    Vec3 pp = parent_->position();
    Vec2 ps = parent_->lossyScale();
    // A parent at x 10 with scale 2 puts a local x of 3 at 16. Depth is added without scaling.
    return {pp.x + local_.x * ps.x, pp.y + local_.y * ps.y, pp.z + local_.z};
}

void GameObject::setPosition(Vec3 p) {
    Vec3 local = p;
    if (parent_) {
        Vec3 pp = parent_->position();
        Vec2 ps = parent_->lossyScale();
        // The inverse of position(): world x 16 under that parent gives (16 - 10) / 2 = 3. On an
        // axis where the parent's scale is zero, every local value lands on the parent, so 0 is
        // used.
        local = {ps.x != 0 ? (p.x - pp.x) / ps.x : 0, ps.y != 0 ? (p.y - pp.y) / ps.y : 0,
                 p.z - pp.z};
    }
    setLocalPosition(local);
}

void GameObject::setLocalScale(Vec2 s) {
    if (s.x == scale_.x && s.y == scale_.y) return;
    scale_ = s;
    markTransformChanged();
}

Vec2 GameObject::lossyScale() const {
    Vec2 s = scale_;
    for (const GameObject* o = parent_; o; o = o->parent_) {
        s.x *= o->scale_.x;
        s.y *= o->scale_.y;
    }
    return s;
}

// The draw grid and the listeners are told of each change, physics only of the first until the
// dirty flag is cleared.
void GameObject::markTransformChanged() {
    if (template_ || destroyed_) return;
    scene_->drawGrid().moved(*this);
    if ((traits_ & kHearsMoves) && live()) tellMoved();
    if (!transformDirty_) {
        transformDirty_ = true;
        scene_->physics().markDirty(*this);
    }
}

void GameObject::setWorldPositionFromPhysics(float x, float y, float rotationDegrees) {
    Vec3 p = position();
    bool dirty = transformDirty_;
    transformDirty_ = true;  // suppress re-marking: the body is the source
    setPosition(Vec3{x, y, p.z});
    rotation_ = rotationDegrees;
    // Puts back the earlier value, so a move made by code that physics has yet to take up stays
    // pending.
    transformDirty_ = dirty;
    // Children with colliders on other bodies are rare; they follow on the next sync.
    for (auto* c : children_) c->markTransformChanged();
}

void GameObject::tellMoved() {
    // A component that is not switched on, such as one that has not awoken yet, is passed over.
    for (auto& c : components_)
        if (c->hearsMoves() && c->switchedOn_ && !c->removed_) c->onMoved();
}

Component* GameObject::componentByName(std::string_view typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::removeComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it == components_.end()) return;
    bool wasLive = live();
    auto* body = c->role() == Component::Role::Body ? static_cast<RigidBody*>(c) : nullptr;
    // Routines end and onDisable runs while the component is still in the list and has its owner,
    // so it can still reach its object and scene.
    if (!template_) {
        c->stopRoutines();
        c->switchOff();
        if (c->role() == Component::Role::Collider) static_cast<Collider*>(c)->setEnabled(false);
        if (body) scene_->physics().removeBody(*body);
    }
    // It may be waiting for its start, or be in a list the frame loop is walking: it is skipped
    // from now on and freed at the end of the frame.
    c->removed_ = true;
    if (c->startQueued_) std::erase(scene_->startQueue_, c);  // the queue is long at a load
    // Ownership moves to the scene before the erase, which then drops an empty slot instead of
    // freeing the component.
    scene_->retired_.push_back(std::move(*it));
    components_.erase(it);
    refreshTraits();
    // A body takes its colliders' fixtures with it: they go back to the shared static body (or
    // a body further up).
    if (body && wasLive) scene_->physics().addObject(*this);
}

// Rebuilds the bits and both updater lists from nothing. The lists hold raw pointers into
// components_, so this must run after every change to it, or they would keep a removed component.
void GameObject::refreshTraits() {
    unsigned before = traits_;
    traits_ = 0;
    updaters_.clear();
    fixedUpdaters_.clear();
    for (auto& c : components_) {
        if (c->hasUpdate()) updaters_.push_back(c.get());
        if (c->hasFixedUpdate()) fixedUpdaters_.push_back(c.get());
        if (c->hasUpdate() || c->hasFixedUpdate()) traits_ |= kTicks;
        if (c->hasContacts()) traits_ |= kContacts;
        if (c->hearsTriggers()) traits_ |= kHearsTriggers;
        if (c->hearsSolids()) traits_ |= kHearsSolids;
        if (c->hearsMoves()) traits_ |= kHearsMoves;
        const void* k = c->typeKey();
        if (k == componentKey<Animator>()) traits_ |= kAnimates;
        if (k == componentKey<Joystick>()) traits_ |= kSteers;
        if (k == componentKey<Canvas>()) traits_ |= kCanvas;
        if (k == componentKey<SpriteRenderer>() || k == componentKey<TextMesh>())
            traits_ |= kRenders;
    }
    // A second Animator leaves the bits as they were, so the scene's lists need no change.
    if (traits_ != before && !template_) scene_->listTraits(*this, live());
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // Taken before the move leaves c empty. It stays valid when the vector grows, because only the
    // owning pointers are moved.
    Component& ref = *c;
    components_.push_back(std::move(c));
    refreshTraits();
    // Comes last, so the scene sees the component with its owner set and the object's traits up to
    // date.
    scene_->onComponentAdded(*this, ref);
}

}  // namespace engine
