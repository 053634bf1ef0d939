#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/routine.hpp"
#include "ui/pause_button.hpp"
#include "ui/pause_menu_ui.hpp"

namespace game {

// Each closes its panel when it is open and says whether it did, topmost panel first.
using PanelClosers = std::vector<std::function<bool()>>;

// Closes the first open panel of the list: what Escape (Back on Android) does first.
bool closeTopmost(const PanelClosers& closers);

// Leaving the app or the window mid-game pauses it, as the pause button would but without the
// button's ad chance. Escape on desktop (Back on Android) closes the topmost open panel (a
// crafting panel, the bag), and otherwise pauses and continues.
class autoPause : public engine::GameBehaviour<autoPause> {
  public:
    static constexpr std::string_view kTypeName = "autoPause";
    engine::Ref<pauseButton> button;  // the HUD's pause button
    engine::Ref<PauseMenuUI> resume;  // the pause panel's Continue button
    PanelClosers closers;             // panels over the game, topmost first
    void update() override;

  private:
    bool playing() const;
    bool typedLastFrame_ = false;  // Escape that closed the keyboard is not a pause
};

// The menu's Escape (Back): closes its topmost open panel (the confirmation, how to play).
class escapeClosesPanels : public engine::GameBehaviour<escapeClosesPanels> {
  public:
    static constexpr std::string_view kTypeName = "escapeClosesPanels";
    PanelClosers closers;
    void update() override;
};

}  // namespace game
