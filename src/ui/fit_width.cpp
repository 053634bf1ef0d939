/*
 * Scales the panel evenly by the ratio of available to needed width, and never above 1.
 */
#include "ui/fit_width.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"

namespace game {

void fitWidth::update() {
    auto* r = gameObject().getComponent<engine::UIRect>();
    const engine::GameObject* parent = gameObject().parent();
    if (!r || !parent) return;
    float w = static_cast<float>(engine().screenWidth());
    float h = static_cast<float>(engine().screenHeight());
    float room = engine::layoutOf(*parent, w, h).rect.w - 2 * margin;
    float width = r->canvasRect(engine::layoutOf(*parent, w, h).rect).w;
    // A parent 332 wide with margin 16 leaves 300, so a width of 400 gives 0.75. Negative room
    // becomes 0, and a zero width keeps 1.
    float scale = width > room && width > 0 ? std::max(0.0f, room) / width : 1.0f;
    if (gameObject().localScale().x != scale) gameObject().setLocalScale({scale, scale});
}

}  // namespace game
