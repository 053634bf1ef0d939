#pragma once
// A slot button shows its content as child 0 (icon image) and child 1 (count text).
#include <string>

#include "engine/game_object.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/ui.hpp"

namespace game {

inline void showSlot(engine::GameObject& button, engine::SpriteId icon, const std::string& count) {
    if (auto* child = button.child(0))
        if (auto* img = child->getComponent<engine::Image>()) img->sprite = icon;
    if (auto* child = button.child(1))
        if (auto* text = child->getComponent<engine::Text>()) text->text = count;
}

}  // namespace game
