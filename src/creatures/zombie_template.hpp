#pragma once
// The zombie as the scene keeps it: a template ("zombie1") whose copies walk the world.
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/types.hpp"

namespace game {

struct ZombieArt {
    engine::SpriteId idle = engine::kNoSprite;
    engine::SpriteId walk0 = engine::kNoSprite;
    engine::SpriteId walk1 = engine::kNoSprite;
    engine::SpriteId puff = engine::kNoSprite;
};

// The zombie's frames and its puff in the game's atlas.
ZombieArt zombieArt(const engine::SpriteAtlas& atlas);

namespace zombieShape {
// Drawn and simulated at the character's scale: the 16x32 px art at 6.25 px a unit is
// 2.56 x 5.12 in the sprite's own units, so it stands 2.816 tall, as the character does.
inline constexpr float kScale = 0.55f;
inline constexpr float kArtHalfHeight = 2.56f;
// The body, in the sprite's own units: the whole height, and the width of the head and shoulders
// (8 of the 16 px; the arms held out ahead are left out, so the body is the same whichever way it
// faces). A capsule, as the character's is: a box with a round end at the feet and on the head.
// A flat-bottomed box lands on the seam between two terrain boxes with its corner below the next
// one's edge and stays caught there; the round ends slide over the seams.
inline constexpr float kBodyRadius = 0.64f;
inline constexpr float kBodyEndY = kArtHalfHeight - kBodyRadius;
inline constexpr engine::Vec2 kTorsoSize{2.0f * kBodyRadius, 2.0f * kBodyEndY};
// What it looks ahead with: wider than the body on both sides, so that a block it walks into
// overlaps it, and its bottom well above the feet, so that the ground it stands on never does.
inline constexpr float kSensorHalfWidth = 1.0f;
inline constexpr float kSensorBottom = -kArtHalfHeight + 0.6f;  // 0.33 above the feet
inline constexpr float kSensorTop = 1.44f;                      // below the head's top
inline constexpr engine::Vec2 kSensorSize{2.0f * kSensorHalfWidth, kSensorTop - kSensorBottom};
inline constexpr engine::Vec2 kSensorOffset{0.0f, (kSensorTop + kSensorBottom) / 2.0f};
inline constexpr float kMass = 1.0f;
inline constexpr float kGravityScale = 2.5f;
inline constexpr int kSortingOrder = 20;
}  // namespace zombieShape

// The template, inactive and outside the world: SpriteRenderer, RigidBody, the body's torso (the
// first collider), the look-ahead trigger (the second, switched by the chase), the body's round
// ends, Animator ("walk" and "stay"), AudioSource, zombie and zombieLook.
engine::GameObject& makeZombieTemplate(engine::Scene& s, const ZombieArt& art);

}  // namespace game
