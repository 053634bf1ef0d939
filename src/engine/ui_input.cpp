// The engine's UI input: hit tests topmost first, button presses and clicks, joysticks.
#include <algorithm>
#include <cmath>

#include "engine/engine.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"

namespace engine {

Rect Engine::uiScreenRect(const GameObject& obj) const {
    return screenRectOf(
        layoutOf(obj, static_cast<float>(screenWidth()), static_cast<float>(screenHeight())));
}

std::vector<GameObject*> Engine::uiHitAll(Vec2 s) const {
    std::vector<GameObject*> hits;
    if (!scene_) return hits;
    std::vector<GameObject*> ui;
    collectUi(*scene_, ui);
    // The overlay lies over the scene: it is hit first.
    if (overlay_) collectUi(*overlay_, ui);
    // collectUi lists objects in drawing order and the overlay was appended last, so walking
    // backwards puts the topmost object first; uiHit relies on that when it takes the front.
    for (auto it = ui.rbegin(); it != ui.rend(); ++it) {
        GameObject* o = *it;
        bool target = false;
        if (auto* img = o->getComponent<Image>()) target = img->enabled && img->raycastTarget;
        if (auto* t = o->getComponent<Text>()) target = target || (t->enabled && t->raycastTarget);
        if (!target) continue;
        if (uiScreenRect(*o).contains(s.x, s.y)) hits.push_back(o);
    }
    return hits;
}

GameObject* Engine::uiHit(Vec2 s) const {
    auto all = uiHitAll(s);
    return all.empty() ? nullptr : all.front();
}

namespace {
// Climbs from the hit object to the nearest Button, so a hit on a label inside a button counts for
// the button. A Button that is not interactable ends the climb with null instead of passing the
// hit to one further up. The canvas object itself is still checked before the climb stops.
Button* buttonAt(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        if (auto* b = o->getComponent<Button>()) return b->interactable ? b : nullptr;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}
}  // namespace

void Engine::processUi() {
    // Joysticks take the touches that begin on them.
    std::vector<Joystick*> sticks;
    for (auto* o : scene_->withTrait(GameObject::kSteers))
        if (o->has(GameObject::kSteers) && o->live())
            if (auto* j = o->getComponent<Joystick>()) sticks.push_back(j);

    for (const Touch& t : input.touches()) {
        if (t.phase == TouchPhase::Began) {
            GameObject* hit = uiHit(t.position);
            if (!hit) continue;
            input.markOverUI(t.fingerId);
            // A stick takes the finger only when it has none yet and the hit is the stick's own
            // object or a direct child of it; deeper descendants do not count.
            for (Joystick* j : sticks)
                if (j->touchId < 0 && j->steering() &&
                    (hit == &j->gameObject() || hit->parent() == &j->gameObject()))
                    j->touchId = t.fingerId;
            if (Button* b = buttonAt(hit)) {
                b->pressed = true;
                presses_.push_back({t.fingerId, &b->gameObject()});
                if (b->onPress) b->onPress();
            }
        } else if (t.phase == TouchPhase::Ended) {
            // The index moves on only past entries of other fingers, because erasing shifts the
            // next entry into the current slot.
            for (std::size_t i = 0; i < presses_.size();) {
                if (presses_[i].finger != t.fingerId) {
                    ++i;
                    continue;
                }
                GameObject* obj = presses_[i].button.get();
                // The entry goes before the callbacks run, so it is already gone whatever they do;
                // the object pointer was taken out first.
                presses_.erase(presses_.begin() + static_cast<long>(i));
                if (!obj) continue;
                Button* b = obj->getComponent<Button>();
                if (!b) continue;
                b->pressed = false;
                if (b->onRelease) b->onRelease();
                // onRelease may have switched the object off, and then no click follows.
                if (!obj->live()) continue;
                GameObject* hit = uiHit(t.position);
                // A click needs the finger to lift over the button it pressed. Sliding off gives a
                // release without a click, and so does a button that stopped being interactable
                // meanwhile, since buttonAt then returns null.
                if (hit && buttonAt(hit) == b && b->onClick) b->onClick();
            }
        }
    }

    Vec2 keys = input.keyAxes();
    for (Joystick* j : sticks) {
        if (!j->steering()) {
            j->release();
            continue;
        }
        Vec2 axes{};
        Rect r = uiScreenRect(j->gameObject());
        // The lower bound of one pixel keeps the divisions below valid for a rect of zero width.
        float radius = std::max(1.0f, r.w * 0.5f);
        const Touch* t = j->touchId >= 0 ? input.touch(j->touchId) : nullptr;
        if (t && t->phase != TouchPhase::Ended) {
            // Offset from the centre in radii, negated vertically because screen y runs down. With
            // a rect at x 100 and 200 wide, the centre is 200 and the radius 100, so a touch at x
            // 250 gives 0.5.
            Vec2 d{(t->position.x - (r.x + r.w * 0.5f)) / radius,
                   -(t->position.y - (r.y + r.h * 0.5f)) / radius};
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            // Past the rim the direction is kept and the length cut to 1: (3, 4) has length 5 and
            // becomes (0.6, 0.8).
            if (len > 1) d = d * (1.0f / len);
            axes = d;
        } else {
            j->touchId = -1;
            axes = keys;
        }
        if (input.scriptedAxes) axes = *input.scriptedAxes;
        j->horizontal = std::clamp(axes.x, -1.0f, 1.0f);
        j->vertical = std::clamp(axes.y, -1.0f, 1.0f);
        if (GameObject* knob = j->knob.get())
            if (auto* kr = knob->getComponent<UIRect>()) {
                // The radius is in screen pixels but anchoredPosition is in canvas units: 100
                // pixels at a scale of 2 let the knob travel 50 units.
                float canvasRadius = radius / uiScaleOf(*knob, static_cast<float>(screenWidth()),
                                                        static_cast<float>(screenHeight()));
                kr->anchoredPosition = {j->horizontal * canvasRadius, j->vertical * canvasRadius};
            }
    }
}

}  // namespace engine
