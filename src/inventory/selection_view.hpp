#pragma once
// What the bar tells about the chosen slot: the material's name for a moment above the bar, and
// a "held" slot beside the bag button while the chosen slot lives only in the bag.
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/ref.hpp"
#include "engine/ui.hpp"

namespace game {

class selectionView : public engine::GameBehaviour<selectionView> {
  public:
    static constexpr std::string_view kTypeName = "selectionView";
    // The name shows this long in game time, fading out over the last part.
    static constexpr double kNameSeconds = 1.5;
    static constexpr double kNameFade = 0.4;

    engine::ObjectRef nameLabel;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> nameBack;
    engine::ObjectRef held;              // shown while the chosen slot is not on the bar
    engine::Ref<engine::Image> heldIcon;
    engine::Ref<engine::Text> heldCount;

    // A slot was chosen (in the bar or the bag): its material's name shows.
    void chosen(int slot);
    void update() override;

  private:
    void showHeld();
    void fadeName();
    double shownAt_ = -1;
    engine::Color textColour_{1, 1, 1, 1};
    engine::Color backColour_{0, 0, 0, 0.6f};
    bool coloursKept_ = false;
};

}  // namespace game
