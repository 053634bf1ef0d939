/*
 * Merges the world-space boxes of a body's solid fixtures, or of its sensors, into one rectangle,
 * taken at the body's current transform.
 */
#pragma once
// Where a body's fixtures reach in the world: its solid ones, or its sensors.
#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics.hpp"

namespace testing_support {

struct Extent {
    // The limits start inside out so the first box replaces all four; with no matching fixture
    // they stay so, and width() is negative.
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
};

inline Extent extentOf(const engine::RigidBody& rb, bool sensors) {
    Extent e;
    for (const b2Fixture* f = rb.body()->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor() != sensors) continue;
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, rb.body()->GetTransform(), 0);
        e.left = std::min(e.left, box.lowerBound.x);
        e.right = std::max(e.right, box.upperBound.x);
        e.bottom = std::min(e.bottom, box.lowerBound.y);
        e.top = std::max(e.top, box.upperBound.y);
    }
    return e;
}

}  // namespace testing_support
