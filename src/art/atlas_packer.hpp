#pragma once
// Shelf packing of rectangles into an image of fixed width.
#include <vector>

namespace art {

struct PackSize {
    int w = 0, h = 0;
};
struct PackPlace {
    int x = 0, y = 0;
};
struct Packing {
    int width = 0;
    int height = 0;                 // a power of two
    std::vector<PackPlace> places;  // in the order of the sizes given
};

// Tallest first, so shelves waste little; ties keep the given order, which makes the result
// depend on the input alone. Each rectangle keeps `gutter` free pixels on every side.
Packing packShelves(const std::vector<PackSize>& sizes, int width, int gutter);

}  // namespace art
