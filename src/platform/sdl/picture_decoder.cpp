/*
 * Turns the bytes of an encoded picture into tightly packed 32-bit ARGB pixels. Checks on the raw
 * bytes come first; only what passes them reaches SDL_image, whose result is compared with the
 * header and converted to one pixel layout. Every failure returns nullopt with a reason in error,
 * and success leaves error as it was.
 */
#include "platform/sdl/picture_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <climits>
#include <cstring>

#include "platform/sdl/sdl_handles.hpp"

namespace platform {

std::optional<engine::Picture> SdlPictureDecoder::decode(std::string_view bytes,
                                                         std::string& error) const {
    const auto header = engine::readPictureHeader(bytes);
    if (!header) {
        error = "not a picture";
        return std::nullopt;
    }
    if (header->width > engine::kMaxPictureSide || header->height > engine::kMaxPictureSide) {
        error = fmt::format("picture of {}x{} is larger than {}x{}", header->width, header->height,
                            engine::kMaxPictureSide, engine::kMaxPictureSide);
        return std::nullopt;
    }
    if (!engine::pictureComplete(bytes, header->format)) {
        error = "the picture is cut off";
        return std::nullopt;
    }
    // SDL takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "picture file too large";
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return std::nullopt;
    }
    // Typed, so that the loader takes the format the header named and no other.
    std::string type(engine::formatName(header->format));
    // Shifts lower-case ASCII letters to capitals, 'p' (112) becoming 'P' (80); a digit would be
    // shifted too, so the name must hold letters only.
    for (char& c : type) c = static_cast<char>(c - 'a' + 'A');
    SDL_ClearError();
    // The 1 hands the stream to SDL_image, which closes it even when loading fails, so no path
    // here frees rw.
    SurfacePtr loaded(IMG_LoadTyped_RW(rw, 1, type.c_str()));
    if (!loaded) {
        const char* why = SDL_GetError();
        error = why && *why ? why : "the picture could not be decoded";
        return std::nullopt;
    }
    if (loaded->w != header->width || loaded->h != header->height) {
        error = "the picture is not the size its header declares";
        return std::nullopt;
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        error = SDL_GetError();
        return std::nullopt;
    }
    engine::Picture pic;
    pic.width = argb->w;
    pic.height = argb->h;
    pic.pixels.resize(static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height));
    if (SDL_MUSTLOCK(argb.get())) SDL_LockSurface(argb.get());
    const auto* src = static_cast<const std::uint8_t*>(argb->pixels);
    // Goes row by row because the surface's pitch may exceed width * 4, while pic.pixels has no
    // gaps between rows.
    for (int y = 0; y < pic.height; ++y)
        std::memcpy(&pic.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(pic.width)],
                    src + static_cast<std::ptrdiff_t>(y) * argb->pitch,
                    static_cast<std::size_t>(pic.width) * 4);
    if (SDL_MUSTLOCK(argb.get())) SDL_UnlockSurface(argb.get());
    return pic;
}

}  // namespace platform
