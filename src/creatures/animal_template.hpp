#pragma once
// The farm animals as the scene keeps them: the pig and the sheep on their block templates (55
// and 54), the chicken on a template of its own, the chick that a thrown egg hatches on block
// template 25, and the egg on item template 15.
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/types.hpp"

namespace game {

class display;

enum class AnimalKind { pig, sheep, chicken };

struct AnimalArt {
    engine::SpriteId idle = engine::kNoSprite;
    engine::SpriteId walk0 = engine::kNoSprite;
    engine::SpriteId walk1 = engine::kNoSprite;
};

// The kind's standing frame and its two steps in the game's atlas.
AnimalArt animalArt(const engine::SpriteAtlas& atlas, AnimalKind kind);
// The chick has one picture, for standing and for its steps alike.
AnimalArt hatchlingArt(const engine::SpriteAtlas& atlas);

namespace animalShape {
// The scale of a grown animal and of a newborn, as breeding and growing up set them. The picture
// is a child drawn at a tenth of the animal's scale, so a grown animal shows its art at the art's
// own size (a pig or a sheep one cell long) and a newborn at six tenths of it.
inline constexpr float kAdultScale = 10.0f;
inline constexpr float kYoungScale = 6.0f;
inline constexpr float kPictureScale = 1.0f / kAdultScale;
// The animal's origin stands this far above its feet, in its own units (0.375 when grown, 0.225
// when newborn). Growing from 6 to 10 lowers the feet by 0.15, which the lift of growing up makes
// up: the grown animal stands where the young one stood.
inline constexpr float kFeetBelow = 0.0375f;
inline constexpr float kMass = 1.0f;
inline constexpr float kGravityScale = 2.5f;
// A little drag: an animal that stops walking in water or in the air drifts to a stop rather
// than gliding on for the whole of its stand.
inline constexpr float kDrag = 1.0f;
// The feet grip, so that an animal that stops walking stands still; the body slides along walls.
inline constexpr float kFeetFriction = 0.3f;
inline constexpr int kSortingOrder = 15;  // over blocks and items, under zombies
inline constexpr float kCallVolume = 0.8f;
}  // namespace animalShape

// Turns a template into an animal of the kind: scale 10; the template's own sprite and colliders
// make way for the picture child, a dynamic RigidBody, the body's colliders (a trunk and round
// feet), an Animator ("stay", "run", "walk"), an AudioSource for the call, the kind's behaviour
// (pig, sheep or chicken) and its animalLook. The template stays as it was (inactive). A template
// that already carries the kind's behaviour is left alone.
void makeAnimal(engine::GameObject& tmpl, AnimalKind kind, const AnimalArt& art);
// The same for block template 25: what a thrown egg hatches, a chick (a small chicken, with the
// chicken's behaviour), which hops as it walks.
void makeHatchling(engine::GameObject& tmpl, const AnimalArt& art);
// Item template 15 gets its egg component.
void makeEggItem(engine::GameObject& itemTemplate);

// All of the above on the controller's lists (blocks 55, 54, 25 and item 15, once the catalogue
// is built), and a new template "chicken", which it returns.
engine::GameObject& makeFarmTemplates(engine::Scene& s, display& d, const engine::SpriteAtlas& atlas);

}  // namespace game
