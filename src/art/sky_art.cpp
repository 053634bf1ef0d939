// The sky gradient, sun, moon, clouds and the explosion frames.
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

}  // namespace

void addSkySprites(SpriteSet& out) {
    out.push_back({"sky", sky()});
    out.push_back({"sun", sun()});
    out.push_back({"moon", moon()});
    out.push_back({"skyGlow", glow()});
    for (int i = 0; i < kStarTiles; ++i) out.push_back({"stars" + std::to_string(i), stars(i)});
    for (int i = 0; i < 3; ++i) out.push_back({"cloud" + std::to_string(i), cloud(i)});
    for (int f = 0; f < 6; ++f) out.push_back({"fx:explosion" + std::to_string(f), explosion(f)});
}

}  // namespace art
