#pragma once
// Handlers of the inventory slot buttons and of the button that opens the long inventory.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class inventoryUI : public engine::GameBehaviour<inventoryUI> {
public:
    static constexpr std::string_view kTypeName = "inventoryUI";

    int invNumber = 0;  // the slot this button shows

    // A tap on a slot button: selects its slot and puts the selection frame on it.
    void onClickShortInventory();
    // The inventory button: opens or closes the long inventory.
    void onClickLongActive();

    void fields(engine::Fields& f) const override { f("invNumber", invNumber); }
};

}  // namespace game
