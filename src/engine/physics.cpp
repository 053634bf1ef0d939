/*
 * Ties game objects to a Box2D world: rigid bodies become solver bodies, colliders become
 * fixtures, and a collider with no body above it goes on a static body shared by its region of the
 * map. A body that comes to rest can be parked, meaning its solver body is destroyed and its
 * fixtures are re-made on those region bodies until something calls it back. Each step() first
 * carries over transforms changed by code, then applies forces, runs the solver, writes places
 * back to the objects, collects contacts, and last of all unparks and parks bodies. Contacts are
 * queued as events, and handlers run only when dispatchContacts() is called.
 */
#include "engine/physics.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Smallest half extent or radius a shape may get. An object scaled to zero would otherwise hand
// Box2D a polygon without area.
constexpr float kMinExtent = 0.001f;
// Objects keep degrees and Box2D radians: angles are divided by this on the way in and multiplied
// on the way out. 90 degrees go in as about 1.571.
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// The cast rests on role() alone, so a component that reports Role::Body has to be a RigidBody.
// asCollider below relies on the same rule.
RigidBody* asBody(Component* c) {
    return c->role() == Component::Role::Body ? static_cast<RigidBody*>(c) : nullptr;
}
Collider* asCollider(Component* c) {
    return c->role() == Component::Role::Collider ? static_cast<Collider*>(c) : nullptr;
}

// Reads back the pointer that fixtureDefOf() stored. Null for a fixture made without a collider,
// so callers test it.
Collider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}
// Reads back the pointer that createBody() stored. The shared region bodies carry none, so null
// here means the body belongs to no RigidBody.
RigidBody* rigidBodyOf(b2Body* b) {
    return reinterpret_cast<RigidBody*>(b->GetUserData().pointer);
}
}  // namespace

// ---- RigidBody ----

RigidBody::RigidBody(const RigidBody& o)
    : Behaviour<RigidBody>(o),
      bodyType(o.bodyType),
      gravityScale(o.gravityScale),
      linearDrag(o.linearDrag),
      angularDrag(o.angularDrag),
      fixedRotation(o.fixedRotation),
      mass(o.mass),
      parksAtRest(o.parksAtRest),
      pendingVelocity_(o.velocity()) {}

// A parked body has no b2Body but is still listed in the world, so both states need removing.
// ~Physics clears physics_, which lets the bodies it knew outlive it.
RigidBody::~RigidBody() {
    if ((body_ || parked_) && physics_) physics_->removeBody(*this);
}

void RigidBody::unpark() {
    if (parked_ && physics_) physics_->unpark(*this);
}

// Without a solver body this is the velocity createBody() will start with, so a value set before
// the object enters the world, or kept when it leaves, is not lost.
Vec2 RigidBody::velocity() const {
    if (!body_) return pendingVelocity_;
    auto v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

// The pending value is stored before unparking because unpark() goes through createBody(), which
// reads it. A zero velocity leaves a parked body parked, since it is already still.
void RigidBody::setVelocity(Vec2 v) {
    pendingVelocity_ = v;
    if (v.x != 0 || v.y != 0) unpark();
    if (body_) {
        body_->SetLinearVelocity({v.x, v.y});
        if (v.x != 0 || v.y != 0) body_->SetAwake(true);
    }
}

// Forces add up until the next step(), which applies the sum once and clears it. A parked body has
// to come back first, because step() applies forces only to the bodies in the solver.
void RigidBody::addForce(Vec2 f) {
    if (f.x != 0 || f.y != 0) unpark();
    force_.x += f.x;
    force_.y += f.y;
}

float RigidBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() : 0.0f;
}
void RigidBody::setAngularVelocity(float w) {
    if (w != 0) unpark();
    if (body_) body_->SetAngularVelocity(w);
}

// The field is written first so that a body re-made by unpark() already has the new scale. Box2D
// does not wake a body for this change, and a sleeping one would go on hanging where it is, hence
// the explicit wake.
void RigidBody::setGravityScale(float g) {
    gravityScale = g;
    unpark();
    if (body_) {
        body_->SetGravityScale(g);
        body_->SetAwake(true);
    }
}

// As with the gravity scale, the field goes first: createBody() picks the type from it when
// unpark() makes the body anew.
void RigidBody::setBodyType(BodyType t) {
    bodyType = t;
    unpark();
    if (body_)
        body_->SetType(t == BodyType::Dynamic     ? b2_dynamicBody
                       : t == BodyType::Kinematic ? b2_kinematicBody
                                                  : b2_staticBody);
}

void RigidBody::fields(Fields& f) const {
    f("velocity", velocity());
    f("gravityScale", gravityScale);
}

// ---- Colliders ----

Collider::Collider(const Collider& o) : Component(o), def_(o.def_), enabled_(o.enabled_) {}

Collider::~Collider() {
    if (fixture_ && physics_) physics_->destroyFixture(*this);
}

// Before the collider has met a world, or while its object is not live, only the flag changes;
// createFixture() looks at it later.
void Collider::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!physics_ || !owner_live()) return;
    if (on)
        physics_->createFixture(*this);
    else
        physics_->destroyFixture(*this);
}

void Collider::setTrigger(bool trigger) {
    if (def_.isTrigger == trigger) return;
    def_.isTrigger = trigger;
    remake();
}

void Collider::setOffset(Vec2 offset) {
    if (def_.offset.x == offset.x && def_.offset.y == offset.y) return;
    def_.offset = offset;
    remake();
}

// Box2D cannot move a fixture's shape within its body, so a changed offset means a new fixture.
// With no fixture at present nothing is done, as def_ is read when one is made. For a collider of
// a parked body, createFixture() also brings the body back.
void Collider::remake() {
    if (!fixture_ || !physics_) return;
    physics_->destroyFixture(*this);
    physics_->createFixture(*this);
}

bool Collider::owner_live() const {
    return gameObject().live();
}

// The object whose body carries this collider, or its own object if there is none. The parked case
// is asked first: such a fixture hangs on a region body, which would lead to no RigidBody.
GameObject& Collider::attachedObject() const {
    if (parkedWith_) return parkedWith_->gameObject();
    if (attachedBody_ && physics_)
        if (auto* rb = rigidBodyOf(attachedBody_)) return rb->gameObject();
    return gameObject();
}

void Collider::fieldsBase(Fields& f) const {
    f("trigger", def_.isTrigger);
    f("enabled", enabled_);
}

