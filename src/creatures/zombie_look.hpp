#pragma once
// How a zombie shows what happens to it: a red flash when a blow lands, and a grey puff where it
// stood when it falls.
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/types.hpp"

namespace game {

class zombieLook : public engine::GameBehaviour<zombieLook> {
  public:
    static constexpr std::string_view kTypeName = "zombieLook";
    static constexpr std::string_view kPuffName = "zombiePuff";
    static constexpr float kFlashSeconds = 0.15f;
    static constexpr float kPuffSeconds = 0.5f;
    static constexpr int kPuffBits = 5;
    static constexpr int kPuffOrder = 21;  // just over the zombie

    // The sprite the puff is made of (tinted grey).
    engine::SpriteId puff = engine::kNoSprite;
    engine::Color hurtColor{1.0f, 0.3f, 0.3f, 1.0f};

    // A blow it lived through: the sprite goes red for a moment.
    void hurt();
    // It is about to be taken out of the world: the puff is left in its place.
    void fall();
    bool flashing() const { return flashLeft_ > 0; }

    void update() override;
    void fields(engine::Fields& f) const override;

  private:
    float flashLeft_ = 0;
    engine::Color restColor_ = engine::Color::white();
};

}  // namespace game
