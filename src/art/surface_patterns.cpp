// Full-tile material surfaces. Light comes from the top left everywhere: lit pixels sit above or
// left of a detail, its shadow below or right.
#include <algorithm>
#include <array>
#include <cmath>

#include "art/block_patterns.hpp"

namespace art {

namespace {

// The fixed coordinates further down, such as the ring at 3 to 12 or the lamp bars at 0, 5, 10 and
// 15, are laid out for a 16-pixel tile, so changing the block size means redrawing those motifs
// too.
constexpr int N = kBlockPx;

// The remainder of a negative number is negative in C++, hence the second step: -1 gives -1, then
// 15, while 16 gives 0. A detail that runs off one edge comes back on the opposite one, which
// keeps repeated tiles free of seams.
int wrap16(int v) {
    return ((v % N) + N) % N;
}

// Mostly single pixels with some 2x2 clumps, the grain of soil and sand.
float grainNoise(int x, int y, std::uint32_t seed, float clump) {
    // Halving the coordinates gives the four pixels of a 2x2 block the same sample. The two
    // weights add up to 1, so the blend stays within the range of its inputs and suits the
    // thresholds in tone().
    return (1 - clump) * rand01(x, y, seed) + clump * rand01(x / 2, y / 2, seed + 11);
}

// A small lit-from-the-top-left speck: light pixel, body, shadow below right.
void speck(Canvas& c, int x, int y, Argb body, Argb lit, Argb shadow) {
    // Covers three pixels of a 2x2 square and leaves the lower left one as it was. Each coordinate
    // wraps by itself, so a speck at column 15 continues in column 0.
    c.set(wrap16(x), wrap16(y), lit);
    c.set(wrap16(x + 1), wrap16(y), body);
    c.set(wrap16(x + 1), wrap16(y + 1), shadow);
}

}  // namespace

// For evenly spread n in 0..1 this gives about 10% deep, 24% dark, 46% base and 20% light. Blended
// noise gathers around the middle and so yields more base. Values outside the range fall into the
// end tones.
Argb tone(const Palette& p, float n) {
    if (n < 0.10f) return p.deep;
    if (n < 0.34f) return p.dark;
    if (n < 0.80f) return p.base;
    return p.light;
}

// Colours every pixel independently through tone(). Variant 1 has stronger clumps plus pebbles and
// is the soil that the rooted and topped dirt build on.
Canvas paintGrain(const Palette& p, int variant, std::uint32_t seed) {
    Canvas c(N, N);
    float clump = variant == 1 ? 0.5f : 0.2f;
    c.forEach([&](int x, int y, Argb& px) {
        float n = grainNoise(x, y, seed, clump);
        // Maps 0..1 onto 0.15..0.85, which stays above the 0.10 limit of tone(), so deep drops out
        // and light needs an n of about 0.93.
        if (variant == 2) n = 0.5f + (n - 0.5f) * 0.7f;  // soft: few extremes
        px = tone(p, n);
    });
    if (variant == 1)  // small grey pebbles in the soil
        for (int i = 0; i < 3; ++i) {
            // One hash supplies both coordinates: the low bits pick the column and the bits from 8
            // upwards the row.
            auto h = hashAt(i, 0, seed + 5);
            speck(c, static_cast<int>(h % N), static_cast<int>((h >> 8) % N), hex(0x8A8078),
                  hex(0xA8A098), shade(p.dark, -0.3f));
        }
    return c;
}

// The roots are drawn over finished soil, one row at a time downwards, each with a shadow pixel on
// its right.
Canvas paintRootedDirt(const Palette& p, int, std::uint32_t seed) {
    Canvas c = paintGrain(p, 1, seed);
    // A couple of fine roots, close to the soil's own colour so large areas do not look tiled.
    Argb root = mix(p.base, p.accent, 0.55f), rootShadow = mix(p.dark, p.deep, 0.5f);
    for (int r = 0; r < 2; ++r) {
        auto h = hashAt(r, 1, seed);
        // The first root starts in columns 3 to 5 and the second in 10 to 12, which keeps their
        // starts apart. The start row is at most 6 and the length at most 6, so the lowest row
        // reached is 11 and no vertical wrap is needed.
        int x = 3 + r * 7 + static_cast<int>(h % 3);
        int y = static_cast<int>((h >> 8) % 7);
        int len = 3 + static_cast<int>((h >> 4) % 4);
        for (int i = 0; i < len; ++i, ++y) {
            c.set(x, y, root);
            c.set(x + 1, y, rootShadow);
            // One of three outcomes shifts the next row left or right, and the third goes straight
            // down. The pixel of this row is already drawn.
            auto step = hashAt(r, i, seed + 3) % 3;
            if (step == 0) --x;
            if (step == 1) ++x;
            // The upper limit of 13 leaves room for the shadow at x + 1, which must also stay
            // inside the tile.
            x = std::clamp(x, 1, N - 3);
        }
    }
    return c;
}

// Lays an uneven covering over soil, column by column. The soil has to be painted first, because
// the shadow under the covering darkens the pixel it finds there.
Canvas paintToppedDirt(const Palette& p, int variant, std::uint32_t seed) {
    Canvas c = paintGrain(p, 1, seed);
    for (int x = 0; x < N; ++x) {
        // Gives 3 to 5 rows. Columns 2, 7 and 12 get one more, so the covering is at most 6 rows
        // deep and its shadow falls no lower than row 6.
        int depth = 3 + static_cast<int>(hashAt(x, 0, seed + 9) % 3);
        if (x % 5 == 2) depth += 1;  // an occasional longer drip
        for (int y = 0; y < depth; ++y) {
            Argb top = y == 0 ? p.accentLight : p.accent;
            if (y > 0 && rand01(x, y, seed + 2) < 0.25f) top = mix(p.accent, p.accentLight, 0.5f);
            // Comes last so that the lower rim wins over the random highlights. As depth is at
            // least 3, the rim can't replace the bright top row.
            if (y == depth - 1) top = shade(p.accent, variant == 1 ? -0.18f : -0.3f);
            c.set(x, y, top);
        }
        c.set(x, depth, shade(c.at(x, depth), -0.3f));  // the layer's shadow on the soil
    }
    return c;
}

// Picks tones from a mix of fine and smoother noise, then adds cracks, moss or glints on top
// according to the variant. Variant 0 is also the ground for ore.
Canvas paintStone(const Palette& p, int variant, std::uint32_t seed) {
    Canvas c(N, N);
    float blotch = variant == 2 ? 0.7f : 0.45f;  // bedrock is coarse and patchy
    c.forEach([&](int x, int y, Argb& px) {
        float n = (1 - blotch) * rand01(x, y, seed) +
                  blotch * valueNoise(static_cast<float>(x), static_cast<float>(y), 4, seed, 4);
        // Squeezes 0..1 into 0.25..0.85, so tone() doesn't reach deep and the surface stays even.
        if (variant == 3) n = 0.25f + n * 0.6f;
        px = tone(p, n);
    });
    // Cracks: short dark diagonal runs with a lit rim above them.
    int cracks = variant == 3 ? 0 : 2;
    for (int k = 0; k < cracks; ++k) {
        auto h = hashAt(k, 7, seed);
        int x = static_cast<int>(h % N), y = static_cast<int>((h >> 8) % N);
        // A crack is 3 to 5 pixels long. It moves one column right at each step and drops a row
        // about half of the time, so a later rim pixel can't cover an earlier dark one of the same
        // crack.
        int len = 3 + static_cast<int>((h >> 16) % 3);
        for (int i = 0; i < len; ++i) {
            c.set(wrap16(x), wrap16(y), p.deep);
            c.set(wrap16(x), wrap16(y - 1), p.light);
            x += 1;
            if (hashAt(k, i, seed + 1) % 2 == 0) y += 1;
        }
    }
    if (variant == 1) {  // moss creeping over the stone, thicker at the top
        // Painted after the cracks so that moss hides them. The bonus in the top three rows lowers
        // the noise needed there from 0.62 to 0.37.
        c.forEach([&](int x, int y, Argb& px) {
            float m = valueNoise(static_cast<float>(x), static_cast<float>(y), 4, seed + 31, 4);
            m += y < 3 ? 0.25f : 0.0f;
            if (m > 0.62f) px = rand01(x, y, seed + 4) < 0.3f ? p.accentLight : p.accent;
        });
    }
    if (variant == 3) {  // glassy glints
        for (int k = 0; k < 6; ++k) {
            auto h = hashAt(k, 3, seed);
            // The start is already inside the tile, so only the neighbours to the right and below
            // need wrapping.
            int x = static_cast<int>(h % N), y = static_cast<int>((h >> 8) % N);
            c.set(x, y, p.accentLight);
            c.set(wrap16(x + 1), y, p.accent);
            c.set(x, wrap16(y + 1), p.accent);
        }
    }
    return c;
}

Canvas paintOre(const Palette& p, int, std::uint32_t seed) {
    Canvas c = paintStone(p, 0, seed);
    // One cluster of ore in each quarter, jittered; each cluster a few lit pixels casting a
    // shadow down and to the right.
    static constexpr int kShape[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 0}};
    for (int q = 0; q < 4; ++q) {
        // The cluster's corner lands in columns 1 to 4 or 9 to 12, and the shape reaches two
        // further, to 14 at most. That keeps the array index below valid without wrapping and
        // leaves column 15 for the shadow. The rows work the same way.
        int ox = (q % 2) * 8 + 1 + static_cast<int>(hashAt(q, 0, seed + 8) % 4);
        int oy = (q / 2) * 8 + 1 + static_cast<int>(hashAt(q, 1, seed + 8) % 4);
        // Starts empty for each cluster, so light and shadow are worked out from that cluster's
        // own shape. The mask has to be complete before colouring, because a pixel's colour
        // depends on its neighbours.
        std::array<bool, N * N> ore{};
        auto isOre = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < N && y < N && ore[static_cast<std::size_t>(y * N + x)];
        };
        // The first four cells are always set and form a 2x2 core. Each of the other three is
        // added on an even hash, giving clusters of 4 to 7 pixels.
        for (int i = 0; i < 7; ++i)
            if (i < 4 || hashAt(q, i, seed + 9) % 2 == 0)
                ore[static_cast<std::size_t>((oy + kShape[i][1]) * N + ox + kShape[i][0])] = true;
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                if (!isOre(x, y)) {
                    // A pixel outside the cluster is in shadow when its upper left neighbour is
                    // ore. The bounds test in isOre makes this lookup valid at row or column 0.
                    if (isOre(x - 1, y - 1)) c.set(x, y, shade(p.dark, -0.35f));
                    continue;
                }
                bool lit = !isOre(x, y - 1) && !isOre(x - 1, y);
                c.set(x, y, lit ? p.accentLight : p.accent);
            }
    }
    return c;
}

