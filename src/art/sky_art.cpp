// The sky gradient, sun, moon, clouds, the hills far behind the world, and the small effects
// drawn over it: the explosion frames, a soft shadow, confetti and sparks.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "art/sprite_set.hpp"

namespace art {

namespace {

constexpr int kStarTiles = 4;

Canvas sky() {
    // Deep blue overhead to a pale horizon; the game stretches it and tints it for the night.
    constexpr std::array<Argb, 3> kStops{hex(0x2458B8), hex(0x5C9CE8), hex(0xB8DCF8)};
    Canvas c(4, 64);
    for (int y = 0; y < 64; ++y) {
        float t = static_cast<float>(y) / 63.0f;
        Argb col = t < 0.55f ? mix(kStops[0], kStops[1], t / 0.55f)
                             : mix(kStops[1], kStops[2], (t - 0.55f) / 0.45f);
        for (int x = 0; x < 4; ++x) c.set(x, y, col);
    }
    return c;
}

Canvas sun() {
    Canvas c(16, 16);
    c.fillCircle(7.5f, 7.5f, 7.6f, hex(0xFFE070, 50));  // glow
    for (int i = 0; i < 8; ++i) {                       // short rays
        float a = static_cast<float>(i) * 0.785398f;
        int x = static_cast<int>(std::lround(7.5f + std::cos(a) * 6.6f - 0.5f));
        int y = static_cast<int>(std::lround(7.5f + std::sin(a) * 6.6f - 0.5f));
        c.set(x, y, hex(0xFFD040, 200));
    }
    c.fillCircle(7.5f, 7.5f, 5.0f, hex(0xFFB830));
    c.fillCircle(7.0f, 7.0f, 4.2f, hex(0xFFE060));
    c.fillCircle(6.0f, 6.0f, 2.0f, hex(0xFFF8C8));
    return c;
}

Canvas moon() {
    Canvas c(16, 16);
    c.fillCircle(7.5f, 7.5f, 7.4f, hex(0xDCE4F4, 36));
    c.fillCircle(7.5f, 7.5f, 5.6f, hex(0xB8C2D6));
    c.fillCircle(7.0f, 7.0f, 5.0f, hex(0xE8ECF4));
    c.fillCircle(5.5f, 6.0f, 1.3f, hex(0xC4CCDC));
    c.fillCircle(9.5f, 9.0f, 1.6f, hex(0xC4CCDC));
    c.fillCircle(9.0f, 4.8f, 0.8f, hex(0xCCD4E2));
    c.set(5, 9, hex(0xCCD4E2));
    return c;
}

// The warm light low in the sky at dusk and dawn: clear overhead, orange at the horizon.
Canvas glow() {
    Canvas c(4, 64);
    for (int y = 0; y < 64; ++y) {
        float t = static_cast<float>(y) / 63.0f;
        int a = static_cast<int>(std::lround(std::pow(t, 1.3f) * 250.0f));
        Argb col = mix(hex(0xFF8A3C, a), hex(0xFFC070, a), t);
        for (int x = 0; x < 4; ++x) c.set(x, y, col);
    }
    return c;
}

// A scatter of stars, some bright, most faint: a square tile, several of which fill the night
// sky (no sprite of the atlas is larger than the sky's own, which keeps culling cheap).
Canvas stars(int variant) {
    constexpr int kSize = 64;
    Canvas c(kSize, kSize);
    const auto seed = static_cast<std::uint32_t>(17 + variant);
    for (int i = 0; i < 22; ++i) {
        int x = static_cast<int>(hashAt(i, 1, seed) % kSize);
        int y = static_cast<int>(hashAt(i, 2, seed) % kSize);
        bool bright = hashAt(i, 3, seed) % 6 == 0;
        c.set(x, y, bright ? hex(0xFFFFFF) : hex(0xC8D4FF, 140));
    }
    return c;
}

Canvas cloud(int variant) {
    struct Puff {
        float x, y, r;
    };
    static constexpr std::array<std::array<Puff, 5>, 3> kPuffs{{
        {{{10, 10, 5}, {19, 7, 6.5f}, {29, 8, 6}, {37, 10, 4.5f}, {24, 11, 5}}},
        {{{8, 11, 4}, {16, 8, 5.5f}, {25, 6, 6.5f}, {34, 9, 5.5f}, {41, 11, 4}}},
        {{{12, 10, 5.5f}, {21, 8, 5}, {28, 10, 5}, {17, 12, 4}, {33, 12, 3.5f}}},
    }};
    const auto& puffs = kPuffs[static_cast<std::size_t>(variant)];
    Canvas c(48, 16);
    // Grey underside first, white body over it shifted up-left: the sun is top left.
    for (const Puff& p : puffs) c.fillCircle(p.x, p.y, p.r, hex(0xD2DEEC, 235));
    for (const Puff& p : puffs)
        c.fillCircle(p.x - 0.8f, p.y - 1.0f, p.r - 0.6f, hex(0xFFFFFF, 240));
    // Flat bottom.
    for (int x = 0; x < 48; ++x) c.set(x, 15, kClear);
    // Soft edge: covered pixels next to empty ones are half transparent.
    Canvas before = c;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 48; ++x) {
            if (alphaOf(before.at(x, y)) == 0) continue;
            bool edge = alphaOf(before.at(x - 1, y)) == 0 || alphaOf(before.at(x + 1, y)) == 0 ||
                        alphaOf(before.at(x, y - 1)) == 0 || alphaOf(before.at(x, y + 1)) == 0;
            if (edge) c.set(x, y, withAlpha(before.at(x, y), 140));
        }
    return c;
}

Canvas explosion(int frame) {
    // A fireball that grows and cools: white core, yellow, orange, red rim, then grey smoke puffs
    // that thin out. Noise only roughens the rim, so the ball stays one readable shape.
    Canvas c(32, 32);
    float t = static_cast<float>(frame) / 5.0f;
    float radius = 5.0f + 10.0f * std::sqrt(t);
    auto seed = 77u + static_cast<std::uint32_t>(frame);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            float dx = static_cast<float>(x) + 0.5f - 16.0f,
                  dy = static_cast<float>(y) + 0.5f - 16.0f;
            float d = std::hypot(dx, dy) / radius;
            float n = valueNoise(static_cast<float>(x), static_cast<float>(y), 5, seed);
            float body = 1.0f - d + (n - 0.5f) * 0.4f;
            if (body <= 0) continue;
            float heat = body * (1.55f - t * 1.7f) + (n - 0.5f) * 0.15f;
            Argb col;
            if (heat > 0.9f)
                col = hex(0xFFFBE0);
            else if (heat > 0.65f)
                col = hex(0xFFE050);
            else if (heat > 0.42f)
                col = hex(0xFF9A22);
            else if (heat > 0.25f)
                col = hex(0xD8441A);
            else {
                // Smoke: lit on the upper left of the cloud, darker below.
                float lit =
                    std::clamp(0.55f - (dx + dy) / (radius * 2.4f) + (n - 0.5f) * 0.6f, 0.0f, 1.0f);
                col = mix(hex(0x3A3436), hex(0xA8A0A0), lit);
                int alpha = static_cast<int>(std::clamp(body * 3.0f, 0.0f, 1.0f) * (255 - 110 * t));
                c.set(x, y, withAlpha(col, alpha));
                continue;
            }
            c.set(x, y, col);
        }
    // Sparks flung outwards in the early frames.
    if (frame >= 1 && frame <= 3)
        for (int i = 0; i < 10; ++i) {
            float a = static_cast<float>(i) * 0.628f + static_cast<float>(frame) * 0.3f;
            float r = radius + 2.0f + static_cast<float>(hashAt(i, frame, 5) % 4);
            int sx = static_cast<int>(16.0f + std::cos(a) * r);
            int sy = static_cast<int>(16.0f + std::sin(a) * r);
            c.set(sx, sy, hex(0xFFE060));
        }
    return c;
}

