/*
 * Works in two passes: the first collects the active button children and adds up their lengths and
 * gaps, the second places them along one axis around centre.
 */
#include "ui/button_row.hpp"

#include <vector>

#include "engine/ui.hpp"

namespace game {

void buttonRow::arrange() {
    std::vector<engine::UIRect*> shown;
    float total = 0;
    for (engine::GameObject* c : gameObject().children()) {
        auto* r = c->activeSelf() ? c->getComponent<engine::UIRect>() : nullptr;
        if (!r || !c->getComponent<engine::Button>()) continue;
        if (!shown.empty()) total += gap;
        total += vertical ? r->size.y : r->size.x;
        shown.push_back(r);
    }
    float from = 0;  // from the row's start (its left, or its top) to the next child's edge
    for (engine::UIRect* r : shown) {
        const float length = vertical ? r->size.y : r->size.x;
        // Lengths 100 and 60 with a gap of 20 give a total of 180, so the middles land at -40 and
        // 60.
        const float middle = from + length / 2 - total / 2;
        r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
        // y grows upwards, so subtracting puts the first child on top.
        r->anchoredPosition = vertical ? engine::Vec2{centre.x, centre.y - middle}
                                       : engine::Vec2{centre.x + middle, centre.y};
        from += length + gap;
    }
}

void buttonRow::fields(engine::Fields& f) const {
    f("vertical", vertical);
    f("gap", gap);
    f("centre", centre);
}

}  // namespace game
