#pragma once
// Keeps a top HUD panel clear of the ad banner: while the banner shows along the top of the
// screen, the panel sits under it; when it goes, the panel goes back.
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/types.hpp"

namespace game {

class belowBanner : public engine::GameBehaviour<belowBanner> {
  public:
    static constexpr std::string_view kTypeName = "belowBanner";
    void start() override;
    void update() override;
    void fields(engine::Fields& f) const override;

  private:
    engine::Vec2 home_{};
    bool lowered_ = false;
};

}  // namespace game
