/*
 * Exercises the shelf packer with made-up sizes and no image data. One test checks bounds and
 * pairwise spacing over sixty rectangles, one packs the same list twice and compares positions,
 * and one expects an exception for a rectangle that cannot fit.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "art/atlas_packer.hpp"

namespace {

using art::PackSize;

// The boxes grown by the gutter on every side must not overlap.
bool apartWithGutter(const PackSize& a, art::PackPlace pa, const PackSize& b, art::PackPlace pb,
                     int gutter) {
    // One axis with enough space is sufficient. The gap holds both gutters: with gutter 1, a
    // 4-wide box at x 1 needs its right neighbour at x 7 or beyond.
    return pa.x + a.w + 2 * gutter <= pb.x || pb.x + b.w + 2 * gutter <= pa.x ||
           pa.y + a.h + 2 * gutter <= pb.y || pb.y + b.h + 2 * gutter <= pa.y;
}

TEST(PackShelves, PlacesEveryRectangleInsideWithItsGutterFree) {
    std::vector<PackSize> sizes;
    // Widths run from 4 to 32 and heights from 3 to 25, in a scrambled but repeatable order.
    for (int i = 0; i < 60; ++i) sizes.push_back({4 + (i * 7) % 29, 3 + (i * 11) % 23});
    const int gutter = 1;
    art::Packing p = art::packShelves(sizes, 128, gutter);
    ASSERT_EQ(p.places.size(), sizes.size());
    EXPECT_EQ(p.width, 128);
    EXPECT_EQ(p.height & (p.height - 1), 0) << "height is a power of two";
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_GE(p.places[i].x, gutter);
        EXPECT_GE(p.places[i].y, gutter);
        EXPECT_LE(p.places[i].x + sizes[i].w + gutter, p.width);
        EXPECT_LE(p.places[i].y + sizes[i].h + gutter, p.height);
        for (std::size_t j = i + 1; j < sizes.size(); ++j)
            EXPECT_TRUE(apartWithGutter(sizes[i], p.places[i], sizes[j], p.places[j], gutter))
                << i << " and " << j;
    }
}

TEST(PackShelves, SameInputSamePlaces) {
    std::vector<PackSize> sizes{{16, 16}, {8, 8}, {16, 32}, {32, 16}, {8, 8}, {16, 16}};
    art::Packing a = art::packShelves(sizes, 64, 1);
    art::Packing b = art::packShelves(sizes, 64, 1);
    ASSERT_EQ(a.places.size(), b.places.size());
    for (std::size_t i = 0; i < a.places.size(); ++i) {
        EXPECT_EQ(a.places[i].x, b.places[i].x);
        EXPECT_EQ(a.places[i].y, b.places[i].y);
    }
}

TEST(PackShelves, RejectsARectangleWiderThanTheImage) {
    // 70 exceeds 64 even before the gutter is added.
    EXPECT_THROW(art::packShelves({{70, 4}}, 64, 1), std::invalid_argument);
}

}  // namespace
