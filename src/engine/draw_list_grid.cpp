#include "engine/draw_list_grid.hpp"

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"

namespace engine {

namespace {
// Farther out than this a position is not bucketed (and a bucket's index stays an int).
constexpr float kFarthest = 1.0e9f;
}  // namespace

int DrawGrid::bucketIndex(float v) {
    const float b = std::floor(std::clamp(v, -kFarthest, kFarthest) / kBucket);
    return static_cast<int>(b);
}

std::int64_t DrawGrid::placeFor(const GameObject& obj) {
    const Vec2 s = obj.lossyScale();
    if (!(std::max(std::abs(s.x), std::abs(s.y)) <= kLargestScale)) return kLoose;
    const Vec3 p = obj.position();
    if (!(std::abs(p.x) < kFarthest && std::abs(p.y) < kFarthest)) return kLoose;
    return keyOf(bucketIndex(p.x), bucketIndex(p.y));
}

std::vector<GameObject*>& DrawGrid::containerOf(std::int64_t key) {
    return key == kLoose ? loose_ : buckets_[key];
}

void DrawGrid::put(GameObject& obj, std::int64_t key) {
    auto& to = containerOf(key);
    obj.drawPlace_.listed = true;
    obj.drawPlace_.key = key;
    obj.drawPlace_.slot = to.size();
    to.push_back(&obj);
    if (key != kLoose) ++bucketed_;
}

void DrawGrid::take(GameObject& obj) {
    GameObject::DrawPlace& at = obj.drawPlace_;
    if (!at.listed) return;
    auto it = at.key == kLoose ? buckets_.end() : buckets_.find(at.key);
    auto& from = at.key == kLoose ? loose_ : it->second;
    GameObject* last = from.back();
    from[at.slot] = last;
    last->drawPlace_.slot = at.slot;
    from.pop_back();
    if (at.key != kLoose) {
        --bucketed_;
        if (from.empty()) buckets_.erase(it);
    }
    at.listed = false;
}

void DrawGrid::list(GameObject& obj) {
    // Bucketed by the next draw list: a run that draws nothing (headless) builds no buckets.
    take(obj);
    put(obj, kLoose);
}

void DrawGrid::unlist(GameObject& obj) {
    take(obj);
}

void DrawGrid::moved(GameObject& obj) {
    // Only live objects are listed, and everything under a listed one that is live is reached
    // through active children.
    forEachActiveBelow(obj, [this](GameObject& o) {
        GameObject::DrawPlace& at = o.drawPlace_;
        if (!at.listed) return;
        at.movedAt = epoch_;
        if (at.key == kLoose) return;
        take(o);
        put(o, kLoose);
    });
}

void DrawGrid::settle() {
    for (std::size_t i = loose_.size(); i-- > 0;) {
        GameObject& o = *loose_[i];
        if (o.drawPlace_.movedAt == epoch_) continue;
        const std::int64_t key = placeFor(o);
        if (key == kLoose) continue;
        take(o);
        put(o, key);
    }
    ++epoch_;
}

void DrawGrid::clear() {
    for (GameObject* o : loose_) o->drawPlace_.listed = false;
    for (auto& [key, objs] : buckets_)
        for (GameObject* o : objs) o->drawPlace_.listed = false;
    loose_.clear();
    buckets_.clear();
    bucketed_ = 0;
}

}  // namespace engine
