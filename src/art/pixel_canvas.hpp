#pragma once
// A small RGBA drawing surface and the colour, noise and shading helpers every piece of art uses.
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace art {

// 0xAARRGGBB, the atlas pixel format.
using Argb = std::uint32_t;

constexpr Argb argb(int r, int g, int b, int a = 255) {
    return (static_cast<Argb>(a & 255) << 24) | (static_cast<Argb>(r & 255) << 16) |
           (static_cast<Argb>(g & 255) << 8) | static_cast<Argb>(b & 255);
}
// 0xRRGGBB written the way a palette is read.
constexpr Argb hex(std::uint32_t rgb, int a = 255) {
    return (static_cast<Argb>(a & 255) << 24) | (rgb & 0xFFFFFFu);
}
constexpr int alphaOf(Argb c) {
    return static_cast<int>(c >> 24);
}
constexpr int redOf(Argb c) {
    return static_cast<int>((c >> 16) & 255);
}
constexpr int greenOf(Argb c) {
    return static_cast<int>((c >> 8) & 255);
}
constexpr int blueOf(Argb c) {
    return static_cast<int>(c & 255);
}
constexpr Argb withAlpha(Argb c, int a) {
    return (c & 0xFFFFFFu) | (static_cast<Argb>(a & 255) << 24);
}

inline constexpr Argb kClear = 0;

// Linear blend of two colours (alpha too); t = 0 gives a, t = 1 gives b.
Argb mix(Argb a, Argb b, float t);
// Light and shadow with a hue shift: positive amounts move towards warm light, negative towards
// cool shadow, so shaded pixels stay lively instead of going grey.
Argb shade(Argb c, float amount);

// Deterministic integer hash noise: the same (x, y, seed) always gives the same value.
std::uint32_t hashAt(int x, int y, std::uint32_t seed);
float rand01(int x, int y, std::uint32_t seed);
// Smooth value noise in [0, 1], one lattice point per `cell` pixels. With `wrap` > 0 the lattice
// repeats every `wrap` cells, so a 16 px tile with cell 4 and wrap 4 tiles without seams.
float valueNoise(float x, float y, float cell, std::uint32_t seed, int wrap = 0);

// One palette character of a pixel map: '.' (or any key not listed) stays untouched.
struct Ink {
    char key;
    Argb color;
};

class Canvas {
  public:
    Canvas() = default;
    Canvas(int width, int height, Argb fill = kClear);

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Argb at(int x, int y) const;  // transparent outside
    bool opaqueAt(int x, int y) const { return alphaOf(at(x, y)) >= 128; }
    void set(int x, int y, Argb c);
    void blend(int x, int y, Argb c);  // source-over
    const std::vector<Argb>& pixels() const { return pixels_; }

    void fill(Argb c);
    void fillRect(int x, int y, int w, int h, Argb c);
    void blendRect(int x, int y, int w, int h, Argb c);
    void hline(int x0, int x1, int y, Argb c);
    void vline(int x, int y0, int y1, Argb c);
    void line(int x0, int y0, int x1, int y1, Argb c);  // one pixel wide
    // Shapes are rasterised by pixel centres, so a radius of 2.5 around 7.5 covers 5 pixels.
    void fillEllipse(float cx, float cy, float rx, float ry, Argb c);
    void fillCircle(float cx, float cy, float r, Argb c) { fillEllipse(cx, cy, r, r, c); }
    void ring(float cx, float cy, float inner, float outer, Argb c);
    void capsule(float x0, float y0, float x1, float y1, float radius, Argb c);
    void triangle(float ax, float ay, float bx, float by, float cx, float cy, Argb c);
    // Source-over copy of another canvas with its top-left corner at (dx, dy).
    void draw(const Canvas& src, int dx, int dy);
    // Pixel map: one string per row, characters looked up in `inks`.
    void paint(int ox, int oy, std::initializer_list<std::string_view> rows,
               std::initializer_list<Ink> inks);

    template <class F>
    void forEach(F f) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) f(x, y, pixels_[index(x, y)]);
    }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    int width_ = 0;
    int height_ = 0;
    std::vector<Argb> pixels_;
};

// Half size: every 2x2 group becomes one pixel, kept when at least half of it is covered.
Canvas halfSize(const Canvas& src);
// Nearest-neighbour enlargement by a whole factor.
Canvas scaledUp(const Canvas& src, int factor);
Canvas flippedX(const Canvas& src);
// The rectangle (x, y, w, h) of src as a new canvas.
Canvas cropped(const Canvas& src, int x, int y, int w, int h);
// Quarter turn anticlockwise: the top row becomes the left column, read bottom to top.
Canvas rotatedLeft(const Canvas& src);

// Paints `color` on every transparent pixel that touches a covered one (4-neighbours), giving
// sprites the dark contour that keeps them readable on any background.
void outline(Canvas& c, Argb color);
// One light direction for a whole silhouette: covered pixels whose upper or left neighbour is
// empty get lighter, those whose lower or right neighbour is empty get darker.
void rimLight(Canvas& c, float light, float dark);
// The same for a rectangle: top row and left column lit, bottom row and right column shaded.
void bevel(Canvas& c, int x, int y, int w, int h, float light, float dark);

}  // namespace art
