#pragma once
// Keeps a sky backdrop over the whole view: it is as tall as a wide screen's view at its own
// scale, and a taller view (a portrait phone, zoomed far out) stretches it up and down, never
// below that scale.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class skyCover : public engine::GameBehaviour<skyCover> {
  public:
    static constexpr std::string_view kTypeName = "skyCover";
    void start() override;
    void update() override;

  private:
    float ownScaleY_ = 0;
};

}  // namespace game
