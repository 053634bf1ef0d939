#include "control/parallax_hills.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render.hpp"
#include "engine/scene.hpp"
#include "hub/camera_follow.hpp"
#include "hub/display.hpp"

namespace game {

void parallaxHills::update() {
    engine::GameObject* cam = scene().mainCamera();
    if (!cam) return;
    const engine::Vec3 c = cam->position();
    display* d = display::of(scene());
    // The sky's own night shade (see cameraFollow), so the hills dim with it.
    const float v = d ? d->weatherTime / cameraFollow::kSkyDivisor + 1.0f : 1.0f;
    // Where neither the camera nor the shade changed, every strip already stands where it goes.
    if (placed_ && c.x == placedAt_.x && c.y == placedAt_.y && v == placedShade_) return;
    placed_ = true;
    placedAt_ = {c.x, c.y};
    placedShade_ = v;
    for (const Layer& layer : layers) {
        if (layer.tiles.empty() || layer.width <= 0) continue;
        const float origin = c.x * layer.follow;
        // The tile row is shifted by whole strips so that it always spans the camera.
        const float shift = std::round((c.x - origin) / layer.width);
        const float y = std::min(footCeiling, horizon + layer.lift + (c.y - horizon) * layer.rise);
        const float half = static_cast<float>(layer.tiles.size() - 1) * 0.5f;
        for (std::size_t i = 0; i < layer.tiles.size(); ++i) {
            engine::GameObject* t = layer.tiles[i];
            if (!t) continue;
            const float x = origin + (shift + static_cast<float>(i) - half) * layer.width;
            t->setPosition(engine::Vec3{x, y, 0});
            if (auto* sr = t->getComponent<engine::SpriteRenderer>()) sr->color = {v, v, v, 1};
        }
    }
}

void parallaxHills::fields(engine::Fields& f) const {
    f("horizon", horizon);
    f("layers", static_cast<int>(layers.size()));
}

}  // namespace game
