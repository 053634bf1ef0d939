#include "creatures/animal_template.hpp"

#include <cstddef>
#include <memory>
#include <string>

#include "base/catalogue.hpp"
#include "base/cell_index.hpp"
#include "base/layers.hpp"
#include "creatures/animal.hpp"
#include "creatures/animal_look.hpp"
#include "creatures/egg.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"

namespace game {

using engine::GameObject;
using engine::Vec2;
using namespace animalShape;

namespace {

// The body in world units when grown (the colliders are made at a tenth, the animal's scale makes
// up the rest), around the origin, which stands 0.375 above the feet: a trunk, its bottom clear
// of the ground, and one or two round feet, which slide over the seams between blocks.
struct Body {
    Vec2 trunk{};  // zero: none
    float trunkBottom = 0;
    float footRadius = 0;
    float footSpread = 0;  // feet at +-spread; 0: one foot in the middle
};
constexpr float kFeetY = -kFeetBelow * kAdultScale;
// Pig and sheep: 16 px long, 13 tall.
constexpr Body kFourLegs{{1.3f, 0.95f}, -0.1f, 0.25f, 0.45f};
// Chicken: 12 px.
constexpr Body kTwoLegs{{0.8f, 0.65f}, 0.0f, 0.25f, 0.0f};
// Chick: 7 px, a ball.
constexpr Body kBall{{0, 0}, 0.0f, 0.3f, 0.0f};

struct Gait {
    float stepSeconds;  // one frame of the walk
    float lift;         // px the picture is raised on a step (art without step frames)
};
constexpr Gait kTrot{0.15f, 0};
constexpr Gait kPeck{0.12f, 0};
constexpr Gait kHop{0.1f, 1.0f};

void frameEvent(engine::AnimationClip& clip, float at, std::string_view frame) {
    clip.events.push_back({at, std::string(animalLook::kFrameEvent), std::string(frame)});
}

// Standing shows one frame; "run" and "walk" both play the walk, in states of their own names.
std::shared_ptr<const engine::AnimatorController> animalController(const Gait& g) {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip idle;
    idle.name = "idle";
    idle.length = 0.0f;
    frameEvent(idle, 0.0f, animalLook::kStanding);
    c->clips.push_back(idle);
    engine::AnimationClip walk;
    walk.name = "walk";
    walk.loop = true;
    walk.length = 4 * g.stepSeconds;
    frameEvent(walk, 0 * g.stepSeconds, animalLook::kStep0);
    frameEvent(walk, 1 * g.stepSeconds, animalLook::kStanding);
    frameEvent(walk, 2 * g.stepSeconds, animalLook::kStep1);
    frameEvent(walk, 3 * g.stepSeconds, animalLook::kStanding);
    c->clips.push_back(walk);
    c->states = {{"idle", "idle", ""}, {"run", "walk", ""}, {"walk", "walk", ""}};
    c->transitions = {{"", "stay", "idle"}, {"", "run", "run"}, {"", "walk", "walk"}};
    c->entry = "idle";
    return c;
}

engine::ColliderDef creatureLayer(Vec2 offset, float friction) {
    return {.offset = offset,
            .friction = friction,
            .categoryBits = layers::kAnimal,
            .maskBits = layers::kWorld | layers::kPlayer | layers::kAnimal};
}

// World units when grown -> the animal's own units.
constexpr float own(float world) {
    return world / kAdultScale;
}

void addBody(GameObject& t, const Body& b) {
    auto& rb = t.addComponent<engine::RigidBody>();
    rb.bodyType = engine::BodyType::Dynamic;
    rb.fixedRotation = true;
    rb.mass = kMass;
    rb.gravityScale = kGravityScale;
    rb.linearDrag = kDrag;
    if (b.trunk.x > 0 && b.trunk.y > 0) {
        t.addComponent<engine::BoxCollider>(
            Vec2{own(b.trunk.x), own(b.trunk.y)},
            creatureLayer({0, own(b.trunkBottom + b.trunk.y / 2)}, 0.0f));
    }
    const float footY = own(kFeetY + b.footRadius);
    auto foot = [&](float x) {
        t.addComponent<engine::CircleCollider>(own(b.footRadius),
                                               creatureLayer({own(x), footY}, kFeetFriction));
    };
    if (b.footSpread > 0) {
        foot(-b.footSpread);
        foot(b.footSpread);
    } else {
        foot(0);
    }
}

// The picture: a child at a tenth of the animal's scale, its bottom at the feet. The art faces
// right and the wander turns the animal by the sign of its scale (positive while it walks left),
// so the picture is drawn mirrored.
engine::SpriteRenderer& addPicture(GameObject& t, const AnimalArt& art, float& pictureY) {
    GameObject& picture = t.scene().create("picture", &t);
    picture.setLocalScale({kPictureScale, kPictureScale});
    float heightPx = 0;
    if (const engine::SpriteRegion* r = t.engine().atlas().region(art.idle))
        heightPx = static_cast<float>(r->h);
    pictureY = own(kFeetY + heightPx / engine::kPixelsPerUnit / 2);
    picture.setLocalPosition({0, pictureY, 0});
    auto& sr = picture.addComponent<engine::SpriteRenderer>(art.idle, kSortingOrder);
    sr.flipX = true;
    return sr;
}

// What a template brings from the catalogue (its block sprite and box) makes way for the animal.
void clearBlockParts(GameObject& t) {
    for (auto* sr : t.getComponents<engine::SpriteRenderer>()) t.removeComponent(sr);
    for (auto* col : t.getComponents<engine::Collider>()) t.removeComponent(col);
    for (auto* rb : t.getComponents<engine::RigidBody>()) t.removeComponent(rb);
    if (auto* cb = t.getComponent<CellBlock>()) t.removeComponent(cb);  // an animal is no block
}

template <typename Kind>
void build(GameObject& t, const AnimalArt& art, const Body& body, const Gait& gait) {
    if (t.getComponent<Kind>()) return;
    clearBlockParts(t);
    t.setLocalScale({kAdultScale, kAdultScale});
    float pictureY = 0;
    engine::SpriteRenderer& sr = addPicture(t, art, pictureY);
    addBody(t, body);
    t.addComponent<engine::Animator>().controller = animalController(gait);
    t.addComponent<engine::AudioSource>().volume = kCallVolume;
    t.addComponent<Kind>();
    auto& look = t.addComponent<animalLook>();
    look.picture = &sr;
    look.idle = art.idle;
    look.walk0 = art.walk0;
    look.walk1 = art.walk1;
    look.pictureY = pictureY;
    look.stepLift = own(gait.lift / engine::kPixelsPerUnit);
}

GameObject* entry(const std::vector<engine::ObjectRef>& list, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < list.size() ? list[static_cast<std::size_t>(k)]
                                                               : nullptr;
}

}  // namespace

AnimalArt animalArt(const engine::SpriteAtlas& atlas, AnimalKind kind) {
    const std::string name = kind == AnimalKind::pig     ? "pig"
                             : kind == AnimalKind::sheep ? "sheep"
                                                         : "chicken";
    return {atlas.find(name + ":idle"), atlas.find(name + ":walk0"), atlas.find(name + ":walk1")};
}

AnimalArt hatchlingArt(const engine::SpriteAtlas& atlas) {
    engine::SpriteId chick = atlas.find("chick:idle");
    return {chick, chick, chick};
}

void makeAnimal(GameObject& tmpl, AnimalKind kind, const AnimalArt& art) {
    switch (kind) {
        case AnimalKind::pig:
            build<pig>(tmpl, art, kFourLegs, kTrot);
            return;
        case AnimalKind::sheep:
            build<sheep>(tmpl, art, kFourLegs, kTrot);
            return;
        case AnimalKind::chicken:
            build<chicken>(tmpl, art, kTwoLegs, kPeck);
            return;
    }
}

void makeHatchling(GameObject& tmpl, const AnimalArt& art) {
    build<chicken>(tmpl, art, kBall, kHop);
}

void makeEggItem(GameObject& itemTemplate) {
    if (!itemTemplate.getComponent<egg>()) itemTemplate.addComponent<egg>();
}

GameObject& makeFarmTemplates(engine::Scene& s, display& d, const engine::SpriteAtlas& atlas) {
    if (GameObject* t = entry(d.blocks, kind::pig))
        makeAnimal(*t, AnimalKind::pig, animalArt(atlas, AnimalKind::pig));
    if (GameObject* t = entry(d.blocks, kind::sheep))
        makeAnimal(*t, AnimalKind::sheep, animalArt(atlas, AnimalKind::sheep));
    if (GameObject* t = entry(d.blocks, kind::hatchling)) makeHatchling(*t, hatchlingArt(atlas));
    if (GameObject* t = entry(d.items, kind::egg)) makeEggItem(*t);
    GameObject& hen = s.createTemplate("chicken");
    makeAnimal(hen, AnimalKind::chicken, animalArt(atlas, AnimalKind::chicken));
    return hen;
}

}  // namespace game
