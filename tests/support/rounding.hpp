#pragma once
// Rounding for the tests' own expectations: to the nearest integer, halves to the even one, as
// the game rounds.
#include <cmath>

namespace testing_support {

inline int roundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace testing_support
