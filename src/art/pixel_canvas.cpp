/*
 * Implements a small software canvas and the colour, noise and whole-picture helpers that painting
 * code builds on. Pixel writes end in either set, which replaces a pixel together with its alpha,
 * or blend, which lays a colour over what is there; apart from fill, which covers the whole
 * canvas, they drop coordinates outside it. The curved shapes, triangles and draw go through
 * blend, while rectangles, straight lines and paint go through set, except for blendRect.
 * Randomness comes from a hash of position and seed with no stored state, so the same calls give
 * the same picture. Resizing, flipping, cropping and rotating return a new canvas, whereas
 * outline, rimLight and bevel change the one passed in.
 */
#include "art/pixel_canvas.hpp"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

// Works in float because b - a may be negative, and rounds to the nearest value: from 200 to 100
// at t = 0.25 gives 175.
int lerpChannel(int a, int b, float t) {
    return static_cast<int>(std::lround(static_cast<float>(a) + (static_cast<float>(b - a)) * t));
}

// Warm light and cool shadow targets of `shade`.
constexpr Argb kLightTarget = hex(0xFFF6DC);
constexpr Argb kShadowTarget = hex(0x1A1230);

}  // namespace

// Alpha is interpolated like the colour channels, and t outside 0 to 1 is clamped.
Argb mix(Argb a, Argb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return argb(lerpChannel(redOf(a), redOf(b), t), lerpChannel(greenOf(a), greenOf(b), t),
                lerpChannel(blueOf(a), blueOf(b), t), lerpChannel(alphaOf(a), alphaOf(b), t));
}

// The sign picks the target and the size says how far to go. At -0.5 a red of 100 moves halfway to
// 26 and becomes 63. The original alpha is put back because mix also pulls alpha towards the
// target's; without that, shading a clear pixel would make it visible.
Argb shade(Argb c, float amount) {
    Argb target = amount >= 0 ? kLightTarget : kShadowTarget;
    return withAlpha(mix(c, target, std::fabs(amount)), alphaOf(c));
}

std::uint32_t hashAt(int x, int y, std::uint32_t seed) {
    // The casts to unsigned make negative coordinates and overflow wrap in a defined way. Changing
    // any constant here changes every texture that draws on the hash.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                      static_cast<std::uint32_t>(y) * 0xD8163841u ^ (seed + 1u) * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float rand01(int x, int y, std::uint32_t seed) {
    // Keeps the upper 24 bits and divides by 2 to the power of 24. A float holds 24 bits exactly,
    // so the result can be 0 but never reaches 1.
    return static_cast<float>(hashAt(x, y, seed) >> 8) / 16777216.0f;
}

// Blends the random values of the four lattice points around the position. wrap counts lattice
// cells, not pixels: 16 pixels with cell 4 repeat with wrap 4, where x = 15 lies between points 3
// and 4 and point 4 becomes point 0. A wrap of 0 or less turns repeating off, and cell must not be
// 0.
float valueNoise(float x, float y, float cell, std::uint32_t seed, int wrap) {
    float gx = x / cell, gy = y / cell;
    float fx = std::floor(gx), fy = std::floor(gy);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = gx - fx, ty = gy - fy;
    // Eases the fraction so that the slope is zero at the lattice points; a plain linear blend
    // would show creases along the cell borders.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    auto lattice = [&](int lx, int ly) {
        if (wrap > 0) {
            // The second remainder brings negative coordinates into 0 to wrap - 1.
            lx = ((lx % wrap) + wrap) % wrap;
            ly = ((ly % wrap) + wrap) % wrap;
        }
        return rand01(lx, ly, seed);
    };
    float a = lattice(ix, iy), b = lattice(ix + 1, iy);
    float c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

Canvas::Canvas(int width, int height, Argb fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

Argb Canvas::at(int x, int y) const {
    // Reading outside the canvas gives kClear, so callers may look past the edge without checking
    // first.
    return inside(x, y) ? pixels_[index(x, y)] : kClear;
}

void Canvas::set(int x, int y, Argb c) {
    if (inside(x, y)) pixels_[index(x, y)] = c;
}

void Canvas::blend(int x, int y, Argb c) {
    if (!inside(x, y)) return;
    int sa = alphaOf(c);
    // An opaque colour simply replaces the pixel. The check for zero alpha further down also
    // guarantees that oa, the divisor, is above 0.
    if (sa == 255) {
        pixels_[index(x, y)] = c;
        return;
    }
    if (sa == 0) return;
    Argb d = pixels_[index(x, y)];
    float fa = static_cast<float>(sa) / 255.0f;
    float da = static_cast<float>(alphaOf(d)) / 255.0f;
    // Colours are stored without alpha multiplied in, so each is weighted by its own alpha and the
    // sum divided by the combined one. Red 200 at alpha 128 over an opaque red 100 gives 150,
    // still opaque; over a pixel with zero alpha the source colour and alpha come out unchanged.
    float oa = fa + da * (1 - fa);
    auto channel = [&](int s, int dd) {
        float v = (static_cast<float>(s) * fa + static_cast<float>(dd) * da * (1 - fa)) / oa;
        return static_cast<int>(std::lround(v));
    };
    pixels_[index(x, y)] =
        argb(channel(redOf(c), redOf(d)), channel(greenOf(c), greenOf(d)),
             channel(blueOf(c), blueOf(d)), static_cast<int>(std::lround(oa * 255.0f)));
}

void Canvas::fill(Argb c) {
    std::fill(pixels_.begin(), pixels_.end(), c);
}

void Canvas::fillRect(int x, int y, int w, int h, Argb c) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) set(xx, yy, c);
}