void BoxCollider::makeShape(b2Shape*& out, b2PolygonShape& poly, b2CircleShape&, Vec2 centre,
                            Vec2 scale) const {
    // Box2D takes half extents, and a mirrored object has a negative scale, so the sign is
    // dropped. Size 2 by 1 at scale (-1, 0.5) gives hx = 1 and hy = 0.25.
    float hx = std::max(kMinExtent, std::abs(size.x * scale.x) * 0.5f);
    float hy = std::max(kMinExtent, std::abs(size.y * scale.y) * 0.5f);
    poly.SetAsBox(hx, hy, {centre.x, centre.y}, 0.0f);
    out = &poly;
}

void BoxCollider::fields(Fields& f) const {
    fieldsBase(f);
    f("size", size);
}

void CircleCollider::makeShape(b2Shape*& out, b2PolygonShape&, b2CircleShape& circle, Vec2 centre,
                               Vec2 scale) const {
    circle.m_p = {centre.x, centre.y};
    // A Box2D circle cannot become an ellipse, so the larger scale counts: radius 0.5 at scale (2,
    // -3) becomes 1.5.
    circle.m_radius = std::max(kMinExtent, radius * std::max(std::abs(scale.x), std::abs(scale.y)));
    out = &circle;
}

void CircleCollider::fields(Fields& f) const {
    fieldsBase(f);
    f("radius", radius);
}

// ---- Physics ----

class Physics::Listener : public b2ContactListener {
  public:
    explicit Listener(Physics& p) : physics_(p) {}
    void BeginContact(b2Contact* c) override {
        // Runs inside the world's step, so the contact is only noted here; collectContacts() turns
        // it into events afterwards.
        if (physics_.listened(c)) physics_.watch(c);
    }
    // Box2D also calls this when a touching contact dies with its fixture. That keeps watched_
    // free of pointers to freed contacts.
    void EndContact(b2Contact* c) override { physics_.unwatch(c); }

  private:
    Physics& physics_;
};

// Box2D's own filtering, and the pairs of a parked body's collider: a solid one meeting a moving
// body calls the body back into the solver (it meets the body from the next step on).
class Physics::Filter : public b2ContactFilter {
  public:
    explicit Filter(Physics& p) : physics_(p) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // The order matters: pairFound() can call a parked body back, so it is asked only about
        // pairs whose category and mask bits let them collide at all.
        return b2ContactFilter::ShouldCollide(a, b) && physics_.pairFound(a, b);
    }

  private:
    Physics& physics_;
};

Physics::Physics(PhysicsSettings settings)
    : settings_(settings),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>(*this)) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    world_->SetContinuousPhysics(settings_.continuous);
}

Physics::~Physics() {
    world_->SetContactListener(nullptr);
    world_->SetContactFilter(nullptr);
    // Components still holding fixtures forget them; the world frees everything at once.
    for (RigidBody* rb : parked_) {
        // A parked body has no b2Body, so the walk over the world's bodies below would not reach
        // it.
        rb->parked_ = false;
        rb->parkedColliders_.clear();
        rb->physics_ = nullptr;
    }
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (auto* c = colliderOf(f)) {
                // With physics_ null, this collider's destructor and setters no longer turn to the
                // world that is going away.
                c->fixture_ = nullptr;
                c->physics_ = nullptr;
                c->parkedWith_ = nullptr;
            }
        if (auto* rb = rigidBodyOf(b)) {
            rb->body_ = nullptr;
            rb->physics_ = nullptr;
        }
    }
}

// Finds the static body for the region p lies in and makes it on first use. It sits at the origin,
// unturned, so its local coordinates are world coordinates, and it has no user data, which is how
// sharedStatic() knows it. Spreading fixtures over regions keeps short the list Box2D walks to
// destroy one.
b2Body* Physics::staticBodyAt(Vec2 p) {
    // Rounding down rather than towards zero gives negative places cells of their own: with
    // regions 10 wide, x = 3 falls in cell 0 and x = -3 in cell -1.
    auto ix = static_cast<std::int64_t>(std::floor(p.x / settings_.staticRegion));
    auto iy = static_cast<std::int64_t>(std::floor(p.y / settings_.staticRegion));
    // Column in the upper 32 bits, row in the lower. The mask keeps the sign bits of a negative
    // row out of the column: cell (1, -1) gives 0x1FFFFFFFF.
    std::int64_t key = (ix << 32) ^ (iy & 0xFFFFFFFF);
    auto [it, added] = statics_.try_emplace(key, nullptr);
    if (added) {
        b2BodyDef def;
        def.type = b2_staticBody;
        it->second = world_->CreateBody(&def);
    }
    return it->second;
}

// True only for the region bodies. A static RigidBody of the game has its user data set and does
// not count.
bool Physics::sharedStatic(const b2Body* b) const {
    return b && b->GetType() == b2_staticBody && const_cast<b2Body*>(b)->GetUserData().pointer == 0;
}

// The offset scales with the object but does not turn with it, as in shapeFor() for a collider
// away from its body's own object. At x = 5 with offset 0.5 and scale 2 the centre is at 6.
Vec2 Physics::colliderCentre(const Collider& c) const {
    const GameObject& obj = c.gameObject();
    Vec3 p = obj.position();
    Vec2 s = obj.lossyScale();
    return {p.x + c.def_.offset.x * s.x, p.y + c.def_.offset.y * s.y};
}

Vec2 Physics::gravity() const {
    auto g = world_->GetGravity();
    return {g.x, g.y};
}
void Physics::setGravity(Vec2 g) {
    world_->SetGravity({g.x, g.y});
}

// The nearest body on the object itself or above it, whether in the solver or parked. A RigidBody
// that is neither is passed over and the search goes on upwards; null means the collider belongs
// on a region body.
RigidBody* Physics::ownerBody(GameObject& obj) const {
    for (GameObject* o = &obj; o; o = o->parent())
        for (auto& c : o->components())
            if (auto* rb = asBody(c.get()); rb && (rb->body_ || rb->parked_)) return rb;
    return nullptr;
}

void Physics::addToSolver(RigidBody& rb) {
    rb.index_ = bodies_.size();
    bodies_.push_back(&rb);
}

// Takes rb out in constant time by moving the last body into its place, so the order of bodies_
// changes. rb must be in the list. Since entries move, nothing may call this while bodies_ is
// being walked.
void Physics::removeFromSolver(RigidBody& rb) {
    RigidBody* last = bodies_.back();
    bodies_[rb.index_] = last;
    last->index_ = rb.index_;
    bodies_.pop_back();
}

