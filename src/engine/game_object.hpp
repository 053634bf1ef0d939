#pragma once
// Scene objects and the components that give them behaviour.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/check.hpp"
#include "engine/fields.hpp"
#include "engine/ref.hpp"
#include "engine/routine.hpp"
#include "engine/types.hpp"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Collider;

using RefMap = std::unordered_map<const GameObject*, GameObject*>;

// One address per concrete component type: lookups compare it instead of casting.
template <typename T>
const void* componentKey() {
    static const char key = 0;
    return &key;
}
template <typename T>
concept ConcreteComponent = requires {
    T::kTypeName;
};

class Component {
  public:
    Component() = default;
    // A copy starts fresh: no owner, no routines; it keeps what kind of component it is.
    Component(const Component& o)
        : hasUpdate_(o.hasUpdate_),
          hasFixedUpdate_(o.hasFixedUpdate_),
          hasContacts_(o.hasContacts_),
          hearsTriggers_(o.hearsTriggers_),
          hearsSolids_(o.hearsSolids_),
          hearsMoves_(o.hearsMoves_),
          hasEnable_(o.hasEnable_),
          typeKey_(o.typeKey_),
          role_(o.role_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Scene& scene() const;
    Engine& engine() const;

    virtual std::string_view typeName() const = 0;
    virtual std::unique_ptr<Component> cloneComponent() const = 0;
    // After a hierarchy is copied, references to objects inside it are pointed at the copies.
    virtual void remapReferences(const RefMap&) {}

    // Engine steps.
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerStay(GameObject& /*other*/) {}
    // The other side may already be removed (the contact ended because it was): then it is its
    // shell, `destroyed()` and without components, so look nothing up on it.
    virtual void onTriggerExit(GameObject& /*other*/) {}
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    // The other side may already be removed, as for onTriggerExit.
    virtual void onCollisionExit(GameObject& /*other*/) {}
    virtual void onAnimationEvent(const std::string& /*name*/, const std::string& /*arg*/) {}
    // Called when the component is switched on: right after its awake, and each time its object
    // becomes live again; for the objects a scene is built with, before any of their awakes (what
    // such a component records of its object is whole when the first awake runs). Each is
    // followed by one onDisable while the scene runs.
    virtual void onEnable() {}
    // Called when the object (or a parent) goes inactive or is removed.
    virtual void onDisable() {}
    // Called while the object is live when its own position or scale is set to a new value
    // (by code, by a re-parenting that keeps its place, or by its body). Not when only a parent
    // moves. It must not add or remove components.
    virtual void onMoved() {}

    // Plain fields for the state dump.
    virtual void fields(Fields&) const {}
    // True for the game's own components (their fields go into dumps by name).
    virtual bool isGameComponent() const { return false; }

    // Timed routines owned by this component.
    void startRoutine(Routine routine);
    void stopRoutines();
    WaitFor wait(double seconds) const;
    WaitFor waitRealtime(double seconds) const;
    WaitFor nextFrame() const;

    // Removed from its object: it no longer runs and is freed at the end of the frame.
    bool removed() const { return removed_; }

    bool hasUpdate() const { return hasUpdate_; }
    bool hasFixedUpdate() const { return hasFixedUpdate_; }
    bool hasContacts() const { return hasContacts_; }
    // Which kind of contact it hears: overlaps with a trigger, solid contacts, or both.
    bool hearsTriggers() const { return hearsTriggers_; }
    bool hearsSolids() const { return hearsSolids_; }
    bool hearsMoves() const { return hearsMoves_; }
    bool hasEnable() const { return hasEnable_; }
    const void* typeKey() const { return typeKey_; }
    // Physics components, told apart without a cast in the hot paths.
    enum class Role : unsigned char { Plain, Body, Collider };
    Role role() const { return role_; }

  protected:
    // Behaviour<T> finds out whether T has these steps; plain components have none.
    bool hasUpdate_ = false;
    bool hasFixedUpdate_ = false;
    bool hasContacts_ = false;
    bool hearsTriggers_ = false;
    bool hearsSolids_ = false;
    bool hearsMoves_ = false;
    bool hasEnable_ = false;
    const void* typeKey_ = nullptr;
    Role role_ = Role::Plain;

  private:
    friend class GameObject;
    friend class Scene;
    friend std::weak_ptr<void> detail::lifeOf(Component&);
    // Tells it of onDisable, once, if it was switched on since it was last told.
    void switchOff() {
        if (!switchedOn_) return;
        switchedOn_ = false;
        onDisable();
    }
    GameObject* owner_ = nullptr;
    bool awoken_ = false;
    bool switchedOn_ = false;  // awoken or activated since the last onDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool removed_ = false;
    std::shared_ptr<char> life_;  // made when the first reference to it is taken
};

// Base of concrete components: copying, type name and which steps it overrides.
// The type declares `static constexpr std::string_view kTypeName = "...";`.
template <typename T>
class Behaviour : public Component {
  public:
    Behaviour() {
        typeKey_ = componentKey<T>();
        hasUpdate_ = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        hasFixedUpdate_ = !std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
        using Hook = void (Component::*)(GameObject&);
        hearsTriggers_ = !std::is_same_v<decltype(&T::onTriggerStay), Hook> ||
                         !std::is_same_v<decltype(&T::onTriggerExit), Hook>;
        hearsSolids_ = !std::is_same_v<decltype(&T::onCollisionEnter), Hook> ||
                       !std::is_same_v<decltype(&T::onCollisionExit), Hook>;
        hasContacts_ = hearsTriggers_ || hearsSolids_;
        hearsMoves_ = !std::is_same_v<decltype(&T::onMoved), void (Component::*)()>;
        hasEnable_ = !std::is_same_v<decltype(&T::onEnable), void (Component::*)()>;
    }
    Behaviour(const Behaviour&) = default;
    std::string_view typeName() const override { return T::kTypeName; }
    std::unique_ptr<Component> cloneComponent() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

// A game component: same as Behaviour, but its fields appear in dumps.
template <typename T>
class GameBehaviour : public Behaviour<T> {
  public:
    bool isGameComponent() const override { return true; }
};

class GameObject {
  public:
    GameObject(Scene& scene, std::uint64_t id, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";

    std::uint64_t id() const { return id_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;

    // Activity.
    bool activeSelf() const { return active_; }
    // Itself and every parent active: kept as a flag, since every step asks it of every object.
    bool activeInHierarchy() const { return hierarchyActive_; }
    void setActive(bool active);
    bool isTemplate() const { return template_; }
    bool destroyed() const { return destroyed_; }
    // In the world and active: updated, simulated, drawn.
    bool live() const { return !destroyed_ && !template_ && activeInHierarchy(); }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    void setParent(GameObject* parent, bool keepWorldPosition = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const {
        return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)]
                                                  : nullptr;
    }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* findChild(std::string_view childName) const;
    // Moves this object to the end of its parent's children (drawn last, on top).
    void setAsLastSibling();

    // Transform: local values relative to the parent; world values follow the parent's position
    // and scale (no inherited rotation).
    Vec3 localPosition() const { return local_; }
    void setLocalPosition(Vec3 p);
    Vec3 position() const;
    void setPosition(Vec3 p);
    void setPosition(float x, float y) { setPosition(Vec3{x, y, position().z}); }
    Vec2 localScale() const { return scale_; }
    void setLocalScale(Vec2 s);
    Vec2 lossyScale() const;
    float rotation() const { return rotation_; }  // degrees, counter-clockwise
    void setRotation(float degrees) { rotation_ = degrees; }

    // Components.
    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <typename T>
    T* getComponent() const {
        BH_CHECK(!destroyed_, "component looked up on a removed object");
        if constexpr (ConcreteComponent<T>) {
            const void* key = componentKey<T>();
            for (auto& c : components_)
                if (c->typeKey() == key) return static_cast<T*>(c.get());
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        if constexpr (ConcreteComponent<T>) {
            const void* key = componentKey<T>();
            for (auto& c : components_)
                if (c->typeKey() == key) out.push_back(static_cast<T*>(c.get()));
        } else {
            for (auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (includeInactive || ch->activeSelf())
                if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    Component* componentByName(std::string_view typeName) const;
    // Removes and frees a component of this object (its routines end, colliders leave physics).
    void removeComponent(Component* c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // What the frame loop must visit this object for, from its components.
    enum Trait : unsigned {
        kTicks = 1u << 0,          // a component with a frame or physics step
        kAnimates = 1u << 1,       // an Animator
        kSteers = 1u << 2,         // a Joystick
        kCanvas = 1u << 3,         // a Canvas
        kContacts = 1u << 4,       // a component that hears contacts
        kRenders = 1u << 5,        // a SpriteRenderer or a TextMesh
        kHearsTriggers = 1u << 6,  // ... overlaps with a trigger
        kHearsSolids = 1u << 7,    // ... solid contacts
        kHearsMoves = 1u << 8,     // a component told when the object moves (onMoved)
    };
    bool has(Trait t) const { return (traits_ & t) != 0; }
    void refreshTraits();
    // Its components with a frame step and with a physics step, in their order.
    const std::vector<Component*>& updaters() const { return updaters_; }
    const std::vector<Component*>& fixedUpdaters() const { return fixedUpdaters_; }

    // Internal: called by the scene.
    void markTransformChanged();
    bool transformDirty() const { return transformDirty_; }
    void clearTransformDirty() { transformDirty_ = false; }
    void setWorldPositionFromPhysics(float x, float y, float rotationDegrees);

  private:
    friend class Scene;
    friend class DrawGrid;
    friend std::weak_ptr<void> detail::lifeOf(GameObject&);
    void attach(std::unique_ptr<Component> c);
    void tellMoved();
    // Works the flag out again for this object and everything under it, after its own flag or
    // its parent changed.
    void refreshHierarchyActive();

    Scene* scene_;
    std::uint64_t id_;
    bool active_ = true;
    bool hierarchyActive_ = true;
    bool template_ = false;
    bool destroyed_ = false;
    bool transformDirty_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Vec3 local_;
    Vec2 scale_{1, 1};
    float rotation_ = 0;
    unsigned traits_ = 0;
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
    std::size_t renderSlot_ = kNotListed;  // place in the scene's list of what draws
    // Where the scene's draw grid holds it (engine/draw_list_grid.hpp).
    struct DrawPlace {
        bool listed = false;
        std::int64_t key = 0;
        std::size_t slot = 0;
        std::uint32_t movedAt = 0;
    } drawPlace_;
    std::vector<Component*> updaters_, fixedUpdaters_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<char> life_;  // made when the first reference to it is taken
};

// The object and the objects under it that are live given that it is, in pre-order: a child
// switched off is left out with everything under it.
template <typename F>
void forEachActiveBelow(GameObject& obj, F&& f) {
    f(obj);
    for (std::size_t i = 0; i < obj.children().size(); ++i) {
        GameObject* c = obj.children()[i];
        if (c->activeSelf()) forEachActiveBelow(*c, f);
    }
}

// Helpers for remapReferences implementations: a reference into the copied hierarchy is pointed
// at the copy.
inline void remapRef(GameObject*& ref, const RefMap& map) {
    if (!ref) return;
    auto it = map.find(ref);
    if (it != map.end()) ref = it->second;
}
inline void remapRef(ObjectRef& ref, const RefMap& map) {
    if (!ref.address()) return;
    auto it = map.find(ref.address());
    if (it != map.end()) ref = it->second;
}
// A component of the copied hierarchy: the component at the same place on the copy.
template <typename T>
void remapRef(Ref<T>& ref, const RefMap& map) {
    const T* c = ref.address();
    if (!c || !ref.get()) return;
    const GameObject& from = c->gameObject();
    auto it = map.find(&from);
    if (it == map.end()) return;
    const auto& src = from.components();
    const auto& dst = it->second->components();
    for (std::size_t i = 0; i < src.size() && i < dst.size(); ++i)
        if (src[i].get() == c) {
            ref = static_cast<T*>(dst[i].get());
            return;
        }
}

}  // namespace engine