// ---- Hills behind the world. ----
// Both strips repeat every kHillPeriod columns and are one column wider, so the first and last
// columns are the same picture: laid side by side the seam is a doubled column on a valley floor.
// Colours are pale and hazy next to the blocks, which must stay the clearest thing on screen.

constexpr int kHillWidth = 256;
constexpr int kHillHeight = 96;
constexpr int kHillPeriod = kHillWidth - 1;

// A sine with a whole number of cycles over the period.
float cycles(int x, int count, float phase) {
    x = ((x % kHillPeriod) + kHillPeriod) % kHillPeriod;
    return std::sin(6.2831853f * static_cast<float>(count) * static_cast<float>(x) /
                        static_cast<float>(kHillPeriod) +
                    phase);
}

// Noise that repeats with the period: 255 = 5 x 51 = 15 x 17.
float periodicNoise(int x, int y, int cell, std::uint32_t seed) {
    return valueNoise(static_cast<float>(x % kHillPeriod), static_cast<float>(y),
                      static_cast<float>(cell), seed, kHillPeriod / cell);
}

// Signed distance along the strip from a centre, the short way round.
float stripOffset(int x, float centre) {
    float d = static_cast<float>(x % kHillPeriod) - centre;
    if (d > kHillPeriod / 2.0f) d -= kHillPeriod;
    if (d < -kHillPeriod / 2.0f) d += kHillPeriod;
    return d;
}