// The same removal for parked_. One index_ serves both lists, and parked_ on the body tells which
// of them it refers to.
void Physics::removeFromParked(RigidBody& rb) {
    RigidBody* last = parked_.back();
    parked_[rb.index_] = last;
    last->index_ = rb.index_;
    parked_.pop_back();
    rb.parked_ = false;
}

// Makes the solver body from the component's settings and its object's place; a second call, or
// one for a parked body, does nothing. The body has no fixtures yet, those follow through
// createFixture().
void Physics::createBody(RigidBody& rb) {
    if (rb.body_ || rb.parked_) return;
    GameObject& obj = rb.gameObject();
    Vec3 p = obj.position();
    b2BodyDef def;
    def.type = rb.bodyType == BodyType::Dynamic     ? b2_dynamicBody
               : rb.bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                    : b2_staticBody;
    def.position = {p.x, p.y};
    def.angle = obj.rotation() / kRadToDeg;
    def.gravityScale = rb.gravityScale;
    def.linearDamping = rb.linearDrag;
    def.angularDamping = rb.angularDrag;
    def.fixedRotation = rb.fixedRotation;
    def.linearVelocity = {rb.pendingVelocity_.x, rb.pendingVelocity_.y};
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = world_->CreateBody(&def);
    rb.physics_ = this;
    rb.stillFor_ = 0.0f;
    addToSolver(rb);
}

void Physics::removeBody(RigidBody& rb) {
    // The queue holds plain pointers, and the body may be on its way to destruction, so it has to
    // leave the queue first.
    if (rb.wakeQueued_) {
        std::erase(wakeQueue_, &rb);
        rb.wakeQueued_ = false;
    }
    if (rb.parked_) {
        // A copy, because destroyFixture() erases each collider from parkedColliders_ while this
        // loop runs.
        std::vector<Collider*> waiting = rb.parkedColliders_;
        for (Collider* c : waiting) destroyFixture(*c);
        removeFromParked(rb);
        rb.pendingVelocity_ = {};
        return;
    }
    if (!rb.body_) return;
    // Kept so that the body goes on at this speed if it is added to a world again.
    rb.pendingVelocity_ = rb.velocity();
    for (b2Fixture* f = rb.body_->GetFixtureList(); f;) {
        // Read before the fixture is destroyed, since its list link goes with it.
        b2Fixture* next = f->GetNext();
        if (auto* c = colliderOf(f)) destroyFixture(*c);
        f = next;
    }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    removeFromSolver(rb);
}

// The definition only points at shape. CreateFixture() copies it, so the shape may be a local of
// the caller but must still exist at that call.
b2FixtureDef Physics::fixtureDefOf(const Collider& c, const b2Shape* shape) {
    b2FixtureDef def;
    def.shape = shape;
    def.density = c.def_.density;
    def.friction = c.def_.friction;
    def.restitution = c.def_.bounciness;
    def.isSensor = c.def_.isTrigger;
    def.filter.categoryBits = c.def_.categoryBits;
    def.filter.maskBits = c.def_.maskBits;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    return def;
}

// Works out the collider's shape in the coordinates of body. The result points into poly or
// circle, whichever fits, so both must outlive it.
b2Shape* Physics::shapeFor(const Collider& c, b2Body& body, b2PolygonShape& poly,
                           b2CircleShape& circle) const {
    GameObject& obj = c.gameObject();
    Vec2 s = obj.lossyScale();
    Vec2 offset{c.def_.offset.x * s.x, c.def_.offset.y * s.y};
    b2Vec2 local{offset.x, offset.y};
    // A collider on the body's own object turns with it; others keep their place in the world.
    if (const RigidBody* rb = rigidBodyOf(&body); !rb || &rb->gameObject() != &obj) {
        Vec3 p = obj.position();
        // The world place is turned into the body's frame: for an unturned body at (10, 0), a
        // child at (12, 1) without offset gets (2, 1). On a region body this changes nothing.
        local = body.GetLocalPoint({p.x + offset.x, p.y + offset.y});
    }
    b2Shape* shape = nullptr;
    c.makeShape(shape, poly, circle, {local.x, local.y}, s);
    return shape;
}

void Physics::createFixture(Collider& c) {
    // Recorded even if no fixture follows, so that a collider added while disabled finds its world
    // when setEnabled(true) comes.
    c.physics_ = this;
    if (c.fixture_ || !c.enabled_) return;
    GameObject& obj = c.gameObject();
    if (!obj.live()) return;
    RigidBody* rb = ownerBody(obj);
    // A collider joining a parked body brings the body back (and may get its fixture there).
    if (rb && rb->parked_) unpark(*rb);
    if (c.fixture_) return;
    b2Body* body = rb ? rb->body_ : staticBodyAt(colliderCentre(c));
    b2PolygonShape poly;
    b2CircleShape circle;
    const b2FixtureDef def = fixtureDefOf(c, shapeFor(c, *body, poly, circle));
    c.fixture_ = body->CreateFixture(&def);
    c.attachedBody_ = body;
    // Given once and kept when the fixture is re-made, so the query results, which are sorted by
    // it, do not change order when a collider moves.
    if (c.serial_ == 0) c.serial_ = nextSerial_++;
    // Box2D derives mass from the densities again as fixtures are added, so the chosen mass is put
    // back after each one. Rotational inertia is scaled by the same factor: a computed mass of 2
    // with inertia 3 and a wanted mass of 5 give inertia 7.5.
    if (rb && rb->mass > 0) {
        b2MassData md;
        body->GetMassData(&md);
        if (md.mass > 0) md.I *= rb->mass / md.mass;
        md.mass = rb->mass;
        body->SetMassData(&md);
    }
    wakeAround(*c.fixture_);
}

