#pragma once
// Where UI objects sit on the screen: anchors on the 1280x720 reference canvas, scaled so that the
// whole reference fits the window (by its height on wide screens, by its width on narrow and
// portrait ones; the canvas then reaches past the reference on the longer side), and the order
// canvases and their children are drawn and hit in. A canvas that turns with the screen takes the
// reference upright (720x1280) on a portrait screen instead.
#include <vector>

#include "engine/game_object.hpp"
#include "engine/types.hpp"

namespace engine {

class Scene;

// Maps canvas units (y up) to screen pixels (y down).
struct Affine {
    float sx = 1, sy = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    Affine then(const Affine& outer) const {  // outer(this(p))
        return {sx * outer.sx, sy * outer.sy, tx * outer.sx + outer.tx, ty * outer.sy + outer.ty};
    }
};

struct UiLayout {
    Rect rect;  // canvas units, y up, before own scale
    Affine toScreen;
};

// A screen taller than it is wide.
inline bool isPortrait(float screenW, float screenH) {
    return screenH > screenW;
}
// Screen pixels per canvas unit for a window of this size; turning: the canvas turns with the
// screen (Canvas::turnsWithScreen).
float uiScale(float screenW, float screenH, bool turning = false);
// The scale of the canvas the object lies on.
float uiScaleOf(const GameObject& obj, float screenW, float screenH);
UiLayout layoutOf(const GameObject& obj, float screenW, float screenH);
// A canvas, or an object without a parent: laid out over the whole screen.
bool isLayoutRoot(const GameObject& obj);
// The layout of an object that is not a root, given its parent's.
UiLayout layoutUnder(const GameObject& obj, const UiLayout& parent);
Rect screenRectOf(const UiLayout& l);
// The live UI objects of a scene, drawing order (canvases by sorting order, then pre-order).
void collectUi(const Scene& scene, std::vector<GameObject*>& out);

}  // namespace engine