Canvas farMountains() {
    struct Peak {
        float centre, halfWidth, height;
    };
    // Tallest first: they stand at the back. The two highest and one more wear snow; every foot
    // stops short of the seam, where only the low range runs.
    static constexpr std::array<Peak, 5> kPeaks{
        {{130, 46, 84}, {212, 38, 76}, {44, 36, 68}, {174, 30, 58}, {90, 30, 52}}};
    constexpr float kSnowLine = 62;
    constexpr Argb kLit = hex(0xA4B6D4), kMid = hex(0x8C9FC2), kShadow = hex(0x7588AE);
    constexpr Argb kSnowLit = hex(0xEEF2F8), kSnowShadow = hex(0xC6D0E2);
    constexpr Argb kHaze = hex(0xBCCCE2);

    Canvas c(kHillWidth, kHillHeight);
    auto put = [&](int x, int y, Argb col) {
        // Valleys fill with haze towards the bottom of the strip.
        float height = static_cast<float>(kHillHeight - y);
        float haze = std::clamp((26 - height) / 26.0f, 0.0f, 1.0f) * 0.55f;
        c.set(x, y, mix(col, kHaze, haze));
    };
    auto roughness = [](int x, std::uint32_t seed) {
        return (periodicNoise(x, 0, 5, seed) - 0.5f) * 4 +
               (periodicNoise(x, 0, 3, seed + 1) - 0.5f) * 2;
    };
    // The low range behind everything: gentle, never taller than a third of the strip.
    for (int x = 0; x < kHillWidth; ++x) {
        float ridge = 26 + 4 * cycles(x, 3, 0.7f) + 3 * cycles(x, 7, 2.1f) + roughness(x, 30);
        int top = kHillHeight - static_cast<int>(std::lround(ridge));
        for (int y = top; y < kHillHeight; ++y)
            put(x, y,
                y == top                                 ? mix(kMid, kHaze, 0.5f)
                : rand01(x % kHillPeriod, y, 35) < 0.08f ? kShadow
                                                         : kMid);
    }
    for (std::size_t i = 0; i < kPeaks.size(); ++i) {
        const Peak& p = kPeaks[i];
        auto seed = static_cast<std::uint32_t>(40 + 4 * i);
        for (int x = 0; x < kHillWidth; ++x) {
            float off = stripOffset(x, p.centre);
            float d = std::fabs(off) / p.halfWidth;
            if (d >= 1) continue;
            // Steep near the summit, easing into a long foot that tapers away to nothing.
            float ridge = p.height * (1 - d) * (1 - 0.35f * d) + 36 * d * (1 - d) +
                          roughness(x, seed) * (1 - d);
            int top = std::max(1, kHillHeight - static_cast<int>(std::lround(ridge)));
            float snowFoot = kSnowLine - periodicNoise(x, 0, 3, seed + 2) * 10;
            for (int y = top; y < kHillHeight; ++y) {
                float height = static_cast<float>(kHillHeight - y);
                // The light comes from the upper left: the face left of the ridge line is lit.
                // The line wanders as it runs down and leans away from the light.
                float ridgeLine =
                    (periodicNoise(x, y, 5, seed + 3) - 0.5f) * 5 + (p.height - height) * 0.12f;
                bool lit = off < ridgeLine;
                Argb col = lit ? kLit : kShadow;
                if (p.height > kSnowLine && height > snowFoot)
                    col = lit ? kSnowLit : kSnowShadow;
                else if (y == top)
                    col = mix(col, kHaze, 0.45f);  // a rim against the sky
                put(x, y, col);
            }
        }
    }
    return c;
}