// Box2D only updates contacts of awake bodies: a fixture appearing over a sleeping body would
// never be noticed (no trigger stay, no push-out).
// A parked body near it comes back into the solver.
void Physics::wakeAround(b2Fixture& fixture) {
    // A fixture on a moving body needs no search, for an awake body has its contacts updated by
    // itself.
    b2Body* body = fixture.GetBody();
    if (body->GetType() != b2_staticBody) {
        body->SetAwake(true);
        return;
    }
    if (bodies_.empty() && parked_.empty()) return;
    // Bodies are made awake, and only a step puts one to sleep or parks it: until the first
    // step there is nothing to wake (a scene building its thousands of blocks asks nothing).
    if (!stepped_ && parked_.empty()) return;
    struct Waker : b2QueryCallback {
        Physics* physics;
        bool ReportFixture(b2Fixture* f) override {
            b2Body* b = f->GetBody();
            if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
            // A parked collider hangs on a static body, so the test above passes it by. Its owner
            // is only queued, because unparking destroys fixtures and the query is still walking
            // the tree that holds them.
            if (Collider* c = colliderOf(f); c && c->parkedWith_)
                physics->queueWake(*c->parkedWith_);
            return true;
        }
    } waker;
    waker.physics = this;
    world_->QueryAABB(&waker, fixture.GetAABB(0));
    unparkQueued();
}

// Puts off unparking to a point where bodies may be made and destroyed, which Box2D forbids during
// a step and which would upset a running query. The flag keeps a body from being queued twice.
void Physics::queueWake(RigidBody& rb) {
    if (rb.wakeQueued_) return;
    rb.wakeQueued_ = true;
    wakeQueue_.push_back(&rb);
}

// Queues the parked bodies that really touch the fixture, not just those whose boxes meet. The
// overlap test includes the thin skin Box2D gives polygons, so a body resting with a slight gap
// still counts. The caller has to run unparkQueued() afterwards.
void Physics::unparkNear(const b2Fixture& fixture) {
    struct Finder : b2QueryCallback {
        Physics* physics;
        const b2Fixture* near;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = colliderOf(f);
            if (!c || !c->parkedWith_) return true;
            if (b2TestOverlap(f->GetShape(), 0, near->GetShape(), 0, f->GetBody()->GetTransform(),
                              near->GetBody()->GetTransform()))
                physics->queueWake(*c->parkedWith_);
            return true;
        }
    } finder;
    finder.physics = this;
    finder.near = &fixture;
    world_->QueryAABB(&finder, fixture.GetAABB(0));
}

// Box2D makes no pair of a kinematic and a static body: a kinematic body moving up to a parked
// one calls it back through the broad phase here.
void Physics::comeNear(const b2Body& mover) {
    struct Finder : b2QueryCallback {
        Physics* physics;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = colliderOf(f);
            if (c && c->parkedWith_ && !f->IsSensor()) physics->queueWake(*c->parkedWith_);
            return true;
        }
    } finder;
    finder.physics = this;
    for (const b2Fixture* f = mover.GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2AABB box = f->GetAABB(0);
        // The box is widened so that a parked body is called while the mover is still a little way
        // off.
        box.lowerBound -= b2Vec2(b2_aabbExtension, b2_aabbExtension);
        box.upperBound += b2Vec2(b2_aabbExtension, b2_aabbExtension);
        world_->QueryAABB(&finder, box);
    }
}

void Physics::unparkQueued() {
    while (!wakeQueue_.empty()) {
        // Taken off the queue and unflagged before unparking, because unpark() makes fixtures and
        // that may queue further bodies. The loop looks at the queue afresh each round and so
        // picks them up.
        RigidBody* rb = wakeQueue_.back();
        wakeQueue_.pop_back();
        rb->wakeQueued_ = false;
        // The body may have been unparked by other means since it was queued, or its object may
        // have left the world.
        if (rb->parked_ && rb->gameObject().live()) unpark(*rb);
    }
}

// Called from the contact filter for each pair it would let collide; true lets Box2D make the
// contact. For a solid pair with a parked collider the answer is false: that fixture is about to
// be replaced, and the body's new fixtures will be paired afresh.
bool Physics::pairFound(b2Fixture* a, b2Fixture* b) {
    if (parked_.empty()) return true;
    Collider* ca = colliderOf(a);
    Collider* cb = colliderOf(b);
    RigidBody* pa = ca ? ca->parkedWith_ : nullptr;
    RigidBody* pb = cb ? cb->parkedWith_ : nullptr;
    if (!pa && !pb) return true;
    // An overlap wakes no one (as Box2D's sensors wake no body): the contact is made with the
    // parked collider and reported as any other.
    if (a->IsSensor() || b->IsSensor()) return true;
    // Box2D pairs a static fixture only with a dynamic body's: the body is the one moving.
    if (pa) queueWake(*pa);
    if (pb) queueWake(*pb);
    return false;
}

// Parked where it rests: nothing moves it but a moving body, a change of the static world
// around it or code, and until then it costs the solver nothing.
bool Physics::mayPark(const RigidBody& rb) const {
    const b2Body* b = rb.body_;
    // Only a dynamic body that is allowed to sleep may be parked. Joints rule it out because
    // destroying a b2Body destroys its joints too.
    if (b->GetType() != b2_dynamicBody || !b->IsSleepingAllowed() || !world_->GetAllowSleeping() ||
        b->GetJointList())
        return false;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        auto type = f->GetShape()->GetType();
        // park() can copy only polygons and circles, and unpark() re-makes fixtures from their
        // colliders, so each fixture must have one.
        if (!colliderOf(const_cast<b2Fixture*>(f)) ||
            (type != b2Shape::e_polygon && type != b2Shape::e_circle))
            return false;
    }
    // Box2D lists a contact here as soon as the two bounding boxes meet, so a close neighbour
    // counts even if it does not touch.
    for (const b2ContactEdge* e = b->GetContactList(); e; e = e->next) {
        // Another body near it (even asleep) would call it back at once; a static body of the
        // game's may be moved by code.
        if (e->other->GetType() != b2_staticBody || rigidBodyOf(e->other)) return false;
        // A contact someone hears must go on being heard.
        if (watchedAt_.contains(e->contact)) return false;
    }
    return true;
}