void Canvas::blendRect(int x, int y, int w, int h, Argb c) {
    for (int yy = y; yy < y + h; ++yy)
        for (int xx = x; xx < x + w; ++xx) blend(xx, yy, c);
}

void Canvas::hline(int x0, int x1, int y, Argb c) {
    // The ends may come in either order, and both are painted.
    if (x0 > x1) std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x) set(x, y, c);
}

void Canvas::vline(int x, int y0, int y1, Argb c) {
    if (y0 > y1) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y) set(x, y, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Argb c) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // The error term tracks how far the drawn pixels stray from the ideal line, using integers
    // only. From (0,0) to (3,1) it starts at 2 and paints (0,0), (1,0), (2,1) and (3,1).
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the value taken before either update, so one pass may step in x and y
        // together, which makes a diagonal move.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Argb c) {
    int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Tests the centre of each pixel, hence the 0.5. A centre of 8.0 therefore lies on the
            // border between columns 7 and 8, and 7.5 in the middle of column 7. The radii are
            // divisors and must not be 0.
            float nx = (static_cast<float>(x) + 0.5f - cx) / rx;
            float ny = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (nx * nx + ny * ny <= 1.0f) blend(x, y, c);
        }
}

void Canvas::ring(float cx, float cy, float inner, float outer, Argb c) {
    int x0 = static_cast<int>(std::floor(cx - outer)), x1 = static_cast<int>(std::ceil(cx + outer));
    int y0 = static_cast<int>(std::floor(cy - outer)), y1 = static_cast<int>(std::ceil(cy + outer));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d =
                std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            // Both limits are inclusive, and an inner radius of 0 gives a full disc.
            if (d >= inner && d <= outer) blend(x, y, c);
        }
}

void Canvas::capsule(float x0, float y0, float x1, float y1, float radius, Argb c) {
    int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - radius));
    int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + radius));
    int by0 = static_cast<int>(std::floor(std::min(y0, y1) - radius));
    int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + radius));
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    for (int y = by0; y <= by1; ++y)
        for (int x = bx0; x <= bx1; ++x) {
            float px = static_cast<float>(x) + 0.5f - x0, py = static_cast<float>(y) + 0.5f - y0;
            // t is the position along the segment nearest to the pixel, and clamping it rounds the
            // ends. For a segment from (0,0) to (10,0), a pixel 12.5 along gets t = 1 and is
            // measured from the end point. A segment of zero length would divide by 0, so it uses
            // t = 0 and becomes a circle.
            float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            float ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= radius * radius) blend(x, y, c);
        }
}

void Canvas::triangle(float ax, float ay, float bx, float by, float cx, float cy, Argb c) {
    int x0 = static_cast<int>(std::floor(std::min({ax, bx, cx})));
    int x1 = static_cast<int>(std::ceil(std::max({ax, bx, cx})));
    int y0 = static_cast<int>(std::floor(std::min({ay, by, cy})));
    int y1 = static_cast<int>(std::ceil(std::max({ay, by, cy})));
    auto edge = [](float px, float py, float qx, float qy, float rx, float ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    // The signed area is negative for one winding order. Dividing the edge values by it cancels
    // the sign, so the corners may come in either order; corners on one line give 0 and draw
    // nothing.
    float area = edge(ax, ay, bx, by, cx, cy);
    if (area == 0) return;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float w0 = edge(bx, by, cx, cy, px, py) / area;
            float w1 = edge(cx, cy, ax, ay, px, py) / area;
            float w2 = edge(ax, ay, bx, by, px, py) / area;
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) blend(x, y, c);
        }
}

void Canvas::draw(const Canvas& src, int dx, int dy) {
    // Blending lets pixels of src with zero alpha leave the target untouched, and parts beyond the
    // edge are dropped.
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) blend(dx + x, dy + y, src.at(x, y));
}

void Canvas::paint(int ox, int oy, std::initializer_list<std::string_view> rows,
                   std::initializer_list<Ink> inks) {
    int y = oy;
    for (std::string_view row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i)
            for (const Ink& ink : inks)
                if (ink.key == row[i]) {
                    set(ox + static_cast<int>(i), y, ink.color);
                    break;
                }
        ++y;
    }
}