Canvas nearHills() {
    constexpr Argb kBackLit = hex(0xA4C49C), kBack = hex(0x8CB08A), kBackShadow = hex(0x7C9F80);
    constexpr Argb kFrontLit = hex(0x9EC582), kFront = hex(0x82AD6A), kFrontShadow = hex(0x719A60);
    constexpr Argb kTree = hex(0x6A9470), kTreeLit = hex(0x82AA84);

    auto backRidge = [](int x) {
        return 54 + 9 * cycles(x, 2, 0.6f) + 5 * cycles(x, 5, 1.3f) + 1.5f * cycles(x, 9, 0.2f);
    };
    auto frontRidge = [](int x) {
        return 30 + 9 * cycles(x, 3, 2.1f) + 4 * cycles(x, 5, 0.3f) + 1.5f * cycles(x, 8, 1.0f);
    };
    // One rolling row: light from the upper left falls on the slopes that rise to the right, and
    // fades with depth below the crest, so the bands follow the ground's shape.
    auto paintRow = [](Canvas& c, const auto& ridgeAt, Argb lit, Argb base, Argb shadow,
                       std::uint32_t seed) {
        for (int x = 0; x < kHillWidth; ++x) {
            float ridge = ridgeAt(x);
            float slope = std::tanh((ridgeAt(x + 2) - ridgeAt(x - 2)) * 0.6f);
            int top = kHillHeight - static_cast<int>(std::lround(ridge));
            for (int y = top; y < kHillHeight; ++y) {
                auto depth = static_cast<float>(y - top);
                float light = slope * std::exp(-depth / 9.0f) +
                              (rand01(x % kHillPeriod, y, seed) - 0.5f) * 0.16f;
                Argb col = light > 0.4f ? lit : light < -0.35f ? shadow : base;
                if (y == top) col = slope > -0.5f ? lit : base;  // sunlit grass on the crest
                if (y > top + 1 && rand01(x % kHillPeriod, y, seed + 1) < 0.05f) col = shadow;
                c.set(x, y, col);
            }
        }
    };

    Canvas c(kHillWidth, kHillHeight);
    paintRow(c, backRidge, kBackLit, kBack, kBackShadow, 41);
    // A few round trees on the far row.
    static constexpr std::array<int, 6> kTrees{30, 37, 112, 176, 183, 226};
    for (int tx : kTrees) {
        float ground = static_cast<float>(kHillHeight) - backRidge(tx);
        for (int copy : {-kHillPeriod, 0, kHillPeriod}) {  // one crossing the seam shows twice
            float cx = static_cast<float>(tx + copy) + 0.5f;
            c.fillEllipse(cx, ground - 2.5f, 3.2f, 4.2f, kTree);
            c.fillEllipse(cx - 1.0f, ground - 3.5f, 1.6f, 2.0f, kTreeLit);
        }
    }
    // Where a crown overhangs a slope, its shade reaches down to the grass.
    for (int x = 0; x < kHillWidth; ++x) {
        bool crown = false;
        for (int y = 0; y < kHillHeight; ++y) {
            Argb here = c.at(x, y);
            bool ground = here != kTree && here != kTreeLit && alphaOf(here) != 0;
            if (ground) break;
            if (alphaOf(here) != 0)
                crown = true;
            else if (crown)
                c.set(x, y, kTree);
        }
    }
    // The nearer row, greener and a little brighter.
    paintRow(c, frontRidge, kFrontLit, kFront, kFrontShadow, 42);
    return c;
}

// ---- Small effects. ----

// The character's shadow on the ground: black, darkest in the middle, gone at the rim.
Canvas groundShadow() {
    constexpr int kW = 32, kH = 8;
    Canvas c(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            float nx = (static_cast<float>(x) + 0.5f - kW / 2.0f) / (kW / 2.0f);
            float ny = (static_cast<float>(y) + 0.5f - kH / 2.0f) / (kH / 2.0f);
            float d2 = nx * nx + ny * ny;
            if (d2 >= 1) continue;
            int alpha = static_cast<int>(std::lround(150.0f * std::pow(1 - d2, 1.5f)));
            c.set(x, y, argb(0, 0, 0, alpha));
        }
    return c;
}

// A paper scrap, tinted by the game; the lower edge a touch darker, like a fold.
Canvas confetti() {
    Canvas c(4, 3, hex(0xFFFFFF));
    c.hline(0, 3, 2, hex(0xDCDCDC));
    return c;
}

// A four-pointed twinkle: straight arms fading at their tips, a faint glow between them.
Canvas spark() {
    Canvas c(7, 7);
    c.paint(0, 0, {"...o...", "...#...", "..:#:..", "o#####o", "..:#:..", "...#...", "...o..."},
            {{'#', hex(0xFFFFFF)}, {'o', hex(0xFFFFFF, 170)}, {':', hex(0xFFFFFF, 80)}});
    return c;
}

}  // namespace

void addSkySprites(SpriteSet& out) {
    out.push_back({"sky", sky()});
    out.push_back({"sun", sun()});
    out.push_back({"moon", moon()});
    out.push_back({"skyGlow", glow()});
    for (int i = 0; i < kStarTiles; ++i) out.push_back({"stars" + std::to_string(i), stars(i)});
    for (int i = 0; i < 3; ++i) out.push_back({"cloud" + std::to_string(i), cloud(i)});
    for (int f = 0; f < 6; ++f) out.push_back({"fx:explosion" + std::to_string(f), explosion(f)});
    // Anchored at the bottom middle: the strips stand on the horizon.
    out.push_back({"bg:hills", farMountains(), 0.5f, 0.0f});
    out.push_back({"bg:hillsNear", nearHills(), 0.5f, 0.0f});
    out.push_back({"fx:shadow", groundShadow()});
    out.push_back({"fx:confetti", confetti()});
    out.push_back({"fx:spark", spark()});
}

}  // namespace art
