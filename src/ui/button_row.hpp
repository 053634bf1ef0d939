#pragma once
// Lines up the shown buttons among the children of a UI object side by side (or one above
// another), centred on a point of the object, each at its own size, with a gap between them: a
// row of buttons some of which come and go stays centred and never leaves a hole. Children that
// are no buttons (a panel's title) keep their places.
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/types.hpp"

namespace game {

class buttonRow : public engine::GameBehaviour<buttonRow> {
  public:
    static constexpr std::string_view kTypeName = "buttonRow";
    bool vertical = false;  // top to bottom instead of left to right
    float gap = 0;          // canvas units between two neighbours
    engine::Vec2 centre{};  // the middle of the row, from the object's centre

    void start() override { arrange(); }
    void update() override { arrange(); }
    // Also called as the scene is built, so that the row is in place before its first frame.
    void arrange();
    void fields(engine::Fields& f) const override;
};

}  // namespace game
