/*
 * Searches the slot arrays from index 0 upwards, so the lowest matching slot wins, and dumps them
 * to std::clog.
 */
#include "hub/inventory.hpp"

#include <iostream>

namespace game {

void Inventory::changeItem(int, int) {}

int Inventory::slotHolding(std::string_view kind) const {
    for (int slot = 0; slot < kSlots; ++slot) {
        auto i = static_cast<std::size_t>(slot);
        // The count must be at least 1 as well: a slot still named "sand" with count 0 is skipped
        // here and counts as free in firstEmpty.
        if (itemValue[i] >= 1 && itemName[i] == kind) return slot;
    }
    return -1;
}

int Inventory::firstEmpty() const {
    for (int slot = 0; slot < kSlots; ++slot)
        if (itemValue[static_cast<std::size_t>(slot)] < 1) return slot;
    return -1;
}

std::string Inventory::ToString() const {
    // A diagnostic of the first 39 slots: names, then counts, then item numbers.
    constexpr std::size_t kListed = kSlots - 1;
    for (std::size_t i = 0; i < kListed; ++i) std::clog << itemName[i] << '\n';
    for (std::size_t i = 0; i < kListed; ++i) std::clog << itemValue[i] << '\n';
    for (std::size_t i = 0; i < kListed; ++i) std::clog << itemIndex[i] << '\n';
    return "Inventory";
}

}  // namespace game
