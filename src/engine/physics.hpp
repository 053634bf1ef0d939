#pragma once
// Box2D behind the engine's components. 1 world unit = 1 metre.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/types.hpp"

namespace engine {

class Physics;

enum class BodyType { Dynamic, Kinematic, Static };

class RigidBody : public Behaviour<RigidBody> {
  public:
    static constexpr std::string_view kTypeName = "RigidBody";
    RigidBody() { role_ = Role::Body; }
    RigidBody(const RigidBody& o);
    ~RigidBody() override;

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    bool fixedRotation = false;
    float mass = 0.0f;  // 0: from the colliders' density
    // A dynamic body that has come to rest (asleep, or still for as long as Box2D takes to put
    // a body to sleep) leaves the solver: its colliders wait as fixtures of the shared static
    // bodies, just where they were, and it comes back when a solid collider of a moving body
    // comes near, a static collider next to it appears or goes, or code moves or pushes it.
    // Bodies whose contacts someone listens to, or that touch another moving body, stay.
    bool parksAtRest = false;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    void addForce(Vec2 force);  // continuous: accumulated and applied over the next step
    float angularVelocity() const;
    void setAngularVelocity(float w);
    void setGravityScale(float g);
    void setBodyType(BodyType t);
    // Box2D's body; none while parked (or not in the world).
    b2Body* body() const { return body_; }
    bool parked() const { return parked_; }
    void fields(Fields& f) const override;

  private:
    friend class Physics;
    friend class Collider;
    void unpark();
    b2Body* body_ = nullptr;
    Physics* physics_ = nullptr;
    Vec2 pendingVelocity_{};  // set before the body exists
    Vec2 force_{};
    // Parking: where the body was (exactly, as Box2D had it), how long it has been still, its
    // colliders waiting on the shared static bodies (in the order they were made).
    bool parked_ = false;
    bool wakeQueued_ = false;
    bool parkRefused_ = false;  // asleep, and may not park
    float stillFor_ = 0.0f;
    b2Vec2 parkedAt_{0.0f, 0.0f};
    float parkedAngle_ = 0.0f;
    std::size_t index_ = 0;  // in the list of bodies in the solver, or of parked ones
    std::vector<Collider*> parkedColliders_;
};

// What a collider is made with (as Box2D's shape definitions): given when it is added, read when
// its fixture is made. What may change while it is in the world has a setter on the collider.
struct ColliderDef {
    Vec2 offset{};           // of its centre from the object's position, scaled with the object
    bool isTrigger = false;  // a sensor: overlaps are reported, nothing is pushed
    float friction = 0.4f;
    float bounciness = 0.0f;
    float density = 1.0f;
    std::uint16_t categoryBits = 0x0001;
    std::uint16_t maskBits = 0xFFFF;
};

class Collider : public Component {
  public:
    explicit Collider(ColliderDef def = {}) : def_(def) { role_ = Role::Collider; }
    Collider(const Collider& o);
    ~Collider() override;

    const ColliderDef& def() const { return def_; }
    Vec2 offset() const { return def_.offset; }
    bool isTrigger() const { return def_.isTrigger; }

    // At run time: each re-makes the fixture (or takes it away) at once.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    void setTrigger(bool trigger);
    void setOffset(Vec2 offset);
    // The object the collider reports as hit: its rigid body's object, or its own.
    GameObject& attachedObject() const;
    b2Fixture* fixture() const { return fixture_; }
    std::uint64_t serial() const { return serial_; }

    virtual void makeShape(b2Shape*& out, b2PolygonShape& poly, b2CircleShape& circle, Vec2 centre,
                           Vec2 scale) const = 0;

  protected:
    void fieldsBase(Fields& f) const;

