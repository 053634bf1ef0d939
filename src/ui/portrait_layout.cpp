/*
 * Keeps a portrait and a landscape place for each registered object and switches between them when
 * the screen turns. start records the landscape places, update compares the screen with portrait_,
 * and turn applies the places and then runs the callbacks.
 */
#include "ui/portrait_layout.hpp"

#include "engine/engine.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"
#include "ui/below_banner.hpp"

namespace game {

namespace {

portraitLayout::Place placeOf(const engine::UIRect& r, bool withSize) {
    portraitLayout::Place p{r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition, std::nullopt};
    // An empty size tells put to leave the object's size alone, so a panel that sizes itself is
    // not forced back to an old one.
    if (withSize) p.size = r.size;
    return p;
}

void put(engine::GameObject& obj, const portraitLayout::Place& p) {
    auto* r = obj.getComponent<engine::UIRect>();
    if (!r) return;
    r->anchorMin = p.anchorMin;
    r->anchorMax = p.anchorMax;
    r->pivot = p.pivot;
    r->anchoredPosition = p.pos;
    if (p.size) r->size = *p.size;
    // A panel that makes way for the ad banner measures from its new place.
    if (auto* b = obj.getComponent<belowBanner>()) b->rehome(p.pos);
}

}  // namespace

portraitLayout::Place portraitLayout::at(engine::Vec2 anchor, engine::Vec2 pos,
                                         std::optional<engine::Vec2> size) {
    return at(anchor, anchor, pos, size);
}

portraitLayout::Place portraitLayout::at(engine::Vec2 anchor, engine::Vec2 pivot, engine::Vec2 pos,
                                         std::optional<engine::Vec2> size) {
    return {anchor, anchor, pivot, pos, size};
}

portraitLayout::Place portraitLayout::inset(float left, float top, float right, float bottom) {
    // Insets of left 10, top 20, right 30 and bottom 40 give the offset (-10, 10) and the size
    // (-40, -60). The size is added to the parent's, so a parent 400 wide gives a panel 360 wide,
    // from 10 to 370.
    return {{0, 0},
            {1, 1},
            {0.5f, 0.5f},
            {(left - right) * 0.5f, (bottom - top) * 0.5f},
            engine::Vec2{-(left + right), -(top + bottom)}};
}

// Call this before start, which fills in the landscape place; until then that place is only the
// centred default.
void portraitLayout::add(engine::GameObject& obj, Place portrait) {
    entries_.push_back({&obj, portrait, {}});
}

void portraitLayout::onTurn(std::function<void(bool)> call) {
    onTurn_.push_back(std::move(call));
}

bool portraitLayout::screenIsPortrait() const {
    return engine::isPortrait(static_cast<float>(engine().screenWidth()),
                              static_cast<float>(engine().screenHeight()));
}

void portraitLayout::start() {
    // Where the scene put everything is the landscape layout, whatever the screen is now.
    for (Entry& e : entries_)
        if (engine::GameObject* o = e.obj)
            if (auto* r = o->getComponent<engine::UIRect>())
                e.landscape = placeOf(*r, e.portrait.size.has_value());
    // portrait_ begins as false, so a landscape screen needs no turn here, and the callbacks do
    // not run for it.
    if (screenIsPortrait()) turn(true);
}

void portraitLayout::update() {
    bool now = screenIsPortrait();
    if (now != portrait_) turn(now);
}

void portraitLayout::turn(bool portrait) {
    // Set ahead of the callbacks, so portrait() already gives the new value inside them.
    portrait_ = portrait;
    for (const Entry& e : entries_)
        if (engine::GameObject* o = e.obj) put(*o, portrait ? e.portrait : e.landscape);
    for (const auto& call : onTurn_) call(portrait);
}

void portraitLayout::fields(engine::Fields& f) const {
    f("portrait", portrait_);
}

}  // namespace game
