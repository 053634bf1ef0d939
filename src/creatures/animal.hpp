#pragma once
// The farm animals: pigs, sheep and chickens. One family: each stands, walks a little in a random
// direction, stands again, calls when the player is near at the end of a walk and floats up in
// water. Pigs and sheep breed and their young grow up; chickens lay eggs instead.
#include <limits>
#include <string_view>

#include "base/catalogue.hpp"
#include "base/numbers.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/physics.hpp"
#include "engine/routine.hpp"

namespace game {

// What every animal of the family does. Self is the kind (pig, sheep, chicken), which names its
// walking trigger (kWalkTrigger) and its call (kCallSound, an entry of the sound list).
template <typename Self>
class farmAnimal : public engine::GameBehaviour<Self> {
  public:
    bool go = false;
    int dir = -1;
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::AudioSource> aSource;

    static constexpr float kWalkSpeed = 2.0f;
    static constexpr float kWaterRise = 2.0f;
    static constexpr float kCallDistance = 13.0f;
    static constexpr float kWalkMin = 1.0f, kWalkMax = 3.0f;
    static constexpr float kStandMin = 3.0f, kStandMax = 10.0f;

    void update() override;
    void onTriggerStay(engine::GameObject& other) override;

    // One step of the wander cycle, a wait, and a fresh run of the cycle.
    engine::Routine waitRunAndChangeDirection();

    void remapReferences(const engine::RefMap& m) override;

    // How far the player is, in the plane; endlessly far when there is none.
    float distanceToPlayer() const;

  protected:
    static constexpr float kFarAway = std::numeric_limits<float>::infinity();
    void lookUpParts();
    // The kind's call, whatever the sound setting.
    void call();
    // 0 or 1, each with chance 1/2.
    int coin();
    float between(float a, float b);
};

// Pigs and sheep: they breed, and their young grow up. Self names the block template its young
// are copied from (kYoungKind).
template <typename Self>
class breedingAnimal : public farmAnimal<Self> {
  public:
    // Young: set on a newborn before it becomes live; false for adults.
    bool small = false;

    static constexpr float kYoungScale = 6.0f;
    static constexpr float kAdultScale = 10.0f;
    static constexpr float kNewbornOffset = 1.6f;  // one cell to the side
    static constexpr float kGrowLift = 0.15f;
    static constexpr float kBreedMin = 300.0f, kBreedMax = 600.0f;
    static constexpr float kGrowMin = 100.0f, kGrowMax = 150.0f;

    void start() override;

    // A wait, one newborn beside it, and with chance 1/2 another run of the chain.
    engine::Routine WaitAndCreateChildren();
    // A wait, then grown: full size, facing the same way, a little higher; may start breeding.
    engine::Routine WaitAndGrowUp();

    void fields(engine::Fields& f) const override;
};

class pig : public breedingAnimal<pig> {
  public:
    static constexpr std::string_view kTypeName = "pig";
    static constexpr const char* kWalkTrigger = "run";
    static constexpr int kCallSound = sound::pigCall;
    static constexpr int kYoungKind = kind::pig;
};

class sheep : public breedingAnimal<sheep> {
  public:
    static constexpr std::string_view kTypeName = "sheep";
    static constexpr const char* kWalkTrigger = "run";
    static constexpr int kCallSound = sound::sheep;
    static constexpr int kYoungKind = kind::sheep;
};

class chicken : public farmAnimal<chicken> {
  public:
    static constexpr std::string_view kTypeName = "chicken";
    static constexpr const char* kWalkTrigger = "walk";
    static constexpr int kCallSound = sound::chickenCall;
    static constexpr float kLayMin = 80.0f, kLayMax = 500.0f;

    void start() override;

    // A wait, an egg, and a fresh run: for as long as the chicken lives.
    engine::Routine waitAndDropEgg();
    // An egg item where the chicken stands, on its own (not under the blocks folder).
    void DropEgg();

    void fields(engine::Fields& f) const override;
};

}  // namespace game
