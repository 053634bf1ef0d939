#pragma once
// A TNT block: lit, it burns for a moment, then blows away what stands around it.
#include <string_view>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/routine.hpp"

namespace game {

class Tnt : public engine::GameBehaviour<Tnt> {
  public:
    static constexpr std::string_view kTypeName = "Tnt";

    bool startedExplode = false;
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::AudioSource> aSource;

    static constexpr float kFuse = 1.5f;
    static constexpr float kEffectLife = 1.2f;
    static constexpr float kRadius = 3.0f;
    static constexpr float kPlayerDamage = 70.0f;
    static constexpr float kSpentLife = 3.0f;

    void awake() override;
    // Lights the fuse; a second call does nothing.
    void Explode();
    engine::Routine WaitAndExplode();

    void fields(engine::Fields& f) const override;

  private:
    void blast();
};

}  // namespace game