// Places one disc in each 4x4 cell over a deep background. Discs may overlap, and the later one,
// to the right or below, covers the earlier.
Canvas paintPebbles(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N, p.deep);
    for (int gy = 0; gy < 4; ++gy)
        for (int gx = 0; gx < 4; ++gx) {
            auto h = hashAt(gx, gy, seed);
            float cx = static_cast<float>(gx * 4) + 2.0f + static_cast<float>(h % 3) - 1.0f;
            float cy = static_cast<float>(gy * 4) + 2.0f + static_cast<float>((h >> 4) % 3) - 1.0f;
            // The radius is 1.8, 2.15 or 2.5. The centre lies on a pixel corner, so offsets are
            // 0.5, 1.5 and so on: at 1.8 the limit is 3.24, which admits 0.25 + 2.25 but not 2.25
            // + 2.25, a 4x4 square without its corners.
            float r = 1.8f + static_cast<float>((h >> 8) % 3) * 0.35f;
            Argb body = (h >> 12) % 4 == 0 ? p.accent : ((h >> 12) % 4 == 1 ? p.dark : p.base);
            for (int y = -3; y <= 3; ++y)
                for (int x = -3; x <= 3; ++x) {
                    float dx = static_cast<float>(x) + 0.5f - (cx - std::floor(cx));
                    float dy = static_cast<float>(y) + 0.5f - (cy - std::floor(cy));
                    if (dx * dx + dy * dy > r * r) continue;
                    // Negative towards the upper left and positive towards the lower right, so
                    // comparing it with a share of the radius lights one side and shades the
                    // other.
                    float side = dx + dy;
                    Argb col =
                        side < -r * 0.6f ? p.light : (side > r * 0.7f ? shade(body, -0.25f) : body);
                    c.set(wrap16(static_cast<int>(std::floor(cx)) + x),
                          wrap16(static_cast<int>(std::floor(cy)) + y), col);
                }
        }
    return c;
}

