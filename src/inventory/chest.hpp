#pragma once
// A chest block: 14 slots of items, shown on the chest panel's buttons, spilled when broken.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"

namespace game {

class chest : public engine::GameBehaviour<chest> {
  public:
    static constexpr std::string_view kTypeName = "chest";
    static constexpr int kSlots = 14;

    // The chest panel's slot buttons: child 0 the icon image, child 1 the count text.
    std::vector<engine::ObjectRef> buttons;
    std::array<std::string, kSlots> itemName{};  // empty: no content
    std::array<int, kSlots> itemValue{};
    std::array<int, kSlots> itemIndex{};

    void start() override;
    // Every slot empty.
    void resetItems();
    // Shows the slots on buttons.
    void LoadItems();
    // One dropped item per unit of every slot, at the chest; the slots end empty.
    void OnDestroyDropItems();

    void fields(engine::Fields& f) const override;
};

}  // namespace game