  private:
    friend class Physics;
    bool owner_live() const;
    void remake();
    ColliderDef def_;
    bool enabled_ = true;
    b2Fixture* fixture_ = nullptr;
    b2Body* attachedBody_ = nullptr;
    Physics* physics_ = nullptr;
    RigidBody* parkedWith_ = nullptr;  // its body is parked: the fixture waits on a static body
    std::uint64_t serial_ = 0;
};

template <typename T>
class ColliderOf : public Collider {
  public:
    explicit ColliderOf(ColliderDef def = {}) : Collider(def) { typeKey_ = componentKey<T>(); }
    ColliderOf(const ColliderOf&) = default;
    std::string_view typeName() const override { return T::kTypeName; }
    std::unique_ptr<Component> cloneComponent() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

class BoxCollider : public ColliderOf<BoxCollider> {
  public:
    static constexpr std::string_view kTypeName = "BoxCollider";
    BoxCollider() = default;
    explicit BoxCollider(Vec2 sz, ColliderDef def = {}) : ColliderOf(def), size(sz) {}
    BoxCollider(Vec2 sz, bool trigger) : BoxCollider(sz, ColliderDef{.isTrigger = trigger}) {}
    Vec2 size{1, 1};
    void makeShape(b2Shape*& out, b2PolygonShape& poly, b2CircleShape& circle, Vec2 centre,
                   Vec2 scale) const override;
    void fields(Fields& f) const override;
};

class CircleCollider : public ColliderOf<CircleCollider> {
  public:
    static constexpr std::string_view kTypeName = "CircleCollider";
    CircleCollider() = default;
    explicit CircleCollider(float r, ColliderDef def = {}) : ColliderOf(def), radius(r) {}
    CircleCollider(float r, bool trigger) : CircleCollider(r, ColliderDef{.isTrigger = trigger}) {}
    float radius = 0.5f;
    void makeShape(b2Shape*& out, b2PolygonShape& poly, b2CircleShape& circle, Vec2 centre,
                   Vec2 scale) const override;
    void fields(Fields& f) const override;
};

struct QueryHit {
    Collider* collider;
    GameObject* object;  // the collider's attached object
};

enum class ContactKind { CollisionEnter, CollisionExit, TriggerStay, TriggerExit };

// How a scene's physics world is set up: the game hands its own over with each scene it
// registers (Engine::registerScene).
struct PhysicsSettings {
    // Side of the square regions of the world whose colliders without a rigid body share one
    // static body: taking one out walks only its region's fixtures and contacts.
    float staticRegion = 16.0f;
    // Box2D's time-of-impact pass: keeps fast bodies from passing through thin ones in one step,
    // and walks every contact of the world at each step.
    bool continuous = true;
};

class Physics {
  public:
    static constexpr float kStep = 0.02f;
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit Physics(PhysicsSettings settings = {});
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;
    ~Physics();

    b2World& world() { return *world_; }
    const PhysicsSettings& settings() const { return settings_; }
    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // Object lifecycle.
    void addObject(GameObject& root);  // subtree became live: bodies first, then colliders
    void addObjects(const std::vector<GameObject*>& objs);  // each object alone
    void removeObject(GameObject& root);  // subtree left the world or went inactive
    void removeBody(RigidBody& rb);       // a body component leaves its object
    void componentAdded(Component& c);    // to a live object
    void syncTransforms();                // moved objects re-create fixtures / move bodies

    // One fixed step; works out which contacts began, go on and ended, for dispatch.
    void step();
    // Delivers them: once per receiving object, other object and kind (solid or trigger),
    // however many collider pairs of the two touch.
    void dispatchContacts();

    // Queries: active, enabled colliders including triggers; results in creation order.
    QueryHit overlapPoint(Vec2 p);
    std::vector<QueryHit> overlapPointAll(Vec2 p);
    QueryHit overlapCircle(Vec2 c, float r);
    std::vector<QueryHit> overlapCircleAll(Vec2 c, float r);
    QueryHit overlapArea(Vec2 a, Vec2 b);
    std::vector<QueryHit> overlapAreaAll(Vec2 a, Vec2 b);

    // Rigid bodies in the world, parked ones too (the shared static bodies not counted).
    std::size_t bodyCount() const;
    std::size_t parkedCount() const { return parked_.size(); }
    std::size_t fixtureCount() const;
    // One of the static bodies that hold the colliders of objects without a rigid body.
    bool sharedStatic(const b2Body* b) const;
    // The shared static body that holds (or would hold) a collider centred at p.
    b2Body* staticBodyAt(Vec2 p);
    void markDirty(GameObject& obj);
    // Forgets removed objects waiting to be re-placed, before a scene that frees them does.
    void forgetRemoved();
    // A component that listens was added to a live object: contacts already touching reach it
    // from the next step on.
    void listenerAdded(GameObject& obj);

