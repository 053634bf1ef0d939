/*
 * Copies a block template into the scene and darkens it by depth before it goes live. The shade is
 * multiplied into the copy's own colour, so a tinted template keeps its hue.
 */
#include "base/world_block.hpp"

#include <algorithm>

#include "base/catalogue.hpp"
#include "base/grid.hpp"
#include "engine/render.hpp"

namespace game {

float depthShade(float y) {
    constexpr int kLitDownTo = -1;        // the soil's last row under the surface
    constexpr float kPerRow = 0.025f;     // light lost per row below it
    constexpr float kDarkest = 0.5f;
    const int row = cellIndex(y);
    if (row >= kLitDownTo) return 1.0f;
    // Row -11 is ten rows below the limit and gets 1 - 10 * 0.025 = 0.75. From row -21 down the
    // value stays at 0.5.
    return std::max(kDarkest, 1.0f - static_cast<float>(kLitDownTo - row) * kPerRow);
}

engine::GameObject& placeWorldBlock(engine::Scene& scene, const engine::GameObject& tmpl,
                                    engine::Vec2 at, engine::GameObject* folder,
                                    const std::function<void(engine::GameObject&)>& prepare,
                                    float depth) {
    engine::GameObject& copy = scene.instantiate(tmpl, {at.x, at.y, depth}, folder);
    copy.setRotation(0);
    if (copy.tag == kTagBlock)
        if (auto* sr = copy.getComponent<engine::SpriteRenderer>()) {
            const float shade = depthShade(at.y);
            sr->color = {sr->color.r * shade, sr->color.g * shade, sr->color.b * shade, sr->color.a};
        }
    // Runs after shading, so a colour set by prepare is final.
    if (prepare) prepare(copy);
    copy.setActive(true);
    return copy;
}

}  // namespace game