Canvas paintLog(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    // Bark ridges run the full height so stacked trunks join; grooves wobble a pixel.
    static constexpr int kGrooves[] = {1, 5, 9, 13};
    c.forEach([&](int x, int y, Argb& px) {
        // Dividing only y by 3 makes each random value three rows tall, which reads as upright
        // bark fibre.
        px = rand01(x, y / 3, seed) < 0.3f ? p.dark : p.base;
        if (rand01(x, y, seed + 1) < 0.08f) px = p.light;
    });
    for (int g = 0; g < 4; ++g)
        for (int y = 0; y < N; ++y) {
            // The offset is 0 or 1 and holds for four rows at a time, so a groove shifts in short
            // straight runs instead of jittering on every row.
            int wob = static_cast<int>(hashAt(g, (y / 4) % 4, seed + 2) % 2);
            int x = kGrooves[g] + wob + (g == 2 ? 1 : 0);
            c.set(wrap16(x), y, p.deep);
            c.set(wrap16(x - 1), y, p.light);
            c.set(wrap16(x + 1), y, p.dark);
        }
    // A knot.
    int kx = 6, ky = 5 + static_cast<int>(hashAt(0, 0, seed + 3) % 5);
    // The rows run from 5 to 10 at most, so the knot and its rim stay inside the tile. It is drawn
    // after the grooves to sit on top of them.
    c.fillRect(kx, ky, 2, 2, p.deep);
    c.set(kx - 1, ky - 1, p.light);
    c.set(kx, ky - 1, p.light);
    c.set(kx + 2, ky + 1, p.dark);
    return c;
}

