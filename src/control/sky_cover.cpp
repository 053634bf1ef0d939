/*
 * Each frame the vertical scale is recomputed from the screen height and the camera's zoom, with
 * the scale read in start as its lower limit; the horizontal scale is kept.
 */
#include "control/sky_cover.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "engine/scene.hpp"

namespace game {

void skyCover::start() {
    ownScaleY_ = gameObject().localScale().y;
}

void skyCover::update() {
    engine::GameObject* camObj = scene().mainCamera();
    auto* cam = camObj ? camObj->getComponent<engine::Camera>() : nullptr;
    auto* sr = gameObject().getComponent<engine::SpriteRenderer>();
    const engine::SpriteRegion* r = sr ? engine().atlas().region(sr->sprite) : nullptr;
    if (!cam || !r || r->h <= 0) return;
    const float ppu = engine::pixelsPerUnitOf(*r);
    const float spriteHeight = static_cast<float>(r->h) / ppu;
    // World units plus 5% to spare: 1080 pixels at 90 per unit give 12, so 12.6.
    const float view =
        static_cast<float>(engine().screenHeight()) / cam->pixelsPerWorldUnit() * 1.05f;
    const float want = std::max(ownScaleY_, view / spriteHeight);
    const engine::Vec2 s = gameObject().localScale();
    if (want != s.y) gameObject().setLocalScale({s.x, want});
}

}  // namespace game
