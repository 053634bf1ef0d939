#include "engine/input.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void Input::update(const InputFrame& frame) {
    // At most kMaxTouches fingers are down at once, so looking among this frame's touches is
    // bounded; the raw list, which may be longer, is walked once.
    std::vector<Touch> next;
    auto listed = [&](std::int64_t id) {
        return std::any_of(next.begin(), next.end(),
                           [&](const Touch& t) { return t.fingerId == id; });
    };
    // A press and release inside one frame still begins now and ends next frame.
    for (auto id : pendingEnd_) {
        if (const Touch* t = touch(id)) {
            Touch e = *t;
            e.phase = TouchPhase::Ended;
            next.push_back(e);
        }
    }
    pendingEnd_.clear();
    std::unordered_set<std::int64_t> ignored;
    std::vector<const RawTouch*> landing;  // fingers not tracked yet, in listing order
    for (const RawTouch& r : frame.touches) {
        if (listed(r.id)) continue;
        const Touch* prev = touch(r.id);
        if (prev && prev->phase != TouchPhase::Ended) {
            Vec2 pos{r.x, r.y};
            Touch t = *prev;
            t.phase = !r.down
                          ? TouchPhase::Ended
                          : (pos == prev->position ? TouchPhase::Stationary : TouchPhase::Moved);
            t.position = pos;
            next.push_back(t);
        } else if (!ignored_.empty() && ignored_.contains(r.id)) {
            if (r.down) ignored.insert(r.id);
        } else {
            landing.push_back(&r);
        }
    }
    // New fingers take the places left by those already down, which keep theirs.
    auto down = std::count_if(next.begin(), next.end(),
                              [](const Touch& t) { return t.phase != TouchPhase::Ended; });
    for (const RawTouch* r : landing) {
        if (listed(r->id)) continue;
        if (down >= kMaxTouches) {
            if (r->down) ignored.insert(r->id);
            continue;
        }
        Touch t;
        t.fingerId = r->id;
        t.position = {r->x, r->y};
        t.startPosition = t.position;
        t.phase = TouchPhase::Began;
        next.push_back(t);
        ++down;
        // A finger that comes back after lifting is the newest again.
        std::erase(order_, r->id);
        order_.push_back(r->id);
        if (!r->down) pendingEnd_.push_back(r->id);
    }
    // Fingers the backend stopped reporting end now.
    for (const Touch& p : touches_) {
        if (p.phase == TouchPhase::Ended || listed(p.fingerId)) continue;
        Touch e = p;
        e.phase = TouchPhase::Ended;
        next.push_back(e);
    }
    touches_ = std::move(next);
    ignored_ = std::move(ignored);
    std::erase_if(order_, [&](std::int64_t id) { return touch(id) == nullptr; });
    if (const Touch* p = primary()) pointer_ = p->position;
    bool fingerDown = std::any_of(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Began; });
    bool mouseMoved =
        frame.hover && (!raw_.hover || frame.hoverX != raw_.hoverX || frame.hoverY != raw_.hoverY);
    previousPad_ = raw_.pad;
    raw_ = frame;
    raw_.touches.clear();
    // An unplugged pad leaves nothing held, whatever the backend last read from it.
    if (!raw_.pad.connected) raw_.pad = PadState{};
    updatePadInUse(fingerDown || mouseMoved);
}

const Touch* Input::touch(std::int64_t id) const {
    for (const auto& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

const Touch* Input::primary() const {
    for (auto id : order_)
        if (const Touch* t = touch(id)) return t;
    return touches_.empty() ? nullptr : &touches_.front();
}

bool Input::pointerHeld() const {
    const Touch* p = primary();
    return p && p->phase != TouchPhase::Ended;
}

void Input::markOverUI(std::int64_t id) {
    for (auto& t : touches_)
        if (t.fingerId == id) t.beganOverUI = true;
}

void Input::updatePadInUse(bool pointerActed) {
    const PadState& pad = raw_.pad;
    bool woke = false;
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        woke = woke || (pad.buttons[b] && !previousPad_.buttons[b]);
    for (float a : pad.axes) woke = woke || std::abs(a) > kPadWake;
    if (!pad.connected || pointerActed)
        padInUse_ = false;
    else if (woke)
        padInUse_ = true;
}

Vec2 Input::keyAxes() const {
    float x = raw_.pad.axis(PadAxis::LeftX), y = raw_.pad.axis(PadAxis::LeftY);
    if (raw_.pad.held(PadButton::Left)) x -= 1;
    if (raw_.pad.held(PadButton::Right)) x += 1;
    if (raw_.pad.held(PadButton::Up)) y += 1;
    if (raw_.pad.held(PadButton::Down)) y -= 1;
    if (held(raw_, Key::Left)) x -= 1;
    if (held(raw_, Key::Right)) x += 1;
    if (held(raw_, Key::Up)) y += 1;
    if (held(raw_, Key::Down)) y -= 1;
    return {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
}

}  // namespace engine
