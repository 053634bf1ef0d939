#pragma once
// The craft button and the two crafting panels it opens: the crafting-table panel when a crafting
// table stands within the player's reach, the hand-crafting panel otherwise, each refreshed as it
// opens. A shade behind the open panel takes a tap anywhere else and puts the panel away.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class display;

// A crafting table block within reach of the player.
bool craftingTableInReach(display& d);

class craftScreen : public engine::GameBehaviour<craftScreen> {
  public:
    static constexpr std::string_view kTypeName = "craftScreen";
    // A crafting table within this distance of the player is in reach (the touch reach).
    static constexpr float kReach = 4.0f;
    static constexpr std::string_view kTableName = "craftingTable(Clone)";

    engine::ObjectRef craftButton;  // the HUD button, shown while the inventory bar is
    engine::ObjectRef shade;        // behind the open panel, over everything else

    // The craft button: opens the panel that fits where the player stands, or closes it.
    void onClickCraft();
    // Puts away whichever crafting panel is open. After a craft the chosen material's name
    // shows afresh over the bar, which the panel may have covered.
    void close();
    // A craft went through on an open panel.
    void made() { madeWhileOpen_ = true; }
    bool isOpen() const;
    // A crafting table block within reach of the player.
    bool tableInReach() const;

    // The button comes and goes with the inventory bar; an open panel goes when the button
    // does (the end of a game) and the table panel when its table is out of reach.
    void update() override;

    void fields(engine::Fields& f) const override;
    void remapReferences(const engine::RefMap& m) override;

  private:
    engine::GameObject* handPanel() const;
    engine::GameObject* bar() const;
    bool madeWhileOpen_ = false;
};

}  // namespace game
