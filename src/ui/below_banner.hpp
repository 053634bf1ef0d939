#pragma once
// Keeps a top HUD panel clear of the ad banner: while the banner shows along the top of the
// screen, a panel that it would cover sits under it; when it goes, the panel goes back. A panel
// placed below the banner's strip stays where it is.
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/types.hpp"

namespace game {

class belowBanner : public engine::GameBehaviour<belowBanner> {
  public:
    static constexpr std::string_view kTypeName = "belowBanner";
    void start() override;
    void update() override;
    // The panel was given a new place (the screen turned): it is there now, and moves under the
    // banner from there if the banner covers it.
    void rehome(engine::Vec2 home);
    void fields(engine::Fields& f) const override;

  private:
    bool inBannersStrip() const;
    engine::Vec2 home_{};
    bool lowered_ = false;
};

}  // namespace game
