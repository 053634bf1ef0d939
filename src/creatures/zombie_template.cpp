#include "creatures/zombie_template.hpp"

#include <memory>

#include "base/layers.hpp"
#include "creatures/zombie.hpp"
#include "creatures/zombie_look.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"

namespace game {

using engine::Vec2;

namespace {

constexpr float kStepSeconds = 0.15f;  // one frame of the shamble
constexpr float kGroanVolume = 0.8f;

std::shared_ptr<const engine::AnimatorController> zombieController(const ZombieArt& art) {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip idle;
    idle.name = "idle";
    idle.loop = true;
    idle.sprites = {{0.0f, art.idle}};
    c->clips.push_back(idle);
    // A shamble: one leg, feet together, the other leg, feet together.
    engine::AnimationClip walk;
    walk.name = "walk";
    walk.loop = true;
    walk.length = 4 * kStepSeconds;
    walk.sprites = {{0 * kStepSeconds, art.walk0},
                    {1 * kStepSeconds, art.idle},
                    {2 * kStepSeconds, art.walk1},
                    {3 * kStepSeconds, art.idle}};
    c->clips.push_back(walk);
    c->states = {{"idle", "idle", ""}, {"walk", "walk", ""}};
    c->transitions = {{"", "walk", "walk"}, {"", "stay", "idle"}};
    c->entry = "idle";
    return c;
}

engine::ColliderDef solid(Vec2 offset) {
    return {
        .offset = offset,
        .friction = 0.0f,  // slides along walls and over the ground's seams, as the character does
        .categoryBits = layers::kCreature,
        .maskBits = layers::kWorld | layers::kPlayer | layers::kCreature};
}

}  // namespace

ZombieArt zombieArt(const engine::SpriteAtlas& atlas) {
    return {atlas.find("zombie:idle"), atlas.find("zombie:walk0"), atlas.find("zombie:walk1"),
            atlas.find("ui:white")};
}

engine::GameObject& makeZombieTemplate(engine::Scene& s, const ZombieArt& art) {
    using namespace zombieShape;
    engine::GameObject& z = s.createTemplate("zombie1");
    z.setLocalScale({kScale, kScale});

    // The art faces right and the chase turns the zombie by the sign of its scale (positive
    // while it walks left), so the sprite is drawn mirrored.
    auto& sr = z.addComponent<engine::SpriteRenderer>(art.idle, kSortingOrder);
    sr.flipX = true;

    auto& rb = z.addComponent<engine::RigidBody>();
    rb.bodyType = engine::BodyType::Dynamic;
    rb.fixedRotation = true;
    rb.mass = kMass;
    rb.gravityScale = kGravityScale;
    rb.linearDrag = 0.0f;

    z.addComponent<engine::BoxCollider>(kTorsoSize, solid({0, 0}));
    auto& sensor = z.addComponent<engine::BoxCollider>(
        kSensorSize, engine::ColliderDef{.offset = kSensorOffset,
                                         .isTrigger = true,
                                         .categoryBits = layers::kCreature,
                                         .maskBits = layers::kWorld});
    sensor.setEnabled(false);  // the chase switches it on
    z.addComponent<engine::CircleCollider>(kBodyRadius, solid({0, -kBodyEndY}));
    z.addComponent<engine::CircleCollider>(kBodyRadius, solid({0, kBodyEndY}));

    z.addComponent<engine::Animator>().controller = zombieController(art);
    z.addComponent<engine::AudioSource>().volume = kGroanVolume;
    z.addComponent<zombie>();
    z.addComponent<zombieLook>().puff = art.puff;
    return z;
}

}  // namespace game
