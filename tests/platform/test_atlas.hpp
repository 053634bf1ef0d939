#pragma once
// A tiny atlas of solid and split colour regions whose pixels the tests can predict.
// Its width is not a power of two on purpose: texture coordinates are then inexact floats.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/sprite_atlas.hpp"

namespace testing_atlas {

inline int channelOf(std::uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFFu);
}

// 0xAARRGGBB colours equal within tolerance per channel (a rounding step by default).
inline ::testing::AssertionResult near(std::uint32_t actual, std::uint32_t expected,
                                       int tolerance = 1) {
    for (int shift : {0, 8, 16, 24}) {
        if (std::abs(channelOf(actual, shift) - channelOf(expected, shift)) > tolerance) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "0x%08X, expected 0x%08X", actual, expected);
            return ::testing::AssertionFailure() << buffer;
        }
    }
    return ::testing::AssertionSuccess();
}

inline constexpr std::uint32_t kRed = 0xFFFF0000u;
inline constexpr std::uint32_t kGreen = 0xFF00FF00u;
inline constexpr std::uint32_t kBlue = 0xFF0000FFu;
inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
inline constexpr std::uint32_t kYellow = 0xFFFFFF00u;
inline constexpr std::uint32_t kCyan = 0xFF00FFFFu;
inline constexpr std::uint32_t kOrange = 0xFFFF8000u;
inline constexpr std::uint32_t kBlack = 0xFF000000u;

// Regions, each 4x4 unless said otherwise:
//   red, green, blue, ui:white      solid
//   leftRight                       left half yellow, right half cyan
//   topBottom                       top half yellow, bottom half cyan
//   panel (12x12, border 4)         corners orange, edges yellow, centre cyan
//   leftFrame (12x12, border 4)     left column of slices orange, the rest cyan
inline engine::SpriteAtlas makeAtlas(bool withWhite = true) {
    engine::SpriteAtlas atlas;
    atlas.width = 48;
    atlas.height = 12;
    atlas.pixels.assign(static_cast<std::size_t>(atlas.width * atlas.height), 0u);
    auto set = [&](int x, int y, std::uint32_t c) {
        atlas.pixels[static_cast<std::size_t>(y * atlas.width + x)] = c;
    };
    auto solid = [&](const std::string& name, int x0, std::uint32_t c) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) set(x0 + x, y, c);
        atlas.add({name, x0, 0, 4, 4});
    };
    solid("red", 0, kRed);
    solid("green", 4, kGreen);
    solid("blue", 8, kBlue);
    if (withWhite) solid("ui:white", 12, kWhite);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            set(16 + x, y, x < 2 ? kYellow : kCyan);
            set(20 + x, y, y < 2 ? kYellow : kCyan);
        }
    atlas.add({"leftRight", 16, 0, 4, 4});
    atlas.add({"topBottom", 20, 0, 4, 4});
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool edgeX = x < 4 || x >= 8;
            const bool edgeY = y < 4 || y >= 8;
            set(24 + x, y, edgeX && edgeY ? kOrange : (edgeX || edgeY ? kYellow : kCyan));
        }
    engine::SpriteRegion panel{"panel", 24, 0, 12, 12};
    panel.border = 4;
    atlas.add(panel);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) set(36 + x, y, x < 4 ? kOrange : kCyan);
    engine::SpriteRegion leftFrame{"leftFrame", 36, 0, 12, 12};
    leftFrame.border = 4;
    atlas.add(leftFrame);
    return atlas;
}

}  // namespace testing_atlas
