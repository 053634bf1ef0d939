#pragma once
// Mountains and hills behind the world, moving slower than it as the camera goes by: two rows of
// tiles that follow the camera at a fraction of its pace, standing on the horizon, darkening with
// the sky.
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"

namespace game {

class parallaxHills : public engine::GameBehaviour<parallaxHills> {
  public:
    static constexpr std::string_view kTypeName = "parallaxHills";
    struct Layer {
        std::vector<engine::ObjectRef> tiles;  // side by side, each one strip wide
        float width = 0;                       // world width of one strip
        float follow = 0;  // how much of the camera's motion the layer shares (1: none seen)
        float rise = 0;    // how much of the camera's height it shares
        float lift = 0;    // its foot above the horizon
    };
    std::vector<Layer> layers;
    float horizon = 0;  // world height of the ground's surface
    // The highest a strip's foot may stand: below the top of the ground, so that no sky ever
    // shows between the hills and the world in front of them.
    float footCeiling = 0;

    void update() override;
    void fields(engine::Fields& f) const override;

  private:
    // The camera's place and the shade the strips were last put for.
    bool placed_ = false;
    engine::Vec2 placedAt_{};
    float placedShade_ = 0;
};

}  // namespace game
