#pragma once
// A screen's shape for the layout tests (printed as 1280x720 in their names), and the overlap of
// two screen rectangles they check.
#include <ostream>

#include "engine/types.hpp"

namespace testing_support {

struct Size {
    int w, h;
};

inline void PrintTo(const Size& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

inline bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace testing_support
