#pragma once
// How an animal shows its walk: the animal's animation controller names the frame to show at
// each moment ("frame" events), and the look puts that frame on the animal's picture, a child
// object drawn at the art's own size when the animal is grown.
#include <string>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/render.hpp"
#include "engine/sprite_atlas.hpp"

namespace game {

class animalLook : public engine::Behaviour<animalLook> {
  public:
    static constexpr std::string_view kTypeName = "animalLook";
    static constexpr std::string_view kFrameEvent = "frame";
    // The frames the events name.
    static constexpr std::string_view kStanding = "idle";
    static constexpr std::string_view kStep0 = "walk0";
    static constexpr std::string_view kStep1 = "walk1";

    engine::Ref<engine::SpriteRenderer> picture;
    engine::SpriteId idle = engine::kNoSprite;
    engine::SpriteId walk0 = engine::kNoSprite;
    engine::SpriteId walk1 = engine::kNoSprite;
    // Where the picture sits on its animal when standing, and how much higher it is drawn on a
    // step (art without step frames hops instead), both in the animal's own units.
    float pictureY = 0;
    float stepLift = 0;

    void onAnimationEvent(const std::string& name, const std::string& arg) override;
    void remapReferences(const engine::RefMap& m) override;
    void fields(engine::Fields& f) const override;

    // The frame shown now: kStanding, kStep0 or kStep1.
    const std::string& frame() const { return frame_; }

  private:
    std::string frame_{kStanding};
};

}  // namespace game