// Swaps the solver body for fixtures on the region bodies that lie exactly where the solver left
// them. mayPark() must have agreed first, and no walk over bodies_ may be under way.
void Physics::park(RigidBody& rb) {
    b2Body* b = rb.body_;
    // unpark() returns the body to exactly this place.
    rb.parkedAt_ = b->GetPosition();
    rb.parkedAngle_ = b->GetAngle();
    const b2Transform xf = b->GetTransform();
    struct Waiting {
        Collider* collider;
        b2PolygonShape poly;
        b2CircleShape circle;
        bool round;
    };
    // The fixtures as they are in the world, in the order they were made (Box2D lists them
    // newest first).
    std::vector<Waiting> waiting;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        Waiting w{colliderOf(f), {}, {}, f->GetShape()->GetType() == b2Shape::e_circle};
        if (w.round) {
            w.circle = *static_cast<const b2CircleShape*>(f->GetShape());
            // Region bodies sit at the origin, so the shapes are moved into world coordinates: a
            // circle centred at (1, 0) on a body at (3, 2) turned by 90 degrees ends up at (3, 3).
            w.circle.m_p = b2Mul(xf, w.circle.m_p);
        } else {
            w.poly = *static_cast<const b2PolygonShape*>(f->GetShape());
            for (int i = 0; i < w.poly.m_count; ++i) {
                w.poly.m_vertices[i] = b2Mul(xf, w.poly.m_vertices[i]);
                // Normals are directions, so they are turned but not shifted.
                w.poly.m_normals[i] = b2Mul(xf.q, w.poly.m_normals[i]);
            }
            w.poly.m_centroid = b2Mul(xf, w.poly.m_centroid);
        }
        waiting.push_back(w);
    }
    std::reverse(waiting.begin(), waiting.end());
    // Done one by one, ahead of DestroyBody(), so that each collider forgets its old fixture and
    // is free to take a new one.
    for (Waiting& w : waiting) destroyFixture(*w.collider);
    world_->DestroyBody(b);
    rb.body_ = nullptr;
    removeFromSolver(rb);
    rb.parked_ = true;
    rb.stillFor_ = 0.0f;
    rb.pendingVelocity_ = {};
    rb.force_ = {};
    // From here on index_ is the place in parked_, which is why removeFromSolver() had to come
    // before.
    rb.index_ = parked_.size();
    parked_.push_back(&rb);
    for (Waiting& w : waiting) {
        Collider& c = *w.collider;
        // The centre only chooses the region; the shape itself comes from the copies above.
        b2Body* region = staticBodyAt(colliderCentre(c));
        const b2FixtureDef def = fixtureDefOf(
            c, w.round ? static_cast<const b2Shape*>(&w.circle) : &w.poly);
        // Made directly, since createFixture() would find the owner parked and bring it straight
        // back.
        c.fixture_ = region->CreateFixture(&def);
        c.attachedBody_ = region;
        c.parkedWith_ = &rb;
        rb.parkedColliders_.push_back(&c);
    }
}

// The order is fixed. The static fixtures go first, then the parked_ flag, because createBody()
// refuses a parked body. The old transform is set before the fixtures are made, because shapeFor()
// measures child colliders against where the body is.
void Physics::unpark(RigidBody& rb) {
    if (!rb.parked_) return;
    std::vector<Collider*> waiting = rb.parkedColliders_;
    for (Collider* c : waiting) destroyFixture(*c);
    removeFromParked(rb);
    createBody(rb);
    rb.body_->SetTransform(rb.parkedAt_, rb.parkedAngle_);
    for (Collider* c : waiting) createFixture(*c);
}

// Tells whether the collider's fixture no longer matches its object. It needs an existing fixture
// and an owner that is not parked. Shapes are compared in the body's own coordinates, so a child
// that merely rides along stays as it is.
bool Physics::fixtureStale(const Collider& c) {
    RigidBody* rb = ownerBody(c.gameObject());
    b2Body* body = rb ? rb->body_ : staticBodyAt(colliderCentre(c));
    // The object has crossed into another region, or a different body now owns it.
    if (body != c.attachedBody_) return true;
    b2PolygonShape poly;
    b2CircleShape circle;
    const b2Shape* want = shapeFor(c, *body, poly, circle);
    const b2Shape* have = c.fixture_->GetShape();
    if (want->GetType() != have->GetType()) return true;
    // Tolerant: a child riding on a moving body is re-measured from float positions every step.
    constexpr float kTolerance = 1e-4f;
    auto differ = [&](b2Vec2 a, b2Vec2 b) {
        // Per coordinate: a shift of 0.00005 leaves the fixture alone, one of 0.001 has it
        // re-made.
        return std::abs(a.x - b.x) > kTolerance || std::abs(a.y - b.y) > kTolerance;
    };
    if (want->GetType() == b2Shape::e_circle) {
        const auto& a = static_cast<const b2CircleShape&>(*want);
        const auto& b = static_cast<const b2CircleShape&>(*have);
        return differ(a.m_p, b.m_p) || std::abs(a.m_radius - b.m_radius) > kTolerance;
    }
    const auto& a = static_cast<const b2PolygonShape&>(*want);
    const auto& b = static_cast<const b2PolygonShape&>(*have);
    if (a.m_count != b.m_count) return true;
    for (int i = 0; i < a.m_count; ++i)
        if (differ(a.m_vertices[i], b.m_vertices[i])) return true;
    return false;
}

void Physics::destroyFixture(Collider& c) {
    if (!c.fixture_) return;
    // Set when this removal found parked bodies to call back. They are looked for while the
    // fixture still has its shape, but unparked only once it is gone.
    bool reachesParked = false;
    if (RigidBody* rb = c.parkedWith_) {
        std::erase(rb->parkedColliders_, &c);
        c.parkedWith_ = nullptr;
    } else if (!parked_.empty() && sharedStatic(c.attachedBody_)) {
        // A parked body resting on it falls when it goes (as Box2D wakes the bodies touching a
        // fixture it destroys).
        unparkNear(*c.fixture_);
        reachesParked = !wakeQueue_.empty();
    }
    c.attachedBody_->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
    c.attachedBody_ = nullptr;
    if (reachesParked) unparkQueued();
}

void Physics::addObjects(const std::vector<GameObject*>& objs) {
    // All bodies come before any collider. A collider made earlier would find no owner and land on
    // a region body.
    for (GameObject* o : objs)
        for (auto& comp : o->components())
            if (auto* rb = asBody(comp.get())) createBody(*rb);
    for (GameObject* o : objs)
        for (auto& comp : o->components())
            if (auto* c = asCollider(comp.get())) createFixture(*c);
}

void Physics::addObject(GameObject& root) {
    std::vector<GameObject*> objs;
    forEachActiveBelow(root, [&](GameObject& o) { objs.push_back(&o); });
    addObjects(objs);
}

