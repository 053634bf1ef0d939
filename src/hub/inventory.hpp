#pragma once
// The player's inventory record: three parallel arrays of 40 slots.
#include <array>
#include <string>
#include <string_view>

namespace game {

class Inventory {
  public:
    static constexpr int kSlots = 40;
    std::array<std::string, kSlots> itemName{};  // empty: no content
    std::array<int, kSlots> itemValue{};
    std::array<int, kSlots> itemIndex{};

    // Rearranging is done by the inventory screens; this leaves the record as it is.
    void changeItem(int firstIndex, int secondIndex);
    // The record's type text; writes the slots to the debug log as a diagnostic.
    std::string ToString() const;
    bool occupied(int slot) const {
        return slot >= 0 && slot < kSlots && !itemName[static_cast<std::size_t>(slot)].empty();
    }
    // The first slot holding that kind, or -1.
    int slotHolding(std::string_view kind) const;
    // The first slot with nothing in it (a count below 1, as the screens see it), or -1.
    int firstEmpty() const;
    // The kind name in a slot; "" for an empty slot or one out of range.
    const std::string& nameAt(int slot) const {
        static const std::string kNone;
        return slot >= 0 && slot < kSlots ? itemName[static_cast<std::size_t>(slot)] : kNone;
    }
};

}  // namespace game
