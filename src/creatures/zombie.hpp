#pragma once
// A zombie: stands until the player comes near, then walks at it, jumps over blocks, groans, and
// takes sword hits until it falls.
#include <limits>
#include <string_view>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/physics.hpp"
#include "engine/routine.hpp"

namespace game {

class display;

class zombie : public engine::GameBehaviour<zombie> {
  public:
    static constexpr std::string_view kTypeName = "zombie";

    bool go = false;
    int dir = -1;
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::Animator> anim;
    engine::ObjectRef player;
    bool canJump = true;
    float health = 0;
    bool udaren = false;  // hit: knocked back, it does not walk until the moment passes
    engine::Ref<engine::AudioSource> aSource;

    static constexpr float kChaseDistance = 8.0f;
    static constexpr float kGroanDistance = 13.0f;
    static constexpr float kWalkSpeed = 2.5f;
    static constexpr float kJumpSpeed = 10.0f;
    static constexpr float kWaterRise = 2.0f;
    static constexpr float kJumpCooldown = 0.8f;
    static constexpr float kHitTime = 0.1f;
    static constexpr float kPushX = 800.0f;
    static constexpr float kPushY = 500.0f;
    static constexpr float kStartHealth = 100.0f;
    static constexpr float kWaitMin = 1.0f;
    static constexpr float kWaitMax = 3.0f;

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerStay(engine::GameObject& other) override;

    void Jump();
    engine::Routine WaitAndCanJump();
    engine::Routine WaitAndUdarenFalse();
    engine::Routine waitRunAndChangeDirection();
    // A hit of hlt from a hitter standing at pos.
    void minusHealthWithBounce(float hlt, engine::Vec3 pos);

    void fields(engine::Fields& f) const override;
    void remapReferences(const engine::RefMap& m) override;

    // How far the player is, in the plane; endlessly far when there is none.
    float distanceToPlayer() const;
    // The collider that looks for blocks in the way: the object's second one, if it has two.
    engine::Collider* sensor() const;

  private:
    static constexpr float kFarAway = std::numeric_limits<float>::infinity();
    // One of the two groans, when the controller's sound list has them.
    void groan(const display* d);
    float waitSeconds();
};

}  // namespace game
