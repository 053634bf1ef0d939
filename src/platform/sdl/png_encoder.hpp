#pragma once
// PNG files made in memory, so that whoever writes them decides how they reach the disk.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The surface as a PNG file's bytes; nothing when it cannot be encoded (SDL_GetError says why).
std::optional<std::string> encodePng(SDL_Surface* surface);

// Pixels of 0xAARRGGBB, width x height, rows one after the other, as a PNG file's bytes.
std::optional<std::string> encodePng(const std::uint32_t* argb, int width, int height);

}  // namespace platform
