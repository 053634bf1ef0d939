#include "engine/input.hpp"

#include <algorithm>

namespace engine {

void Input::update(const InputFrame& frame) {
    std::vector<Touch> next;
    std::vector<std::int64_t> lifted;
    // A press and release inside one frame still begins now and ends next frame.
    for (auto id : pendingEnd_) {
        if (const Touch* t = touch(id)) {
            Touch e = *t;
            e.phase = TouchPhase::Ended;
            next.push_back(e);
            lifted.push_back(id);
        }
    }
    pendingEnd_.clear();
    for (const RawTouch& r : frame.touches) {
        if (std::any_of(next.begin(), next.end(),
                        [&](const Touch& t) { return t.fingerId == r.id; }))
            continue;
        const Touch* prev = touch(r.id);
        Vec2 pos{r.x, r.y};
        if (prev && prev->phase != TouchPhase::Ended) {
            Touch t = *prev;
            t.phase = !r.down
                          ? TouchPhase::Ended
                          : (pos == prev->position ? TouchPhase::Stationary : TouchPhase::Moved);
            t.position = pos;
            next.push_back(t);
            if (!r.down) lifted.push_back(r.id);
        } else {
            Touch t;
            t.fingerId = r.id;
            t.position = pos;
            t.startPosition = pos;
            t.phase = TouchPhase::Began;
            next.push_back(t);
            // A finger that comes back after lifting is the newest again.
            std::erase(order_, r.id);
            order_.push_back(r.id);
            if (!r.down) pendingEnd_.push_back(r.id);
        }
    }
    // Fingers the backend stopped reporting end now.
    for (const Touch& p : touches_) {
        if (p.phase == TouchPhase::Ended) continue;
        bool listed = std::any_of(next.begin(), next.end(),
                                  [&](const Touch& t) { return t.fingerId == p.fingerId; });
        if (!listed) {
            Touch e = p;
            e.phase = TouchPhase::Ended;
            next.push_back(e);
            lifted.push_back(p.fingerId);
        }
    }
    touches_ = std::move(next);
    std::erase_if(order_, [&](std::int64_t id) {
        return std::find(lifted.begin(), lifted.end(), id) != lifted.end() && !touch(id);
    });
    std::erase_if(order_, [&](std::int64_t id) { return touch(id) == nullptr; });
    if (const Touch* p = primary()) pointer_ = p->position;
    raw_ = frame;
    raw_.touches.clear();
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

Vec2 Input::keyAxes() const {
    float x = raw_.padX, y = raw_.padY;
    if (held(raw_, Key::Left)) x -= 1;
    if (held(raw_, Key::Right)) x += 1;
    if (held(raw_, Key::Up)) y += 1;
    if (held(raw_, Key::Down)) y -= 1;
    return {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
}

}  // namespace engine
