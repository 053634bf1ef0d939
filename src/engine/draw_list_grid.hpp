#pragma once
// The scene's drawing objects kept by where they stand, so that a frame's draw list visits the
// buckets around the view and not every block of the world.
//
// An object stands still until its transform (or a parent's) changes: every such change comes
// through GameObject::markTransformChanged, which tells the grid (`moved`), and the grid then
// keeps the object and everything under it in a loose list, visited every frame, until a draw
// list finds it has not moved since the one before; then it goes back into the bucket of its
// position. Objects scaled beyond kLargestScale stay loose (a stretched sky reaches too far for
// a bucket's margin). Which objects draw and which are live is the scene's list of what draws:
// the grid is told as objects enter and leave it (`list`, `unlist`). What a renderer shows (its
// sprite, colour, whether it is enabled) is read when the list is built, so changing it needs no
// notice.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/types.hpp"

namespace engine {

class GameObject;

class DrawGrid {
  public:
    // A bucket's side in world units.
    static constexpr float kBucket = 4.0f;
    // Objects whose lossy scale is larger than this on either axis are never bucketed.
    static constexpr float kLargestScale = 1.0f;

    // The object entered the list of what draws, or is listed again: it is loose until the next
    // draw list buckets it.
    void list(GameObject& obj);
    void unlist(GameObject& obj);
    // The transform of the object changed: it and the drawing objects under it go loose.
    void moved(GameObject& obj);
    // Forgets everything (the scene's lists are made again).
    void clear();

    // Once per draw list: loose objects that have not moved since the last one are bucketed.
    void settle();
    // Calls f for every loose object and every object bucketed at a position within the world
    // rectangle [x0, x1] × [y0, y1]; each listed object at most once, in no particular order.
    template <typename F>
    void visit(float x0, float y0, float x1, float y1, F&& f) const;

    std::size_t looseCount() const { return loose_.size(); }
    std::size_t bucketedCount() const { return bucketed_; }

  private:
    static constexpr std::int64_t kLoose = INT64_MIN;
    static std::int64_t keyOf(int bx, int by) {
        return static_cast<std::int64_t>(bx) * (std::int64_t{1} << 32) +
               static_cast<std::int64_t>(static_cast<std::uint32_t>(by));
    }
    static int bucketIndex(float v);
    // The bucket the object belongs in now, or kLoose.
    static std::int64_t placeFor(const GameObject& obj);
    void put(GameObject& obj, std::int64_t key);
    void take(GameObject& obj);
    std::vector<GameObject*>& containerOf(std::int64_t key);

    std::vector<GameObject*> loose_;
    std::unordered_map<std::int64_t, std::vector<GameObject*>> buckets_;
    std::size_t bucketed_ = 0;
    std::uint32_t epoch_ = 1;  // draw lists built, counted from 1
};

}  // namespace engine

namespace engine {

template <typename F>
void DrawGrid::visit(float x0, float y0, float x1, float y1, F&& f) const {
    for (GameObject* o : loose_) f(o);
    const int bx0 = bucketIndex(x0), bx1 = bucketIndex(x1);
    const int by0 = bucketIndex(y0), by1 = bucketIndex(y1);
    const auto span =
        (static_cast<std::int64_t>(bx1) - bx0 + 1) * (static_cast<std::int64_t>(by1) - by0 + 1);
    if (span > static_cast<std::int64_t>(buckets_.size())) {
        // Zoomed far out: fewer buckets are filled than the view covers.
        for (const auto& [key, objs] : buckets_) {
            const auto bx = static_cast<int>(key >> 32);
            const auto by =
                static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(key)));
            if (bx < bx0 || bx > bx1 || by < by0 || by > by1) continue;
            for (GameObject* o : objs) f(o);
        }
        return;
    }
    for (int bx = bx0; bx <= bx1; ++bx)
        for (int by = by0; by <= by1; ++by) {
            auto it = buckets_.find(keyOf(bx, by));
            if (it == buckets_.end()) continue;
            for (GameObject* o : it->second) f(o);
        }
}

}  // namespace engine
