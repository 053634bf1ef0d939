#pragma once
// A scene: its objects (world and templates), physics world and routine scheduler.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/draw_list_grid.hpp"
#include "engine/game_object.hpp"
#include "engine/physics.hpp"
#include "engine/routine.hpp"

namespace engine {

class Engine;

class Scene {
  public:
    Scene(Engine& engine, std::string name, int index, PhysicsSettings physics = {});
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int index() const { return index_; }
    Engine& engine() const { return *engine_; }
    Physics& physics() { return *physics_; }

    // An active object in the world (under parent when given).
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // A template: held by the scene outside the world, inactive unless told otherwise.
    GameObject& createTemplate(std::string name, bool active = false);
    // Deep copy named name + "(Clone)", without parent, at position; inactive if the template is.
    GameObject& instantiate(const GameObject& original, Vec3 position);
    GameObject& instantiate(const GameObject& original, Vec3 position, GameObject* parent);
    // Takes the object and its children out of the world now; frees them at the end of the frame.
    void destroy(GameObject& obj);
    // The same after seconds of game time.
    void destroy(GameObject& obj, double seconds);

    // Active world objects only.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // The object tagged "MainCamera", or null where a scene has none.
    GameObject* mainCamera() const;
    // The same where the scene must have one (a game scene): a debug build stops without it.
    GameObject& requireMainCamera() const;
    // Every world object in creation order, active or not.
    const std::vector<GameObject*>& worldObjects() const {
        if (deadInWorld_) compactWorld();
        return world_;
    }
    // The live world objects that tick, animate, steer, hold a canvas or draw, in creation order
    // (those that draw in no order): the frame loop visits these, not every block of the world.
    const std::vector<GameObject*>& withTrait(GameObject::Trait t) const {
        return traitLists_[traitSlot(t)];
    }
    std::size_t liveObjectCount() const;
    // The objects that draw, by where they stand (what the draw list visits).
    DrawGrid& drawGrid() { return drawGrid_; }

    // Data of the game's own that lives and ends with the scene: one T a scene, made (default
    // constructed) when first asked for. It outlives every object of the scene.
    template <typename T>
    T& local() {
        const void* key = componentKey<T>();
        for (auto& l : locals_)
            if (l.first == key) return *static_cast<T*>(l.second.get());
        auto made = std::make_shared<T>();
        T& ref = *made;
        locals_.emplace_back(key, std::move(made));
        return ref;
    }

    // Is the referenced object one of this scene's, not removed? (A reference, not a pointer: the
    // overlay frees removed objects, and a reference never reads freed memory.)
    bool alive(const ObjectRef& obj) const {
        const GameObject* o = obj.get();
        return o && &o->scene() == this;
    }

    // Frame steps, called by the engine.
    void runAwakeForAll();  // after building
    void runStarts();
    void runUpdates();
    void runFixedUpdates();
    void resumeRoutines();
    void endOfFrame();

    // Routines.
    void addRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component& owner);
    std::size_t routineCount() const;

    // Internal: activation changes from GameObject.
    void onActivationChanged(GameObject& obj, bool nowActive);
    void onComponentAdded(GameObject& obj, Component& c);
    void listTraits(GameObject& obj, bool live);
    bool building() const { return building_; }
    // A scene that lives for the whole run (the overlay) frees removed objects outright instead
    // of keeping their shells: nothing in it holds plain pointers to them across frames.
    void setFreesRemovedObjects(bool on) { freesRemoved_ = on; }
    void setBuilding(bool b) { building_ = b; }

  private:
    friend class GameObject;
    GameObject& newObject(std::string name, bool inWorld);
    GameObject& copyTree(const GameObject& original, RefMap& map, bool inWorld);
    void activateTree(GameObject& obj);
    // Marks a tree made or moved under a removed parent as removed with it.
    void buryUnder(GameObject& obj, GameObject* parent);
    void awakeAndQueue(GameObject& obj);
    void tick(const std::vector<Component*>& (GameObject::*steppers)() const,
              void (Component::*step)());
    void deactivateTree(GameObject& obj);
    void cancelRoutinesOf(GameObject& obj);

    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner;
        GameObject* object;
        bool cancelled = false;
    };
    struct PendingDestroy {
        ObjectRef obj;  // may be removed (and, in the overlay, freed) before it is due
        double at;
    };

    Engine* engine_;
    std::string name_;
    int index_;
    std::unique_ptr<Physics> physics_;
    std::uint64_t nextId_ = 1;
    bool building_ = false;
    bool freesRemoved_ = false;
    std::vector<std::unique_ptr<GameObject>> owned_;  // every object ever made, by id order
    mutable std::vector<GameObject*> world_;          // world objects in creation order
    mutable std::size_t deadInWorld_ = 0;             // removed ones still in it
    void compactWorld() const;
    std::vector<GameObject*> templates_;
    static constexpr GameObject::Trait kListedTraits[] = {GameObject::kTicks, GameObject::kAnimates,
                                                          GameObject::kSteers, GameObject::kCanvas,
                                                          GameObject::kRenders};
    static constexpr std::size_t traitSlot(GameObject::Trait t) {
        return t == GameObject::kTicks      ? 0
               : t == GameObject::kAnimates ? 1
               : t == GameObject::kSteers   ? 2
               : t == GameObject::kCanvas   ? 3
                                            : 4;
    }
    std::array<std::vector<GameObject*>, 5> traitLists_;
    DrawGrid drawGrid_;
    std::vector<GameObject*> tickObjects_;
    std::vector<Component*> tickBatch_;
    std::vector<Component*> startQueue_;
    std::vector<std::unique_ptr<Component>> retired_;  // removed components, freed at frame end
    std::vector<RoutineEntry> routines_;
    std::vector<Routine::Handle> running_;  // routines resumed and not yet back, innermost last
    bool isRunning(Routine::Handle h) const;
    void runRoutine(std::size_t index);
    std::vector<PendingDestroy> delayedDestroy_;
    std::vector<GameObject*> toFree_;
    mutable GameObject* mainCamera_ = nullptr;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> locals_;
};

}  // namespace engine
