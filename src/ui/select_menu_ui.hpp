#pragma once
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/types.hpp"

namespace game {

// One character button of the menu; its children are its highlight.
class selectMenuUI : public engine::GameBehaviour<selectMenuUI> {
  public:
    static constexpr std::string_view kTypeName = "selectMenuUI";
    int selectedInt = 0;
    std::vector<engine::ObjectRef> buttonList;

    void start() override;
    void OnClickSelect();
    void DeselectOtherButtons();
    void fields(engine::Fields& f) const override;
};

}  // namespace game
