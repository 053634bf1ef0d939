#pragma once
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/routine.hpp"
#include "ui/pause_button.hpp"
#include "ui/pause_menu_ui.hpp"

namespace game {

// Leaving the app or the window mid-game pauses it, as the pause button would but without the
// button's ad chance; Escape on desktop pauses and continues.
class autoPause : public engine::GameBehaviour<autoPause> {
  public:
    static constexpr std::string_view kTypeName = "autoPause";
    engine::Ref<pauseButton> button;  // the HUD's pause button
    engine::Ref<PauseMenuUI> resume;  // the pause panel's Continue button
    void update() override;

  private:
    bool playing() const;
    bool typedLastFrame_ = false;  // Escape that closed the keyboard is not a pause
};

}  // namespace game
