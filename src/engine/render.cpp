/*
 * Converts between screen pixels and world units around the camera's position. The view rectangle
 * and both point mappings share one scale and one focus point, worked out afresh from the window
 * size on each call, so they agree.
 */
#include "engine/render.hpp"

#include <algorithm>

#include "engine/engine.hpp"

namespace engine {

void SpriteRenderer::fields(Fields& f) const {
    f("sprite", sprite);
    f("sortingOrder", sortingOrder);
    f("color", color);
}

float Camera::pixelsPerWorldUnit() const {
    // The size is half the view's height on screens 16:9 or wider; a narrower or portrait screen
    // keeps the view's 16:9 width and shows more above and below instead.
    float h = static_cast<float>(engine().screenHeight());
    float w = static_cast<float>(engine().screenWidth());
    float span = std::min(h, w * 9.0f / 16.0f);
    // A 1080x1920 screen at size 5 gives 607.5 / 10 = 60.75 pixels per unit. The fallback of 1
    // keeps callers from dividing by zero.
    return orthographicSize > 0 && span > 0 ? span / (2.0f * orthographicSize) : 1.0f;
}

Vec2 Camera::focusOnScreen() const {
    float w = static_cast<float>(engine().screenWidth());
    float h = static_cast<float>(engine().screenHeight());
    return {w * 0.5f, h * (h > w ? portraitFocus : 0.5f)};
}

Rect Camera::worldView() const {
    float ppu = pixelsPerWorldUnit();
    Vec3 c = gameObject().position();
    Vec2 f = focusOnScreen();
    float w = static_cast<float>(engine().screenWidth()) / ppu;
    float h = static_cast<float>(engine().screenHeight()) / ppu;
    // World y grows upwards but f.y counts down from the screen's top, so the top edge lies above
    // the camera.
    float top = c.y + f.y / ppu;
    return {c.x - f.x / ppu, top - h, w, h};
}

Vec2 Camera::screenToWorld(Vec2 s) const {
    float ppu = pixelsPerWorldUnit();
    Vec3 c = gameObject().position();
    Vec2 f = focusOnScreen();
    // Exact inverse of worldToScreen, y flip included.
    return {c.x + (s.x - f.x) / ppu, c.y - (s.y - f.y) / ppu};
}

Vec2 Camera::worldToScreen(Vec2 p) const {
    float ppu = pixelsPerWorldUnit();
    Vec3 c = gameObject().position();
    Vec2 f = focusOnScreen();
    return {f.x + (p.x - c.x) * ppu, f.y - (p.y - c.y) * ppu};
}

}  // namespace engine
