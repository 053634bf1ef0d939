#include "engine/render.hpp"

#include "engine/engine.hpp"

namespace engine {

void SpriteRenderer::fields(Fields& f) const {
    f("sprite", sprite);
    f("sortingOrder", sortingOrder);
    f("color", color);
}

float Camera::pixelsPerWorldUnit() const {
    float h = static_cast<float>(engine().screenHeight());
    return orthographicSize > 0 ? h / (2.0f * orthographicSize) : 1.0f;
}

Vec2 Camera::screenToWorld(Vec2 s) const {
    float ppu = pixelsPerWorldUnit();
    Vec3 c = gameObject().position();
    float w = static_cast<float>(engine().screenWidth());
    float h = static_cast<float>(engine().screenHeight());
    return {c.x + (s.x - w * 0.5f) / ppu, c.y - (s.y - h * 0.5f) / ppu};
}

Vec2 Camera::worldToScreen(Vec2 p) const {
    float ppu = pixelsPerWorldUnit();
    Vec3 c = gameObject().position();
    float w = static_cast<float>(engine().screenWidth());
    float h = static_cast<float>(engine().screenHeight());
    return {w * 0.5f + (p.x - c.x) * ppu, h * 0.5f - (p.y - c.y) * ppu};
}

}  // namespace engine
