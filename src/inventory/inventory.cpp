#include "inventory/inventory.hpp"

#include <iostream>

namespace game {

void Inventory::changeItem(int, int) {}

std::string Inventory::ToString() const {
    // A diagnostic of the first 39 slots: names, then counts, then item numbers.
    constexpr std::size_t kListed = kSlots - 1;
    for (std::size_t i = 0; i < kListed; ++i) std::clog << itemName[i] << '\n';
    for (std::size_t i = 0; i < kListed; ++i) std::clog << itemValue[i] << '\n';
    for (std::size_t i = 0; i < kListed; ++i) std::clog << itemIndex[i] << '\n';
    return "Inventory";
}

}  // namespace game
