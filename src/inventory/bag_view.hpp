#pragma once
// The bag (the long inventory panel): lays its slot buttons out grouped by the families of the
// starting contents, each group under a caption, and keeps the dimming layer behind it showing
// while it is open. Every slot keeps its place for the whole game: a drag changes what two
// slots hold, never where they are.
#include <array>
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/ref.hpp"
#include "engine/ui.hpp"
#include "inventory/bag_order.hpp"

namespace game {

class bagView : public engine::GameBehaviour<bagView> {
  public:
    static constexpr std::string_view kTypeName = "bagView";

    // Layout, canvas units.
    static constexpr float kSlot = 66.0f;
    static constexpr float kIconShare = 0.8f;
    static constexpr float kBackingShare = 0.78f;
    static constexpr float kGap = 6.0f;
    static constexpr float kGroupGap = 18.0f;
    static constexpr float kCaption = 20.0f;  // the caption band above each row of slots
    static constexpr float kRowGap = 4.0f;
    static constexpr float kPad = 18.0f;
    static constexpr float kTitle = 46.0f;  // the title band, with the close button
    static constexpr int kColumns = 12;
    static constexpr float kCaptionFont = 15.0f;
    static constexpr float kWidth = 2 * kPad + kColumns * (kSlot + kGap) - kGap;
    static float widthFor(int columns) {
        return 2 * kPad + static_cast<float>(columns) * (kSlot + kGap) - kGap;
    }

    int columns = kColumns;  // slots a row (fewer on a narrow screen)

    struct Cell {
        engine::ObjectRef button;   // a slot button of the record
        engine::ObjectRef backing;  // the lighter square drawn under its icon
    };
    std::vector<Cell> cells;  // the bag's slots, in record order
    std::array<engine::ObjectRef, kBagFamilies> captions;
    engine::ObjectRef dimmer;

    // The bag was opened: shows the dimming layer and lays the slots out.
    void opened();
    // The bag was closed: the dimming layer goes with it.
    void closed();
    // Places every slot by the family it starts a game with.
    void layOut();
    void update() override;
    void onDisable() override { closed(); }

  private:
    std::vector<BagFamily> startingFamilies() const;
};

}  // namespace game