// Each board takes four rows: a lit edge, two rows of grain and a dark seam. The division x / 3
// stretches the grain sideways.
Canvas paintPlanks(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    c.forEach([&](int x, int y, Argb& px) {
        int row = y % 4;
        if (row == 3) {
            px = p.deep;
            return;
        }
        float n = rand01(x / 3, y, seed);
        px = n < 0.22f ? p.dark : p.base;
        if (row == 0)
            px = p.light;
        else if (rand01(x, y, seed + 1) < 0.05f)
            px = p.light;
    });
    for (int b = 0; b < 4; ++b) {
        // Before wrapping, the boards start their joints at 3, 10, 17 and 24, which become 3, 10,
        // 1 and 8, plus up to 2 of jitter. Joints in adjoining boards therefore don't line up.
        int joint = wrap16(b * 7 + 3 + static_cast<int>(hashAt(b, 0, seed + 4) % 3));
        // Stops after three rows to leave the seam row of the board whole.
        for (int y = b * 4; y < b * 4 + 3; ++y) {
            c.set(joint, y, p.deep);
            c.set(wrap16(joint + 1), y, p.light);
        }
        // Nail heads either side of the joint.
        c.set(wrap16(joint - 2), b * 4 + 1, shade(p.deep, -0.2f));
        // The joint is two pixels wide, at joint and joint + 1, so offsets of -2 and +3 leave one
        // pixel free on either side.
        c.set(wrap16(joint + 3), b * 4 + 1, shade(p.deep, -0.2f));
    }
    return c;
}

// Works out for each pixel which brick it belongs to and where it lies within it. Variant 1 uses
// 16x8 bricks, the others 8x4.
Canvas paintBricks(const Palette& p, int variant, std::uint32_t seed) {
    Canvas c(N, N);
    int rowH = variant == 1 ? 8 : 4;
    int brickW = variant == 1 ? 16 : 8;
    int offset = brickW / 2;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int row = y / rowH;
            int shift = (row % 2) * offset;
            // Odd rows move by half a brick. With 8-pixel bricks, x = 12 becomes 16, wraps to 0
            // and starts a new brick, while a brick cut by the tile's edge carries on at the other
            // side.
            int bx = wrap16(x + shift) % brickW;
            int by = y % rowH;
            // A row holds at most two bricks, so a stride of 4 keeps the numbers distinct. Pixels
            // 0 and 15 of an odd row of small bricks share a number and hence a tint.
            int brick = row * 4 + wrap16(x + shift) / brickW;
            if (by == rowH - 1 || bx == brickW - 1) {
                c.set(x, y, p.accent);
                continue;
            }
            float tint = rand01(brick, 0, seed);
            Argb body = tint < 0.33f ? mix(p.base, p.dark, 0.35f)
                                     : (tint < 0.66f ? p.base : mix(p.base, p.light, 0.3f));
            if (rand01(x, y, seed + 1) < 0.12f) body = mix(body, p.dark, 0.5f);
            // The lit edge is tested before the dark one, so it wins where they meet. In a 4-row
            // brick this gives light, body, dark and mortar from top to bottom.
            if (by == 0 || bx == 0)
                body = p.light;
            else if (by == rowH - 2 || bx == brickW - 2)
                body = p.dark;
            c.set(x, y, body);
        }
    // Skipped for a palette whose deep colour is 0. The crack runs through rows 10 to 12, clear of
    // the mortar rows 7 and 15.
    if (variant == 1 && p.deep != 0) {  // a hairline crack in one stone brick
        int x = 3 + static_cast<int>(hashAt(1, 1, seed) % 6);
        for (int i = 0; i < 3; ++i) c.set(x + i, 10 + i, p.deep);
    }
    return c;
}

