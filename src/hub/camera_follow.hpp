#pragma once
// Keeps the sky, sun and clouds with the view and eases the camera towards the player.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class cameraFollow : public engine::GameBehaviour<cameraFollow> {
  public:
    static constexpr std::string_view kTypeName = "cameraFollow";

    engine::ObjectRef player;
    engine::ObjectRef sun;
    engine::ObjectRef moon;
    engine::ObjectRef oblaciGroup;  // the cloud layer
    float difX = 0;
    float difY = 0;
    bool follow = false;

    static constexpr float kEaseX = 20.0f;
    static constexpr float kEaseY = 0.125f;
    static constexpr float kDepth = -10.0f;
    static constexpr float kCloudDepth = 405.0f;
    static constexpr float kSunHeight = 15.0f;
    static constexpr float kSkyDivisor = -38.0f;

    void awake() override { follow = true; }
    void update() override;
    void fields(engine::Fields& f) const override;
};

}  // namespace game
