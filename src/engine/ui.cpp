/*
 * Turns anchors, pivot and offset into rectangles, and lists the values that UIRect and Image hand
 * to a Fields object.
 */
#include "engine/ui.hpp"

#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"

namespace engine {

Rect UIRect::canvasRect(const Rect& parent) const {
    float minX = parent.x + anchorMin.x * parent.w;
    float maxX = parent.x + anchorMax.x * parent.w;
    float minY = parent.y + anchorMin.y * parent.h;
    float maxY = parent.y + anchorMax.y * parent.h;
    float w = (maxX - minX) + size.x;
    float h = (maxY - minY) + size.y;
    // The pivot lands at its own fraction of the anchors' span, then is offset: centred anchors
    // and pivot in 1280x720 with no offset give (640, 360), so a 100x100 rect starts at (590,
    // 310).
    float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Rect UIRect::screenRect() const {
    return engine().uiScreenRect(gameObject());
}

void UIRect::fields(Fields& f) const {
    f("anchoredPosition", anchoredPosition);
    f("size", size);
}

void Image::fields(Fields& f) const {
    f("sprite", sprite);
    f("picture", picture);
    f("enabled", enabled);
    f("color", color);
    f("fillAmount", fillAmount);
}

}  // namespace engine
