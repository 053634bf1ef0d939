#pragma once
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

// The two zoom buttons' handlers.
class zoomButton : public engine::GameBehaviour<zoomButton> {
  public:
    static constexpr std::string_view kTypeName = "zoomButton";
    static constexpr float kZoomStep = 1.3f;
    void OnClickZoomIn();
    void OnClickZoomOut();
};

}  // namespace game