Canvas paintChiselled(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    c.forEach([&](int x, int y, Argb& px) {
        px = rand01(x, y, seed) < 0.2f ? mix(p.base, p.dark, 0.4f) : p.base;
    });
    bevel(c, 0, 0, N, N, 0.35f, 0.45f);
    // A recessed ring: its upper-left walls fall in shadow, its lower-right walls catch light.
    for (int i = 3; i <= 12; ++i) {
        c.set(i, 3, p.deep);
        c.set(3, i, p.deep);
        c.set(i, 12, p.light);
        c.set(12, i, p.light);
    }
    for (int i = 4; i <= 11; ++i) {
        c.set(i, 4, p.dark);
        c.set(4, i, p.dark);
    }
    // A raised boss in the middle.
    c.fillRect(6, 6, 4, 4, p.base);
    // Follows the fill, since it shades the edge of the boss that was just painted.
    bevel(c, 6, 6, 4, 4, 0.4f, 0.5f);
    c.set(7, 7, p.light);
    return c;
}

// Builds horizontal layers by row: a pale cap in 0 to 2, dark and light line pairs at 3 and 4 and
// at 12 and 13, and mottled stone between and below.
Canvas paintSandstone(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    c.forEach([&](int x, int y, Argb& px) {
        if (y < 3)
            px = rand01(x, y, seed) < 0.15f ? p.base : p.light;
        else if (y == 3 || y == 12)
            px = p.dark;
        else if (y == 4 || y == 13)
            px = p.light;
        else
            px = tone(p, 0.25f + 0.65f * rand01(x, y, seed + 1));
        // Runs after the layer colours so that it can replace them. Halving x makes the line break
        // up into dashes of two pixels.
        if (y == 8 && rand01(x / 2, y, seed + 2) < 0.6f) px = p.dark;  // a stratum line
    });
    return c;
}

Canvas paintSmooth(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    c.forEach([&](int x, int y, Argb& px) {
        px = rand01(x, y, seed) < 0.1f ? mix(p.base, p.dark, 0.4f) : p.base;
    });
    // Faint veins.
    int x = 2 + static_cast<int>(hashAt(0, 0, seed) % 4);
    for (int y = 2; y < 14; ++y) {
        c.set(x, y, mix(p.base, p.dark, 0.7f));
        // The vein only drifts right, on about one row in three, so it slants gently.
        if (hashAt(y, 1, seed) % 3 == 0) ++x;
    }
    // The bevels come after the vein so the edge shading lies over it. The inner one uses smaller
    // amounts, which softens the step from edge to face.
    bevel(c, 0, 0, N, N, 0.6f, 0.25f);
    bevel(c, 1, 1, N - 2, N - 2, 0.3f, 0.1f);
    return c;
}

