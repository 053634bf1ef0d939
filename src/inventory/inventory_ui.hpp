#pragma once
// Handlers of the inventory slot buttons (player's and chest's) and of the button that opens
// the long inventory: selecting, dragging to move or swap, and the screens' ad moments.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class chest;
class display;

class inventoryUI : public engine::GameBehaviour<inventoryUI> {
  public:
    static constexpr std::string_view kTypeName = "inventoryUI";
    static constexpr float kMarkerScale = 1.35f;

    int invNumber = 0;  // the slot this button shows

    // The press on a slot button: starts a drag.
    void OnButtonPressed();
    // A tap on a slot button of the player's inventory: selects its slot.
    void onClickShortInventory();
    // Selects this slot as a tap does, without the tap's ad moment: the frame moves to it and
    // its material's name shows above the bar.
    void choose();
    // The selection frame moves to this slot and the action buttons follow what it holds.
    void markSelected();
    // The inventory button: opens or closes the long inventory.
    void onClickLongActive();
    // Closes the long inventory when it is open, as the inventory button does (the bag's close
    // button and a tap beside the bag come here).
    void closeLongInventory();
    // Completes a drag released over this button.
    void update() override;

    void fields(engine::Fields& f) const override { f("invNumber", invNumber); }

    static constexpr std::string_view kChestParent = "ChestInventory";

  private:
    bool isChestButton(const engine::GameObject& button) const;
    bool pointerOverMe() const;
    chest* chestInReach(display& d) const;
};

}  // namespace game
