/*
 * Places rectangles left to right on shelves, working through a sorted list of indices and storing
 * each place under the rectangle's original index.
 */
#include "art/atlas_packer.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace art {

Packing packShelves(const std::vector<PackSize>& sizes, int width, int gutter) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].h != sizes[b].h) return sizes[a].h > sizes[b].h;
        return sizes[a].w > sizes[b].w;
    });
    Packing out;
    out.width = width;
    out.places.resize(sizes.size());
    int x = 0, y = 0, shelf = 0;
    for (std::size_t i : order) {
        int w = sizes[i].w + 2 * gutter, h = sizes[i].h + 2 * gutter;
        if (w > width) throw std::invalid_argument("sprite wider than the atlas");
        // At width 100 and gutter 1, two sprites 48 wide take 50 each and fill a shelf exactly; a
        // third opens the next.
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        out.places[i] = {x + gutter, y + gutter};
        x += w;
        shelf = std::max(shelf, h);
    }
    int used = y + shelf;
    // Doubling from 1 turns 130 used rows into 256; an empty input gives height 1.
    out.height = 1;
    while (out.height < used) out.height *= 2;
    return out;
}

}  // namespace art
