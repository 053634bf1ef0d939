/*
 * Declares the component behind the colour arrows, with a static table from colour number to
 * colour.
 */
#pragma once
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/types.hpp"

namespace game {

// The colour arrows and swatch.
class leftRightUI : public engine::GameBehaviour<leftRightUI> {
  public:
    static constexpr std::string_view kTypeName = "leftRightUI";
    engine::ObjectRef color;
    // Used by onClickRight to reach the left arrow's component and update its col.
    engine::ObjectRef leftButton;
    int col = 0;

    void start() override;
    void onClickLeft();
    void onClickRight();
    static engine::Color colour(int number);
    void fields(engine::Fields& f) const override;

  private:
    void paint(int number);
    int storedColour() const;
};

}  // namespace game
