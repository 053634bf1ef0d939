/*
 * Turns anchored UI rectangles into screen rectangles and lists UI objects in drawing order.
 * layoutOf recurses up to the layout root, which spans the whole screen at the scale uiScale
 * gives, and layoutUnder then applies each object's rect and local scale on the way back down.
 * screenRectOf converts the result to pixels. No layout is stored, so each layoutOf call works
 * through the parents again.
 */
#include "engine/ui_layout.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene.hpp"
#include "engine/ui.hpp"

namespace engine {

float uiScale(float screenW, float screenH, bool turning) {
    bool upright = turning && isPortrait(screenW, screenH);
    float refW = upright ? kReferenceHeight : kReferenceWidth;
    float refH = upright ? kReferenceWidth : kReferenceHeight;
    // The smaller ratio keeps the whole reference visible. A 720x1280 screen gives 1 on a turning
    // canvas, but min(1.78, 0.5625) = 0.5625 on one that does not turn.
    float scale = std::min(screenH / refH, screenW / refW);
    // A window of zero size would give 0, and layoutOf divides by this scale.
    return scale > 0 ? scale : 1.0f;
}

namespace {
bool onTurningCanvas(const GameObject& obj) {
    const GameObject* root = &obj;
    while (root->parent() && !root->getComponent<Canvas>()) root = root->parent();
    const auto* c = root->getComponent<Canvas>();
    return c && c->turnsWithScreen;
}
}  // namespace

float uiScaleOf(const GameObject& obj, float screenW, float screenH) {
    return uiScale(screenW, screenH, onTurningCanvas(obj));
}

bool isLayoutRoot(const GameObject& obj) {
    return obj.getComponent<Canvas>() != nullptr || !obj.parent();
}

UiLayout layoutOf(const GameObject& obj, float screenW, float screenH) {
    if (isLayoutRoot(obj)) {
        UiLayout base;
        float scale = uiScaleOf(obj, screenW, screenH);
        base.rect = {0, 0, screenW / scale, screenH / scale};
        // Canvas y 0 lands on the bottom pixel edge, screenH, and rising y moves up the screen.
        base.toScreen = {scale, -scale, 0, screenH};
        return base;
    }
    return layoutUnder(obj, layoutOf(*obj.parent(), screenW, screenH));
}

UiLayout layoutUnder(const GameObject& obj, const UiLayout& p) {
    UiLayout out;
    const auto* rt = obj.getComponent<UIRect>();
    out.rect = rt ? rt->canvasRect(p.rect) : p.rect;
    Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    Vec2 s = obj.localScale();
    float px = out.rect.x + pivot.x * out.rect.w;
    float py = out.rect.y + pivot.y * out.rect.h;
    // Scales about the pivot, which stays in place: with the pivot at 100 and a scale of 2 the
    // offset is -100, so 100 stays 100 and 110 becomes 120.
    Affine own{s.x, s.y, px - px * s.x, py - py * s.y};
    out.toScreen = own.then(p.toScreen);
    return out;
}

Rect screenRectOf(const UiLayout& l) {
    // The y flip puts the rect's top corner at the smaller pixel y, hence the min and abs below;
    // they also cover negative local scales.
    Vec2 a = l.toScreen.apply({l.rect.x, l.rect.y});
    Vec2 b = l.toScreen.apply({l.rect.x + l.rect.w, l.rect.y + l.rect.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void collectUi(const Scene& scene, std::vector<GameObject*>& out) {
    std::vector<std::pair<int, GameObject*>> canvases;
    for (auto* o : scene.withTrait(GameObject::kCanvas)) {
        if (!o->has(GameObject::kCanvas) || !o->live()) continue;
        auto* c = o->getComponent<Canvas>();
        if (!c) continue;
        bool nested = false;
        // A canvas under another one is skipped as a starting point, since the walk from the outer
        // canvas reaches it and it would be listed twice.
        for (auto* p = o->parent(); p; p = p->parent())
            if (p->getComponent<Canvas>()) nested = true;
        if (!nested) canvases.emplace_back(c->sortingOrder, o);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    auto walk = [&](auto&& self, GameObject* o) -> void {
        out.push_back(o);
        for (std::size_t i = 0; i < o->children().size(); ++i) {
            GameObject* ch = o->children()[i];
            // Skipping an inactive child leaves out its whole subtree.
            if (ch->activeSelf()) self(self, ch);
        }
    };
    for (auto& [order, c] : canvases) walk(walk, c);
}

}  // namespace engine
