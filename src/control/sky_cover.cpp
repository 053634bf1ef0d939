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
    // The sky sits on the camera's position, which a portrait view shows below its middle: it
    // reaches as far both ways as the farther edge of the view.
    const engine::Rect v = cam->worldView();
    const float c = camObj->position().y;
    const float view = 2.0f * std::max(v.y + v.h - c, c - v.y) * 1.05f;
    const float want = std::max(ownScaleY_, view / spriteHeight);
    const engine::Vec2 s = gameObject().localScale();
    if (want != s.y) gameObject().setLocalScale({s.x, want});
}

}  // namespace game