void Physics::removeObject(GameObject& root) {
    std::vector<GameObject*> objs;
    forEachActiveBelow(root, [&](GameObject& o) { objs.push_back(&o); });
    for (GameObject* o : objs)
        for (auto& comp : o->components())
            if (auto* c = asCollider(comp.get())) destroyFixture(*c);
    for (auto it = objs.rbegin(); it != objs.rend(); ++it)
        for (auto& comp : (*it)->components())
            if (auto* rb = asBody(comp.get())) removeBody(*rb);
}

// Brings a component added to an object into the world. Components that are neither body nor
// collider are left alone.
void Physics::componentAdded(Component& comp) {
    if (auto* rb = asBody(&comp)) {
        createBody(*rb);
        // Colliders below now belong to this body.
        forEachActiveBelow(rb->gameObject(), [&](GameObject& o) {
            for (auto& cc : o.components())
                if (auto* c = asCollider(cc.get()); c && c->fixture_) {
                    // Re-making the fixture has createFixture() look for the owner again, which
                    // moves it from its former body to the new one.
                    destroyFixture(*c);
                    createFixture(*c);
                }
        });
    } else if (auto* c = asCollider(&comp)) {
        createFixture(*c);
    }
}

void Physics::markDirty(GameObject& obj) {
    dirty_.push_back(&obj);
}

// Reads each listed object, so it has to run before removed objects are freed; otherwise dirty_
// would hold dangling pointers.
void Physics::forgetRemoved() {
    std::erase_if(dirty_, [](const GameObject* o) { return o->destroyed(); });
}

void Physics::syncTransforms() {
    if (dirty_.empty()) return;
    std::vector<GameObject*>& dirty = syncing_;
    dirty.clear();
    // Swapped out so that objects marked dirty during the walk collect in dirty_ for the next call
    // instead of changing the list being walked.
    dirty.swap(dirty_);
    std::vector<GameObject*>& subtree = subtreeScratch_;
    for (GameObject* obj : dirty) {
        // An object may be listed several times; the first visit clears its flag and the later
        // ones end here.
        if (!obj->transformDirty()) continue;
        obj->clearTransformDirty();
        if (!obj->live()) continue;
        // Children are included because they move with their parent though only the parent was
        // marked.
        subtree.clear();
        forEachActiveBelow(*obj, [&](GameObject& o) { subtree.push_back(&o); });
        // Bodies first, so that colliders are measured against their bodies' new places. A
        // parked body moved by code comes back into the solver.
        for (GameObject* o : subtree)
            for (auto& comp : o->components())
                if (auto* rb = asBody(comp.get()); rb && (rb->body_ || rb->parked_)) {
                    unpark(*rb);
                    Vec3 p = o->position();
                    // unpark() has just put the body back where it was parked, so the object's own
                    // place must be set after it. SetTransform() wakes no one, hence the next
                    // line.
                    rb->body_->SetTransform({p.x, p.y}, o->rotation() / kRadToDeg);
                    rb->body_->SetAwake(true);
                }
        // Fixtures of the shared static body, and those of children riding on a body, are
        // re-made where their objects now are; unchanged ones are left alone so that their
        // contacts go on.
        for (GameObject* o : subtree)
            for (auto& comp : o->components()) {
                auto* c = asCollider(comp.get());
                if (!c || !c->fixture_) continue;
                if (c->parkedWith_) unpark(*c->parkedWith_);
                if (fixtureStale(*c)) {
                    destroyFixture(*c);
                    createFixture(*c);
                }
            }
    }
}

void Physics::step() {
    syncTransforms();
    for (RigidBody* rb : bodies_) {
        if (rb->force_.x != 0 || rb->force_.y != 0) {
            rb->body_->ApplyForceToCenter({rb->force_.x, rb->force_.y}, true);
            rb->force_ = {};
        }
    }
    stepped_ = true;
    world_->Step(kStep, kVelocityIterations, kPositionIterations);
    std::vector<RigidBody*>& resting = parkScratch_;
    resting.clear();
    // Squared, to be compared with squared speeds without taking a root.
    constexpr float kStillSpeed = b2_linearSleepTolerance * b2_linearSleepTolerance;
    constexpr float kStillTurn = b2_angularSleepTolerance * b2_angularSleepTolerance;
    for (RigidBody* rb : bodies_) {
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody) continue;
        if (!b->IsAwake()) {
            // A sleeping body has not moved, so its object needs no update. It is only gathered
            // here, as parking it would reorder bodies_ in the middle of this walk.
            if (rb->parksAtRest && !rb->parkRefused_) resting.push_back(rb);
            continue;
        }
        // Awake again, so its surroundings may have changed and parking may be tried anew.
        rb->parkRefused_ = false;
        auto p = b->GetPosition();
        rb->gameObject().setWorldPositionFromPhysics(p.x, p.y, b->GetAngle() * kRadToDeg);
        if (b->GetType() == b2_kinematicBody) {
            if (!parked_.empty()) comeNear(*b);
            continue;
        }
        if (!rb->parksAtRest) continue;
        // Still as Box2D counts it before a sleep. (A body pressed into a block never sleeps in
        // Box2D, its position never solved, but it rests all the same.)
        float w = b->GetAngularVelocity();
        if (b->GetLinearVelocity().LengthSquared() > kStillSpeed || w * w > kStillTurn) {
            rb->stillFor_ = 0.0f;
        } else if ((rb->stillFor_ += kStep) >= b2_timeToSleep) {
            resting.push_back(rb);
        }
    }
    // Contacts are read before any body is unparked or parked, as both destroy fixtures and their
    // contacts with them. Then come the bodies queued during the step by the filter and
    // comeNear().
    collectContacts();
    unparkQueued();
    // A sleeping body refused is asked again once it has woken: until then nothing about it
    // changes.
    for (RigidBody* rb : resting) {
        if (!rb->body_) continue;
        if (mayPark(*rb))
            park(*rb);
        else if (!rb->body_->IsAwake())
            rb->parkRefused_ = true;
    }
}

std::size_t Physics::ContactKeyHash::operator()(const ContactKey& k) const noexcept {
    std::size_t h = std::hash<std::uint64_t>{}(k.receiver);
    // The second id is mixed with a shifted first one, so that swapping receiver and other, which
    // both occur for one touch, does not simply give the same hash.
    h ^= std::hash<std::uint64_t>{}(k.other) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h ^ static_cast<std::size_t>(k.trigger);
}

