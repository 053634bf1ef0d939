/*
 * Shows which button of a menu is chosen by switching that button's children on, and keeps
 * selectedInt of the chosen one in the settings, where start() finds it.
 */
#include "ui/select_menu_ui.hpp"

#include "base/settings_keys.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"

namespace game {

namespace {
void setChildrenActive(engine::GameObject& obj, bool on) {
    for (auto* c : obj.children()) c->setActive(on);
}
}  // namespace

void selectMenuUI::start() {
    if (engine().settings.getInt(keys::globalSelected, keys::kDefaultSelected) == selectedInt)
        setChildrenActive(gameObject(), true);
}

void selectMenuUI::OnClickSelect() {
    // Clearing comes first, since buttonList may also hold this button.
    DeselectOtherButtons();
    setChildrenActive(gameObject(), true);
    engine().settings.setInt(keys::globalSelected, selectedInt);
}

void selectMenuUI::DeselectOtherButtons() {
    for (engine::GameObject* b : buttonList)
        if (b) setChildrenActive(*b, false);
}

void selectMenuUI::fields(engine::Fields& f) const {
    f("selectedInt", selectedInt);
    f("buttonList", buttonList);
}

}  // namespace game