Canvas paintMetal(const Palette& p, int variant, std::uint32_t seed) {
    Canvas c(N, N, p.base);
    c.forEach([&](int x, int y, Argb& px) {
        if (rand01(x, y, seed) < 0.08f) px = mix(p.base, p.dark, 0.3f);
    });
    for (int i = 0; i < N; ++i) {  // the dark seam between neighbouring blocks
        // Only the bottom and right edges get the seam. Neighbouring tiles supply the other two
        // sides, so the line between blocks is one pixel wide.
        c.set(i, N - 1, p.deep);
        c.set(N - 1, i, p.deep);
    }
    // One pixel smaller than the tile, to leave the seam alone.
    bevel(c, 0, 0, N - 1, N - 1, 0.55f, 0.3f);
    if (variant == 0) {  // riveted plates
        c.hline(1, 13, 7, p.dark);
        c.hline(1, 13, 8, p.light);
        for (int rx : {3, 11})
            for (int ry : {3, 11}) {
                c.set(rx, ry, p.light);
                c.set(rx + 1, ry + 1, p.deep);
                c.set(rx + 1, ry, p.base);
            }
    } else if (variant == 1) {  // stacked ingots
        for (int y : {5, 10}) {
            c.hline(1, 14, y, p.dark);
            c.hline(1, 14, y + 1, p.light);
        }
        for (int row = 0; row < 3; ++row) {
            int x = row % 2 == 0 ? 7 : 10;
            // The joints cover rows 1 to 4, 6 to 9 and 11 to 14, leaving out the dark grooves at 5
            // and 10. Alternating columns 7 and 10 staggers the ingots.
            int y0 = row == 0 ? 1 : (row == 1 ? 6 : 11), y1 = row == 0 ? 4 : (row == 1 ? 9 : 14);
            c.vline(x, y0, y1, p.dark);
            c.vline(x + 1, y0, y1, p.light);
        }
    } else {  // a cut gem face: four facets around a table
        for (int y = 1; y < N - 1; ++y)
            for (int x = 1; x < N - 1; ++x) {
                int dx = x - 7, dy = y - 7;
                // Pixels within three steps of (7, 7), counted along rows and columns, form a
                // diamond that keeps the base colour.
                bool table = std::abs(dx) + std::abs(dy) <= 3;
                if (table) continue;
                bool upperLeft = dx + dy < 0;
                c.set(x, y, upperLeft ? mix(p.base, p.light, 0.45f) : mix(p.base, p.dark, 0.4f));
                // Equal distances mark the two diagonals, which become the ridges between facets.
                // A sum of exactly 0 counts as lower right, so (9, 5) turns dark.
                if (std::abs(dx) == std::abs(dy)) c.set(x, y, upperLeft ? p.light : p.dark);
            }
        c.set(6, 6, p.light);
        c.set(7, 6, p.light);
    }
    // A diagonal shine across the upper left.
    for (int i = 2; i <= 5; ++i) c.set(i, 7 - i, p.light);
    c.set(2, 2, withAlpha(p.light, 255));
    return c;
}

// Uses no random values, so a given palette gives one fixed picture. The accent fills the pane and
// the other tones draw frame and highlights.
Canvas paintGlass(const Palette& p, int, std::uint32_t) {
    Canvas c(N, N, p.accent);
    for (int i = 0; i < N; ++i) {
        c.set(i, 0, p.light);
        c.set(0, i, p.light);
        c.set(i, N - 1, p.dark);
        c.set(N - 1, i, p.dark);
    }
    c.set(1, 1, p.base);
    c.set(N - 2, N - 2, p.base);
    // Two highlight streaks top left and a glint bottom right.
    for (int i = 0; i < 5; ++i) c.set(2 + i, 6 - i, p.base);
    // Runs parallel to the longer streak, from (2, 9) up to (4, 7), three rows below it.
    for (int i = 0; i < 3; ++i) c.set(2 + i, 9 - i, p.base);
    for (int i = 0; i < 3; ++i) c.set(11 + i, 13 - i, p.base);
    return c;
}

Canvas paintIce(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    c.forEach([&](int x, int y, Argb& px) {
        float n = rand01(x, y, seed) * 0.4f +
                  valueNoise(static_cast<float>(x), static_cast<float>(y), 8, seed, 2) * 0.6f;
        px = n < 0.35f ? p.dark : (n < 0.7f ? p.base : p.light);
    });
    // White cracks.
    c.line(3, 12, 8, 8, p.accentLight);
    c.line(8, 8, 13, 9, p.accentLight);
    // Shares the point (8, 8) with the two lines above, so the three read as one branching crack.
    c.line(8, 8, 9, 4, p.accent);
    for (int i = 0; i < 4; ++i) c.set(2 + i, 5 - i, p.accentLight);
    bevel(c, 0, 0, N, N, 0.4f, 0.2f);
    return c;
}