// Contacts are worked out from what touches after the step, by object pair: a fixture re-made
// where its object moved keeps its contacts going, and two colliders of one object touching
// two of another make one contact.
void Physics::collectContacts() {
    // Serves as a stamp: noteTouch() writes it into each pair seen this time, and a pair still
    // bearing an older stamp below has come apart.
    ++steps_;
    // Events of a step not dispatched yet keep their own references: the entries they name may
    // go below.
    for (ContactEvent& e : events_)
        if (e.touch) {
            e.receiver = e.touch->receiver;
            e.other = e.touch->other;
            e.touch = nullptr;
        }
    std::vector<ContactEvent>& begun = begunScratch_;
    begun.clear();
    for (b2Contact* c : watched_) {
        if (!c->IsTouching()) continue;
        Collider* a = colliderOf(c->GetFixtureA());
        Collider* b = colliderOf(c->GetFixtureB());
        if (!a || !b) continue;
        bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        GameObject& ao = a->gameObject();
        GameObject& bo = b->gameObject();
        GameObject& ab = a->attachedObject();
        GameObject& bb = b->attachedObject();
        // Each side hears of the other collider's own object, and so does the object whose body
        // carries the listening collider. If a body's child touches the ground, child and body are
        // both told of the ground, while the ground is told of the child.
        noteTouch(ao, bo, trigger, begun);
        if (&ab != &ao) noteTouch(ab, bo, trigger, begun);
        noteTouch(bo, ao, trigger, begun);
        if (&bb != &bo) noteTouch(bb, ao, trigger, begun);
    }
    std::vector<ContactEvent>& ended = endedScratch_;
    ended.clear();
    for (auto it = touching_.begin(); it != touching_.end();) {
        if (it->second.seenAt == steps_) {
            ++it;
            continue;
        }
        const ContactKey& k = it->first;
        // The references are moved into the event because the map entry they came from is erased
        // next.
        ended.push_back({k.trigger ? ContactKind::TriggerExit : ContactKind::CollisionExit, k,
                         nullptr, std::move(it->second.receiver), std::move(it->second.other),
                         false});
        it = touching_.erase(it);
    }
    // The map's order is no order: ends go out in the objects' creation order.
    std::sort(ended.begin(), ended.end(), [](const ContactEvent& x, const ContactEvent& y) {
        if (x.key.receiver != y.key.receiver) return x.key.receiver < y.key.receiver;
        if (x.key.other != y.key.other) return x.key.other < y.key.other;
        return x.key.trigger < y.key.trigger;
    });
    // Ends are queued ahead of beginnings, so in one step a handler hears what it left before what
    // it now touches.
    events_.insert(events_.end(), std::make_move_iterator(ended.begin()),
                   std::make_move_iterator(ended.end()));
    events_.insert(events_.end(), begun.begin(), begun.end());
}

bool Physics::listened(b2Contact* c) const {
    Collider* a = colliderOf(c->GetFixtureA());
    Collider* b = colliderOf(c->GetFixtureB());
    if (!a || !b) return false;
    // Only the kind of contact someone hears: a zombie that listens for overlaps leaves its
    // resting contacts with the ground alone.
    GameObject::Trait t = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()
                              ? GameObject::kHearsTriggers
                              : GameObject::kHearsSolids;
    // These are the same four objects that collectContacts() may report to. The two must agree, or
    // a listener would miss contacts that were not watched.
    return a->gameObject().has(t) || b->gameObject().has(t) || a->attachedObject().has(t) ||
           b->attachedObject().has(t);
}

void Physics::watch(b2Contact* c) {
    // The map remembers each contact's place in watched_. A contact already there is left alone,
    // as listenerAdded() may offer it again.
    if (watchedAt_.try_emplace(c, watched_.size()).second) watched_.push_back(c);
}

// Contacts nobody listened to are not in the map and end here without effect.
void Physics::unwatch(b2Contact* c) {
    auto it = watchedAt_.find(c);
    if (it == watchedAt_.end()) return;
    std::size_t i = it->second;
    watchedAt_.erase(it);
    // Keep the list in the order contacts began (what dispatch follows), closing the gap.
    watched_.erase(watched_.begin() + static_cast<long>(i));
    // Everything behind the gap has moved up by one, so its stored place is renewed: after
    // removing the second of three, the third is at index 1.
    for (std::size_t k = i; k < watched_.size(); ++k) watchedAt_[watched_[k]] = k;
}

void Physics::listenerAdded(GameObject& obj) {
    // Parked contacts are no contacts: the ones it would hear come back at the next step.
    if (RigidBody* rb = ownerBody(obj); rb && rb->parked_) unpark(*rb);
    if (!parked_.empty()) {
        // Box2D makes no contact between two static bodies, so a parked body lying on this
        // object's static collider has to return before there is anything to hear.
        for (auto& comp : obj.components())
            if (auto* c = asCollider(comp.get());
                c && c->fixture_ && !c->parkedWith_ && sharedStatic(c->attachedBody_))
                unparkNear(*c->fixture_);
        unparkQueued();
    }
    // Contacts that began before the object listened were not watched, so the lists of its bodies
    // are searched for them. A region body's list holds its neighbours' contacts too, which
    // listened() sorts out.
    std::vector<b2Body*> bodies;
    for (auto& comp : obj.components())
        if (auto* rb = asBody(comp.get()); rb && rb->body_) bodies.push_back(rb->body_);
    for (auto& comp : obj.components())
        if (auto* c = asCollider(comp.get()); c && c->fixture_) bodies.push_back(c->attachedBody_);
    for (b2Body* b : bodies)
        for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
            if (e->contact->IsTouching() && listened(e->contact)) watch(e->contact);
}

// Notes that receiver touches other in this step and queues what is to be told. A trigger pair
// yields a stay each step, a solid pair one enter when new; so over three steps there are three
// stays or one enter, and the exit comes from collectContacts() once the touch is gone.
void Physics::noteTouch(GameObject& receiver, GameObject& other, bool trigger,
                        std::vector<ContactEvent>& begun) {
    if (!receiver.has(trigger ? GameObject::kHearsTriggers : GameObject::kHearsSolids)) return;
    ContactKey key{receiver.id(), other.id(), trigger};
    auto [it, added] = touching_.try_emplace(key);
    Touch& touch = it->second;
    if (added) {
        touch.receiver = receiver;
        touch.other = other;
    } else if (touch.seenAt == steps_) {
        return;  // another collider pair of the same two objects
    }
    touch.seenAt = steps_;
    if (trigger)
        begun.push_back({ContactKind::TriggerStay, key, &touch, {}, {}, added});
    else if (added)
        begun.push_back({ContactKind::CollisionEnter, key, &touch, {}, {}, true});
}

