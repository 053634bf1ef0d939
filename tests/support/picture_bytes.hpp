#pragma once
// Picture files made in memory for tests: a PNG of one colour, and a PNG header that declares a
// size without the pixels to back it.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// A w x h PNG filled with one 0xAARRGGBB colour (empty when SDL cannot make it).
inline std::string pngBytes(int w, int h, std::uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return {};
    SDL_FillRect(s, nullptr, argb);
    std::vector<char> buffer(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    std::string out;
    if (rw && IMG_SavePNG_RW(s, rw, 0) == 0)
        out.assign(buffer.data(), static_cast<std::size_t>(SDL_RWtell(rw)));
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// The picture in a file's bytes, for the caller to free; null when SDL cannot read it.
inline SDL_Surface* loadPicture(const std::string& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

// The opening of a PNG declaring w x h, followed by filler instead of pixels.
inline std::string pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    b += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // depth, colour, CRC
    b += std::string(1000, 'x');
    b += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return b;
}

}  // namespace testing_support