Canvas paintWool(const Palette& p, int, std::uint32_t seed) {
    // Knitted columns: each 4x4 stitch is a lit chevron over a shaded one.
    static constexpr const char* kStitch[4] = {"LbbL", "bLLb", "dbbd", "bddb"};
    Canvas c(N, N);
    c.forEach([&](int x, int y, Argb& px) {
        // L is light, d is dark and b falls through to base. The stitch repeats every 4 pixels,
        // which divides the tile evenly, so the knit continues across blocks.
        char k = kStitch[y % 4][x % 4];
        px = k == 'L' ? p.light : (k == 'd' ? p.dark : p.base);
        float fluff = rand01(x, y, seed);
        if (fluff < 0.05f)
            px = p.deep;
        else if (fluff > 0.95f)
            px = mix(p.base, p.light, 0.5f);
    });
    bevel(c, 0, 0, N, N, 0.1f, 0.2f);
    return c;
}

Canvas paintLeaves(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N, p.deep);
    for (int gy = 0; gy < 4; ++gy)
        for (int gx = 0; gx < 4; ++gx) {
            auto h = hashAt(gx, gy, seed);
            // The centre ends in .5, so the offsets below come out whole and the disc sits on a
            // pixel. Radius 1.7 gives a 3x3 square, 2.1 adds one pixel on each side, and 2.5 gives
            // 5x5 without its corners.
            float cx = static_cast<float>(gx * 4) + 1.5f + static_cast<float>(h % 3);
            float cy = static_cast<float>(gy * 4) + 1.5f + static_cast<float>((h >> 3) % 3);
            float r = 1.7f + static_cast<float>((h >> 6) % 3) * 0.4f;
            for (int y = -3; y <= 3; ++y)
                for (int x = -3; x <= 3; ++x) {
                    float dx = static_cast<float>(x) + 0.5f - (cx - std::floor(cx));
                    float dy = static_cast<float>(y) + 0.5f - (cy - std::floor(cy));
                    if (dx * dx + dy * dy > r * r) continue;
                    float side = dx + dy;
                    Argb col = side < -r * 0.5f ? p.light : (side > r * 0.6f ? p.dark : p.base);
                    c.set(wrap16(static_cast<int>(std::floor(cx)) + x),
                          wrap16(static_cast<int>(std::floor(cy)) + y), col);
                }
        }
    // A few gaps between the clusters let the sky through.
    c.forEach([&](int x, int y, Argb& px) {
        // Leaf clusters use the other three tones, so a palette must keep deep distinct from them
        // or holes will appear inside the leaves.
        if (px == p.deep && rand01(x, y, seed + 6) < 0.35f) px = kClear;
    });
    return c;
}

Canvas paintLiquid(const Palette& p, int variant, std::uint32_t seed) {
    Canvas c(N, N);
    if (variant == 0) {
        c.forEach([&](int x, int y, Argb& px) {
            px = rand01(x, y / 2, seed) < 0.3f ? p.dark : p.base;
            int phase = y % 8;
            // In row 1 the crest covers columns 7 to 9 and 15 to 1, three pixels in every eight.
            // The glint in row 2 falls on columns 9 and 1, below the right end of each crest.
            if (phase == 1 && wrap16(x + y) % 8 < 3) px = p.light;
            if (phase == 5 && wrap16(x + 4 + y) % 8 < 3) px = p.light;
            if (phase == 2 && wrap16(x + y) % 8 == 3) px = p.accentLight;
        });
        return c;
    }
    c.forEach([&](int x, int y, Argb& px) {
        // The smooth noise weighs more than the grain, so the five tones form connected patches.
        // The tests run from bright to dark, and the first match wins: 0.6 gives light.
        float n = 0.7f * valueNoise(static_cast<float>(x), static_cast<float>(y), 4, seed, 4) +
                  0.3f * rand01(x, y, seed + 1);
        if (n > 0.72f)
            px = p.accentLight;
        else if (n > 0.56f)
            px = p.light;
        else if (n > 0.32f)
            px = p.base;
        else if (n > 0.2f)
            px = p.dark;
        else
            px = p.deep;
    });
    return c;
}

Canvas paintHay(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    c.forEach([&](int x, int y, Argb& px) {
        // The row is fixed at 0, so a column has one tone over its full height, and the streaks
        // below then break it up in runs of three rows.
        float strand = rand01(x, 0, seed);
        px = strand < 0.3f ? p.dark : (strand < 0.8f ? p.base : p.light);
        float streak = rand01(x, y / 3, seed + 1);
        if (streak < 0.15f)
            px = p.deep;
        else if (streak > 0.9f)
            px = p.light;
        // The bindings replace the straw after it is coloured. They lie eight rows apart, so the
        // spacing stays even across stacked blocks.
        if (y == 3 || y == 11) px = p.accent;
        if (y == 4 || y == 12) px = shade(p.accent, -0.3f);
        if (y == 2 || y == 10) px = mix(px, p.deep, 0.4f);
    });
    bevel(c, 0, 0, N, N, 0.25f, 0.3f);
    return c;
}

