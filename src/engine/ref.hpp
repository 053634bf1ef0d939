#pragma once
// Weak references to objects and components. A reference kept across frames (a routine's
// target, a field naming another object) reads as null once its target is removed, and never
// dangles: not after the object is freed, not after its scene is unloaded.
#include <memory>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

namespace detail {
// The part of a reference that does not depend on the target's type: the target's life token
// and the test for "removed but not yet freed".
bool goneObject(const GameObject& o);
bool goneComponent(const Component& c);
std::weak_ptr<void> lifeOf(GameObject& o);
std::weak_ptr<void> lifeOf(Component& c);
}  // namespace detail

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <typename U>
    requires std::is_convertible_v<U*, T*> &&(!std::is_same_v<U, T>)Ref(const Ref<U>& o) {
        reset(o.get());
    }

    Ref& operator=(T* target) {
        reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset(nullptr);
        return *this;
    }

    // The target, or null once it was removed (or never set).
    T* get() const {
        if (!target_ || life_.expired()) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            if (detail::goneObject(*target_)) return nullptr;
        } else {
            if (detail::goneComponent(*target_)) return nullptr;
        }
        return target_;
    }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // The target while it is still in memory, removed or not (a removed object's shell, see
    // docs/architecture.md); null once it was freed. For calls that may name a removed target.
    T* evenIfRemoved() const { return target_ && !life_.expired() ? target_ : nullptr; }
    // Set at some point, whether or not the target is still there.
    bool wasSet() const { return target_ != nullptr; }
    void reset(T* target = nullptr) {
        target_ = target;
        life_ = target ? detail::lifeOf(*target) : std::weak_ptr<void>{};
    }
    // The address it was set to, for remapping copies; never to be dereferenced.
    const T* address() const { return target_; }

  private:
    T* target_ = nullptr;
    std::weak_ptr<void> life_;
};

using ObjectRef = Ref<GameObject>;

}  // namespace engine