void Physics::deliver(ContactKind kind, GameObject& receiver, GameObject& other) {
    // A handler may add or remove components of its object: walk the list as it was. (Dispatch
    // never runs inside a handler, so one list serves every call.)
    std::vector<Component*>& listeners = listenerScratch_;
    listeners.clear();
    for (auto& c : receiver.components())
        if (c->hasContacts()) listeners.push_back(c.get());
    for (Component* c : listeners) {
        // Asked before every call, since the previous handler may have removed the receiver.
        // removed() is read through the stored pointer, so a component removed by a handler must
        // stay allocated until this loop ends.
        if (!receiver.live()) return;
        if (c->removed()) continue;
        switch (kind) {
            case ContactKind::CollisionEnter:
                c->onCollisionEnter(other);
                break;
            case ContactKind::CollisionExit:
                c->onCollisionExit(other);
                break;
            case ContactKind::TriggerStay:
                c->onTriggerStay(other);
                break;
            case ContactKind::TriggerExit:
                c->onTriggerExit(other);
                break;
        }
    }
}

void Physics::dispatchContacts() {
    std::vector<ContactEvent>& events = dispatching_;
    events.clear();
    // The queue is emptied before any handler runs, so whatever is queued meanwhile waits for the
    // next dispatch.
    events.swap(events_);
    for (const auto& e : events) {
        GameObject* receiver = e.receiverRef().get();
        bool ending = e.kind == ContactKind::CollisionExit || e.kind == ContactKind::TriggerExit;
        if (ending) {
            // The other side may be removed already: the call names its shell. One already
            // freed (a scene that frees removed objects) cannot be named, and is not.
            GameObject* other = e.otherRef().evenIfRemoved();
            if (receiver && receiver->live() && other) deliver(e.kind, *receiver, *other);
            continue;
        }
        // Both sides must still be in the world: a handler earlier in this dispatch may have
        // removed either. A contact never begun is never ended either.
        GameObject* other = e.otherRef().get();
        if (!receiver || !receiver->live() || !other || !other->live()) {
            // Dropping the entry means no exit will follow an enter nobody heard. If the two still
            // touch at a later step, the pair counts as new again.
            if (e.fresh) touching_.erase(e.key);
            continue;
        }
        deliver(e.kind, *receiver, *other);
    }
}

// Finds colliders touching a shape given in world coordinates; box must enclose it. Triggers are
// found as well, disabled colliders are not, since they have no fixture. Syncing first lets a
// query see objects moved by code since the last step.
std::vector<QueryHit> Physics::queryShape(const b2Shape& shape, const b2AABB& box) {
    syncTransforms();
    struct Callback : b2QueryCallback {
        const b2Shape* shape;
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    } cb;
    cb.shape = &shape;
    world_->QueryAABB(&cb, box);
    std::vector<QueryHit> hits;
    b2Transform identity;
    identity.SetIdentity();
    for (b2Fixture* f : cb.found) {
        // The tree only compares enlarged bounding boxes, so each candidate is tested against the
        // true shape here.
        if (!b2TestOverlap(f->GetShape(), 0, &shape, 0, f->GetBody()->GetTransform(), identity))
            continue;
        Collider* c = colliderOf(f);
        if (c) hits.push_back({c, &c->attachedObject()});
    }
    // The tree reports in no useful order. Sorting by serial makes the result repeatable and puts
    // first the collider that entered a world earliest, which is the one the single-hit queries
    // return.
    std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
        return a.collider->serial() < b.collider->serial();
    });
    return hits;
}

std::vector<QueryHit> Physics::overlapPointAll(Vec2 p) {
    syncTransforms();
    struct Callback : b2QueryCallback {
        b2Vec2 p;
        std::vector<QueryHit> hits;
        bool ReportFixture(b2Fixture* f) override {
            if (f->TestPoint(p))
                if (Collider* c = colliderOf(f)) hits.push_back({c, &c->attachedObject()});
            return true;
        }
    } cb;
    cb.p = {p.x, p.y};
    b2AABB box;
    // A tiny box around the point is enough to gather candidates; TestPoint() then decides with
    // the exact point.
    box.lowerBound = {p.x - 1e-4f, p.y - 1e-4f};
    box.upperBound = {p.x + 1e-4f, p.y + 1e-4f};
    world_->QueryAABB(&cb, box);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const QueryHit& a, const QueryHit& b) {
        return a.collider->serial() < b.collider->serial();
    });
    return cb.hits;
}

QueryHit Physics::overlapPoint(Vec2 p) {
    auto all = overlapPointAll(p);
    return all.empty() ? QueryHit{nullptr, nullptr} : all.front();
}

std::vector<QueryHit> Physics::overlapCircleAll(Vec2 c, float r) {
    b2CircleShape circle;
    circle.m_p = {c.x, c.y};
    circle.m_radius = r;
    b2AABB box;
    box.lowerBound = {c.x - r, c.y - r};
    box.upperBound = {c.x + r, c.y + r};
    return queryShape(circle, box);
}

QueryHit Physics::overlapCircle(Vec2 c, float r) {
    auto all = overlapCircleAll(c, r);
    return all.empty() ? QueryHit{nullptr, nullptr} : all.front();
}

std::vector<QueryHit> Physics::overlapAreaAll(Vec2 a, Vec2 b) {
    // The corners may come in any order. For (1, 4) and (1, 2) the box has no width, so its half
    // extents become 0.001 and 1 around the centre (1, 3).
    b2Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    b2Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    b2PolygonShape poly;
    poly.SetAsBox(std::max(kMinExtent, (hi.x - lo.x) * 0.5f),
                  std::max(kMinExtent, (hi.y - lo.y) * 0.5f),
                  {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, 0.0f);
    b2AABB box;
    box.lowerBound = lo;
    box.upperBound = hi;
    return queryShape(poly, box);
}

QueryHit Physics::overlapArea(Vec2 a, Vec2 b) {
    auto all = overlapAreaAll(a, b);
    return all.empty() ? QueryHit{nullptr, nullptr} : all.front();
}

std::size_t Physics::bodyCount() const {
    return bodies_.size() + parked_.size();
}

// Walks the whole world, so region bodies count too, and with them the fixtures of parked bodies.
std::size_t Physics::fixtureCount() const {
    std::size_t n = 0;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

}  // namespace engine