// Columns 0 and 15 get no body colour and hold only the spines, which makes the plant narrower
// than the block.
Canvas paintCactus(const Palette& p, int, std::uint32_t seed) {
    Canvas c(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 1; x < N - 1; ++x) c.set(x, y, p.base);
    for (int y = 0; y < N; ++y) {
        c.set(1, y, p.deep);
        c.set(2, y, p.light);
        c.set(N - 2, y, p.deep);
        c.set(N - 3, y, p.dark);
        for (int rib : {5, 10}) {
            c.set(rib, y, p.dark);
            c.set(rib - 1, y, p.light);
        }
    }
    // Spines poke out from the ribs and the sides.
    for (int y = 1; y < N; y += 4) {
        // Swaps the two heights: from y = 13, an offset of 0 gives rows 13 and 15, and 1 puts both
        // at 14. Row 15 is the lowest reached, so nothing needs wrapping.
        int off = static_cast<int>(hashAt(y, 0, seed) % 2);
        c.set(5 + 1, y + off, p.accentLight);
        c.set(10 + 1, y + 2 - off, p.accentLight);
        c.set(0, y + off, p.accentLight);
        c.set(N - 1, y + 2 - off, p.accentLight);
    }
    return c;
}

Canvas paintGourd(const Palette& p, int variant, std::uint32_t seed) {
    Canvas c(N, N, p.base);
    c.forEach([&](int x, int y, Argb& px) {
        if (rand01(x, y, seed) < 0.12f) px = mix(p.base, p.light, 0.5f);
        if (variant == 0) {
            // Ribs bowing outwards in the middle.
            int bow = (y > 3 && y < 12) ? 1 : 0;
            for (int rib : {3, 8, 12}) {
                // In rows 4 to 11 the rib at 3 moves to 2 and the one at 12 to 13, while the
                // middle one stays at 8, which suggests a round body.
                int rx = rib + (rib < 8 ? -bow : (rib > 8 ? bow : 0));
                if (x == rx) px = p.dark;
                if (x == rx - 1) px = mix(p.base, p.light, 0.6f);
            }
        } else {
            int w = static_cast<int>(std::lround(std::sin(static_cast<float>(y) * 0.8f)));
            // The wave shifts the stripes by -1, 0 or 1. At x = 0 with a shift of -1, wrapping
            // gives 15 and stripe 3, where a plain remainder would be negative.
            int s = wrap16(x + w) % 4;
            if (s == 0) px = p.dark;
            if (s == 1 && rand01(x, y, seed + 2) < 0.5f) px = p.deep;
        }
    });
    bevel(c, 0, 0, N, N, 0.3f, 0.4f);
    if (variant == 0) {  // stem
        // Drawn after the bevel, which would otherwise shade the stem along the top edge.
        c.fillRect(7, 0, 2, 2, p.accent);
        c.set(7, 0, p.accentLight);
    }
    return c;
}

Canvas paintLamp(const Palette& p, int, std::uint32_t) {
    Canvas c(N, N);
    c.forEach([&](int x, int y, Argb& px) {
        float d = std::hypot(static_cast<float>(x) - 7.5f, static_cast<float>(y) - 7.5f) / 8.0f;
        // The glow fades to base about 6.7 pixels from the centre. In the corners the factor
        // reaches 1.59, so the clamp is needed to keep the mix within its two colours.
        px = mix(p.accentLight, p.base, std::clamp(d * 1.2f, 0.0f, 1.0f));
    });
    for (int i = 0; i < N; ++i)
        for (int line : {0, 5, 10, 15}) {
            c.set(i, line, line == 0 ? p.light : p.dark);
            c.set(line, i, line == 0 ? p.light : p.dark);
        }
    for (int i = 0; i < N; ++i) {
        // Has to follow the grid, because it replaces the bars at 15 with the deeper seam colour.
        c.set(i, N - 1, p.deep);
        c.set(N - 1, i, p.deep);
    }
    return c;
}

}  // namespace art
