#pragma once
// The atlas frame of a character in a stored colour (1 red, 2 yellow, 3 blue, 4 green).
#include <fmt/format.h>

#include <string>

namespace game {

inline std::string characterSprite(int character, int stickColor, const std::string& frame) {
    // The art numbers its shirts 1 blue, 2 red, 3 green, 4 yellow.
    static constexpr int kArtColour[5] = {1, 2, 4, 1, 3};
    int c = stickColor >= 1 && stickColor <= 4 ? kArtColour[stickColor] : kArtColour[1];
    return fmt::format("character{}c{}:{}", character, c, frame);
}

}  // namespace game
