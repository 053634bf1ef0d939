#pragma once
// Keeps a panel's top edge clear of the ad banner: while the banner shows along the top of the
// screen, the panel moves down only as far as that takes (on a tall screen, not at all); when the
// banner goes, it goes back. The bag carries it, so the banner never covers the bag's title.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class clearOfBanner : public engine::GameBehaviour<clearOfBanner> {
  public:
    static constexpr std::string_view kTypeName = "clearOfBanner";
    static constexpr float kGap = 4;  // canvas units between the banner and the panel

    void update() override;
    void onDisable() override;
    void fields(engine::Fields& f) const override;

  private:
    float home_ = 0;     // the panel's own height on the screen, as its layout puts it
    float applied_ = 0;  // the height it was given here, to tell a new layout from our move
    float lowered_ = 0;
    bool placed_ = false;
};

}  // namespace game
