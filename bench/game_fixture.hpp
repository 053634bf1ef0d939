#pragma once
// The real game, headless, for the benchmarks: shared atlas and sounds, an engine at 60 fps with
// a fixed seed, and touches fed through the input hook as a finger would give them.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "art/atlas_builder.hpp"
#include "art/sound_synth.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "platform/headless/headless_backend.hpp"
#include "scenes/scenes.hpp"

namespace bench {

inline const engine::SpriteAtlas& atlas() {
    static const engine::SpriteAtlas a = art::buildAtlas();
    return a;
}

inline const art::SoundBank& sounds() {
    static const art::SoundBank s = art::buildSounds();
    return s;
}

// The countdown's four numbers take a second each; a little more and the clock is running.
constexpr int kPastCountdownFrames = 270;

struct Game {
    const engine::SpriteAtlas& atlas;
    const art::SoundBank& sounds;
    engine::Settings settings;  // in memory
    platform::HeadlessBackend backend;
    game::GameAssets assets;
    engine::Engine engine;
    std::vector<engine::RawTouch> pendingTouches;
    std::int64_t nextTouch = 1;

    Game(const engine::SpriteAtlas& a = bench::atlas(), const art::SoundBank& s = bench::sounds())
        : atlas(a), sounds(s), backend(a, 60), assets{a, s}, engine(backend, a, settings) {
        engine.fixedFrameTime = 1.0 / 60;
        engine.renderEveryFrame = false;
        engine.random.seed(7);
        engine.inputHook = [this](engine::InputFrame& f) {
            for (auto& t : pendingTouches) f.touches.push_back(t);
            pendingTouches.clear();
        };
        game::registerScenes(engine, assets);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    engine::Scene& scene() { return engine.scene(); }
    game::display& controller() { return *game::display::of(engine.scene()); }
    engine::Camera& camera() {
        return *engine.scene().mainCamera()->getComponent<engine::Camera>();
    }

    // The game scene with its clock running and nothing else going on.
    void startChallenge() {
        engine.loadScene("Staza1");
        frames(kPastCountdownFrames);
    }

    // A finger down this frame at a screen point; lifted the next.
    void touchDown(engine::Vec2 screen) {
        pendingTouches.push_back({nextTouch, screen.x, screen.y, true});
    }
    void touchUp(engine::Vec2 screen) {
        pendingTouches.push_back({nextTouch++, screen.x, screen.y, false});
    }
    // Presses and releases a UI element through the real hit test (two frames).
    bool tap(const std::string& name) {
        engine::GameObject* o = engine.scene().find(name);
        if (!o) return false;
        engine::Rect r = engine.uiScreenRect(*o);
        engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        touchDown(centre);
        engine.frame();
        touchUp(centre);
        engine.frame();
        return true;
    }

    // Zooms out with the game's own button until the camera stops growing.
    void zoomAllTheWayOut() {
        float size = camera().orthographicSize;
        for (int guard = 0; guard < 40; ++guard) {
            tap("zoomOutButton");
            frames(60);  // the zoom eases in over the next frames
            if (camera().orthographicSize <= size) break;
            size = camera().orthographicSize;
        }
    }

    // n dropped items as breaking makes them, without parent, spread over a stretch of the strip
    // (by default all of it) a few layers high; they rest on the terrain after a few seconds
    // (items never meet each other).
    void dropItems(int n, float left = -62.0f, float width = 124.0f, float bottom = 5.0f) {
        game::display& d = controller();
        constexpr int kPerLayer = 150;
        for (int i = 0; i < n; ++i) {
            float x = left + static_cast<float>(i % kPerLayer) * (width / kPerLayer);
            float y = bottom + static_cast<float>(i / kPerLayer) * 0.9f;
            const auto kind = static_cast<std::size_t>(i) % d.items.size();
            scene().instantiate(*d.items[kind], {x, y, 0}).setActive(true);
        }
    }

    int droppedItems() {
        int n = 0;
        for (auto* o : scene().worldObjects())
            if (o->live() && o->name.ends_with("Item(Clone)")) ++n;
        return n;
    }

    int awakeDynamicBodies();
};

// One fixed step of a bare Box2D world, as the engine steps the game's.
inline void step(b2World& world) {
    world.Step(engine::Physics::kStep, engine::Physics::kVelocityIterations,
               engine::Physics::kPositionIterations);
}

inline int awakeDynamicBodies(b2World& world) {
    int awake = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->IsAwake() && b->GetType() == b2_dynamicBody) ++awake;
    return awake;
}

inline int touchingContacts(b2World& world) {
    int touching = 0;
    for (b2Contact* k = world.GetContactList(); k; k = k->GetNext()) touching += k->IsTouching();
    return touching;
}

// Which body of a copied world is the copy of which body of the original.
struct WorldCopy {
    std::vector<const b2Body*> originals;
    std::vector<b2Body*> copies;  // copies[i] is the copy of originals[i]

    b2Body* of(const b2Body* original) const {
        for (std::size_t i = 0; original && i < originals.size(); ++i)
            if (originals[i] == original) return copies[i];
        return nullptr;
    }
    // The copy of an object's rigid body, or null when it has none.
    b2Body* of(const engine::GameObject& o) const {
        auto* rb = o.getComponent<engine::RigidBody>();
        return rb ? of(rb->body()) : nullptr;
    }
};

// A fresh Box2D world holding copies of every body and fixture of another, in the same order
// (Box2D lists them newest first), with its settings but none of its listeners.
inline WorldCopy copyWorld(b2World& from, b2World& to) {
    to.SetGravity(from.GetGravity());
    to.SetAllowSleeping(from.GetAllowSleeping());
    to.SetWarmStarting(from.GetWarmStarting());
    to.SetContinuousPhysics(from.GetContinuousPhysics());
    to.SetSubStepping(from.GetSubStepping());
    WorldCopy made;
    std::vector<b2Body*> bodies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end());
    for (b2Body* b : bodies) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = to.CreateBody(&def);
        std::vector<b2Fixture*> fixtures;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
        std::reverse(fixtures.begin(), fixtures.end());
        for (b2Fixture* f : fixtures) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();  // cloned by CreateFixture
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        // A body may have been given a mass of its own.
        if (def.type == b2_dynamicBody) {
            b2MassData mass;
            b->GetMassData(&mass);
            copy->SetMassData(&mass);
        }
        made.originals.push_back(b);
        made.copies.push_back(copy);
    }
    return made;
}

inline int Game::awakeDynamicBodies() {
    return bench::awakeDynamicBodies(scene().physics().world());
}

}  // namespace bench
