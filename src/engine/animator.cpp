/*
 * Plays clips by moving a clock through the current state and writing the sampled values onto the
 * object's components. SetTrigger queues a name, advance matches it against the transitions, and
 * enter resets the clock and shows the new clip's first frame. Event handlers run in the middle of
 * this and may switch the state or destroy the object, so both are checked again after events
 * fire. A settled state skips sampling until a trigger is waiting.
 */
#include "engine/animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render.hpp"
#include "engine/ui.hpp"

namespace engine {

namespace {
template <typename T>
T lerp(const T& a, const T& b, float t);
template <>
Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
template <>
Color lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Needs at least one key, in time order. Times outside the keys get the first or last value;
// between keys 0.45 at 0 s and 1.1 at 0.5 s, t = 0.25 gives 0.775.
template <typename T>
T sample(const std::vector<Keyframe<T>>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t < keys[i].time) {
            const auto& a = keys[i - 1];
            const auto& b = keys[i];
            float span = b.time - a.time;
            return lerp(a.value, b.value, span > 0 ? (t - a.time) / span : 1.0f);
        }
    }
    return keys.back().value;
}
}  // namespace

const AnimationClip* AnimatorController::clip(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimatorState* AnimatorController::state(std::string_view name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::SetTrigger(const std::string& trigger) {
    // A name waits at most once, however often it is set, and stays queued until a transition uses
    // it or ResetTrigger removes it.
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end())
        triggers_.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) {
    std::erase(triggers_, trigger);
}

void Animator::Play(const std::string& state) {
    enter(state);
}

namespace {
// One picture and nothing that moves or fires: once shown, nothing changes until a trigger.
bool still(const AnimationClip& c) {
    return c.sprites.size() <= 1 && c.scale.empty() && c.color.empty() && c.position.empty() &&
           c.events.empty();
}
}  // namespace

void Animator::enter(const std::string& state) {
    state_ = state;
    time_ = 0;
    entered_ = true;
    settled_ = false;
    if (controller)
        if (const auto* s = controller->state(state))
            if (const auto* c = controller->clip(s->clip)) {
                apply(*c, 0);
                // Starting from -1 lets events keyed at time 0 fire on entry.
                fireEvents(*c, -1.0f, 0.0f);
                // An event may already have moved on to another state, whose own settled_ must not
                // be overwritten. A still clip that has a next state must keep running to reach
                // it.
                if (state_ == state && still(*c) && (c->loop || s->next.empty())) settled_ = true;
            }
}

void Animator::advance(float dt) {
    if (!controller) return;
    if (!entered_) enter(controller->entry);
    if (settled_ && triggers_.empty()) {
        time_ += dt * speed;
        return;
    }
    // At most one transition is taken per call, and the earlier one in the list wins. Triggers
    // that match nothing here remain queued.
    for (const auto& tr : controller->transitions) {
        if (triggers_.empty()) break;
        if (!tr.from.empty() && tr.from != state_) continue;
        auto it = std::find(triggers_.begin(), triggers_.end(), tr.trigger);
        if (it == triggers_.end()) continue;
        // Removed before entering, so that a handler setting the same trigger again during entry
        // is not undone.
        triggers_.erase(it);
        enter(tr.to);
        if (!gameObject().live()) return;
        break;
    }
    const AnimatorState* s = controller->state(state_);
    if (!s) return;
    const AnimationClip* c = controller->clip(s->clip);
    if (!c) return;
    float prev = time_;
    time_ += dt * speed;
    // With a length of zero the wrapping loop below would never end, so such a clip takes the
    // non-looping path.
    if (c->loop && c->length > 0) {
        float a = std::fmod(prev, c->length);
        // b may run past the end so that no event is lost at the wrap: with length 0.6, time 0.55
        // and a step of 0.1, events up to 0.6 fire first, then those from 0 to 0.05.
        float b = a + (time_ - prev);
        fireEvents(*c, a, std::min(b, c->length));
        while (b >= c->length && gameObject().live()) {
            b -= c->length;
            fireEvents(*c, -1.0f, std::min(b, c->length));
        }
        if (gameObject().live()) apply(*c, std::fmod(time_, c->length));
        return;
    }
    fireEvents(*c, prev, std::min(time_, c->length));
    // If an event changed the state, enter has already shown the new clip, and applying this one
    // would paint over it.
    if (!gameObject().live() || state_ != s->name) return;
    apply(*c, std::min(time_, c->length));
    if (time_ >= c->length) {
        if (!s->next.empty())
            enter(s->next);
        else
            settled_ = true;  // played out: its last frame stays
    }
}

// Events with from < time <= to (from = -1 includes time 0).
void Animator::fireEvents(const AnimationClip& clip, float from, float to) {
    std::string stateAtStart = state_;
    for (const auto& ev : clip.events) {
        if (!(ev.time > from && ev.time <= to)) continue;
        GameObject& obj = gameObject();
        // Indexed, with the size read again on each pass, because a handler may change the
        // component list while it is being walked.
        for (std::size_t i = 0; i < obj.components().size(); ++i) {
            if (!obj.live()) return;
            obj.components()[i]->onAnimationEvent(ev.name, ev.argument);
        }
        if (state_ != stateAtStart) return;
    }
}

// Properties without keys are left alone. The zombie's clips key sprites and nothing else, so the
// facing set through its scale survives them.
void Animator::apply(const AnimationClip& clip, float t) {
    GameObject& obj = gameObject();
    auto* sr = obj.getComponent<SpriteRenderer>();
    auto* img = obj.getComponent<Image>();
    auto* txt = obj.getComponent<Text>();
    if (!clip.sprites.empty()) {
        SpriteId id = clip.sprites.front().value;
        // Sprites step rather than blend: the last key at or before t wins, and the first one also
        // covers any time before it.
        for (const auto& k : clip.sprites)
            if (k.time <= t) id = k.value;
        if (sr) sr->sprite = id;
        if (img) img->sprite = id;
    }
    if (!clip.scale.empty()) obj.setLocalScale(sample(clip.scale, t));
    if (!clip.color.empty()) {
        Color c = sample(clip.color, t);
        if (sr) sr->color = c;
        if (img) img->color = c;
        if (txt) txt->color = c;
    }
    if (!clip.position.empty()) {
        Vec2 p = sample(clip.position, t);
        if (auto* rt = obj.getComponent<UIRect>())
            rt->anchoredPosition = p;
        else
            obj.setLocalPosition({p.x, p.y, obj.localPosition().z});
    }
}

void Animator::fields(Fields& f) const {
    f("state", state_);
    f("stateTime", time_);
}

}  // namespace engine