  private:
    friend class Collider;
    friend class RigidBody;
    class Listener;
    class Filter;
    // Objects by id (never reused in a scene), not by address: a contact outlives the step that
    // saw it, and its objects may be removed meanwhile.
    struct ContactKey {
        std::uint64_t receiver;
        std::uint64_t other;
        bool trigger;
        bool operator==(const ContactKey&) const = default;
    };
    struct ContactKeyHash {
        std::size_t operator()(const ContactKey& k) const noexcept;
    };
    struct Touch {
        std::uint64_t seenAt;  // the step it was last seen at
        ObjectRef receiver, other;
    };
    // A contact going on names the pair's entry in touching_ (which stays until the dispatch
    // after the step is over); an ended one carries the references its entry held.
    struct ContactEvent {
        ContactKind kind;
        ContactKey key;
        const Touch* touch;
        ObjectRef receiver, other;
        bool fresh;  // the first step of this contact
        const ObjectRef& receiverRef() const { return touch ? touch->receiver : receiver; }
        const ObjectRef& otherRef() const { return touch ? touch->other : other; }
    };
    void createBody(RigidBody& rb);
    void createFixture(Collider& c);
    void destroyFixture(Collider& c);
    // The shape the collider's fixture on body should have now, in body coordinates.
    b2Shape* shapeFor(const Collider& c, b2Body& body, b2PolygonShape& poly,
                      b2CircleShape& circle) const;
    // The fixture a collider's definition makes with that shape (the collider as its user data).
    static b2FixtureDef fixtureDefOf(const Collider& c, const b2Shape* shape);
    // Its object moved, resized or changed body since the fixture was made.
    bool fixtureStale(const Collider& c);
    void wakeAround(b2Fixture& fixture);
    // Parking (RigidBody::parksAtRest).
    RigidBody* ownerBody(GameObject& obj) const;  // in the world, parked or not
    void addToSolver(RigidBody& rb);
    void removeFromSolver(RigidBody& rb);
    void removeFromParked(RigidBody& rb);
    bool mayPark(const RigidBody& rb) const;
    void park(RigidBody& rb);
    void unpark(RigidBody& rb);
    void unparkQueued();
    void queueWake(RigidBody& rb);
    bool pairFound(b2Fixture* a, b2Fixture* b);  // false: Box2D makes no contact of the pair
    // Queues the parked bodies whose colliders overlap a static fixture.
    void unparkNear(const b2Fixture& fixture);
    void comeNear(const b2Body& kinematic);
    std::vector<QueryHit> queryShape(const b2Shape& shape, const b2AABB& box);
    void collectContacts();
    bool listened(b2Contact* c) const;
    void watch(b2Contact* c);
    void unwatch(b2Contact* c);
    Vec2 colliderCentre(const Collider& c) const;
    void noteTouch(GameObject& receiver, GameObject& other, bool trigger,
                   std::vector<ContactEvent>& begun);
    void deliver(ContactKind kind, GameObject& receiver, GameObject& other);

    PhysicsSettings settings_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    // Static colliders live on one body per region of the world: removing one walks only its
    // region's fixtures and contacts, not the whole terrain's.
    std::unordered_map<std::int64_t, b2Body*> statics_;
    // Touching contacts that an object listens to, from Box2D's begin and end calls: a step
    // looks at these, not at every contact of the world.
    std::vector<b2Contact*> watched_;
    std::unordered_map<b2Contact*, std::size_t> watchedAt_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t steps_ = 0;
    bool stepped_ = false;  // a step has run: a body may sleep or be parked
    // Object pairs touching after the last step.
    std::unordered_map<ContactKey, Touch, ContactKeyHash> touching_;
    std::vector<ContactEvent> events_;
    // Lists a step or a dispatch fills and empties, kept for their capacity.
    std::vector<ContactEvent> begunScratch_, endedScratch_, dispatching_;
    std::vector<Component*> listenerScratch_;
    std::vector<GameObject*> syncing_, subtreeScratch_;
    std::vector<GameObject*> dirty_;
    std::vector<RigidBody*> bodies_;  // in the solver
    std::vector<RigidBody*> parked_;
    std::vector<RigidBody*> wakeQueue_, parkScratch_;
};

}  // namespace engine
