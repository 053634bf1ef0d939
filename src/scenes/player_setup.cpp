#include <fmt/format.h>

#include "control/display.hpp"
#include "control/game_settings.hpp"
#include "engine/render.hpp"
#include "player/stick.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/scene_parts.hpp"

namespace game {

using engine::GameObject;

void buildPlayerAndInventory(engine::Scene& s, const GameAssets& a, display& d, GameCanvases&) {
    constexpr int kCharacterOrder = 20;
    int colour = s.engine().settings.getInt(keys::stickColor, keys::kDefaultColor);
    if (colour < 1 || colour > 4) colour = keys::kDefaultColor;
    for (int n = 1; n <= 3; ++n) {
        GameObject& c = s.create("stick");
        c.addComponent<engine::SpriteRenderer>(
            kit::sprite(a, fmt::format("character{}c{}:idle", n, colour)), kCharacterOrder);
        c.setActive(false);
        d.characters.push_back(&c);
    }
    d.selectedCharacter = d.characters.front();
}

}  // namespace game