Canvas halfSize(const Canvas& src) {
    // With an odd width or height the last column or row is left out.
    Canvas dst(src.width() / 2, src.height() / 2);
    for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x) {
            Argb group[4] = {src.at(2 * x, 2 * y), src.at(2 * x + 1, 2 * y),
                             src.at(2 * x, 2 * y + 1), src.at(2 * x + 1, 2 * y + 1)};
            int covered = 0;
            for (Argb c : group) covered += alphaOf(c) >= 128 ? 1 : 0;
            // Average only the pixels on the winning side, so edges stay crisp.
            bool keepCovered = covered >= 2;
            float r = 0, g = 0, b = 0, weight = 0, alpha = 0;
            int n = 0;
            for (Argb c : group) {
                if ((alphaOf(c) >= 128) != keepCovered) continue;
                float a = static_cast<float>(alphaOf(c));
                // Weighting by alpha keeps the colour of fainter pixels from counting as much as
                // that of stronger ones.
                r += static_cast<float>(redOf(c)) * a;
                g += static_cast<float>(greenOf(c)) * a;
                b += static_cast<float>(blueOf(c)) * a;
                weight += a;
                alpha += a;
                ++n;
            }
            // The weight is 0 when all pixels on the winning side have zero alpha. Skipping them
            // avoids a division by zero and leaves the target pixel as it was created.
            if (n == 0 || weight == 0) continue;
            dst.set(x, y,
                    argb(static_cast<int>(std::lround(r / weight)),
                         static_cast<int>(std::lround(g / weight)),
                         static_cast<int>(std::lround(b / weight)),
                         static_cast<int>(std::lround(alpha / static_cast<float>(n)))));
        }
    return dst;
}

Canvas scaledUp(const Canvas& src, int factor) {
    Canvas dst(src.width() * factor, src.height() * factor);
    // Integer division repeats each source pixel as a factor by factor square, with no smoothing.
    // The factor must be at least 1.
    for (int y = 0; y < dst.height(); ++y)
        for (int x = 0; x < dst.width(); ++x) dst.set(x, y, src.at(x / factor, y / factor));
    return dst;
}

Canvas flippedX(const Canvas& src) {
    Canvas dst(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) dst.set(src.width() - 1 - x, y, src.at(x, y));
    return dst;
}

Canvas cropped(const Canvas& src, int x, int y, int w, int h) {
    Canvas dst(w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) dst.set(xx, yy, src.at(x + xx, y + yy));
    // An area reaching past the source is allowed; the excess is filled with kClear.
    return dst;
}

Canvas rotatedLeft(const Canvas& src) {
    // Width and height change places. The top right pixel of the source, at x = width - 1 and y =
    // 0, lands at (0,0), which is a quarter turn anticlockwise.
    Canvas dst(src.height(), src.width());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) dst.set(y, src.width() - 1 - x, src.at(x, y));
    return dst;
}

void outline(Canvas& c, Argb color) {
    // Neighbours are read from a copy. Otherwise fresh outline pixels would count as part of the
    // shape and the outline would spread along the scan.
    Canvas before = c;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            // Only pixels with zero alpha are coloured, so a faint glow stays. Diagonal neighbours
            // do not count, and a shape touching the canvas edge gets no outline there.
            if (alphaOf(before.at(x, y)) != 0) continue;
            if (before.opaqueAt(x - 1, y) || before.opaqueAt(x + 1, y) ||
                before.opaqueAt(x, y - 1) || before.opaqueAt(x, y + 1))
                c.set(x, y, color);
        }
}

void rimLight(Canvas& c, float light, float dark) {
    Canvas before = c;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            if (!before.opaqueAt(x, y)) continue;
            // The upper and left edges are tested first, so a pixel exposed on both sides, such as
            // in a line one pixel thick, is lightened and not darkened.
            if (!before.opaqueAt(x, y - 1) || !before.opaqueAt(x - 1, y))
                c.set(x, y, shade(before.at(x, y), light));
            else if (!before.opaqueAt(x, y + 1) || !before.opaqueAt(x + 1, y))
                c.set(x, y, shade(before.at(x, y), -dark));
        }
}

void bevel(Canvas& c, int x, int y, int w, int h, float light, float dark) {
    // The top row is lightened and the bottom row darkened over the full width, corners included.
    // With h = 1 both hit the same row.
    for (int i = 0; i < w; ++i) {
        c.set(x + i, y, shade(c.at(x + i, y), light));
        c.set(x + i, y + h - 1, shade(c.at(x + i, y + h - 1), -dark));
    }
    // Starts at 1 and stops before the last row so that the corners are not tinted a second time.
    for (int j = 1; j < h - 1; ++j) {
        c.set(x, y + j, shade(c.at(x, y + j), light));
        c.set(x + w - 1, y + j, shade(c.at(x + w - 1, y + j), -dark));
    }
}

}  // namespace art
