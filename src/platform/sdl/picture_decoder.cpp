#include "platform/sdl/picture_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>

#include "platform/sdl/sdl_handles.hpp"

namespace platform {

SdlPictureDecoder::SdlPictureDecoder() {
    // The loaders start their codecs on first use and note it in a shared flag; doing it here, on
    // the main thread, leaves the worker nothing to start. On the desktop the library is opened
    // with the first decode instead, and the loader starts the codecs as it opens it
    // (platform/loader), under its lock.
#ifdef __EMSCRIPTEN__
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
#endif
}

void SdlPictureDecoder::threadDone() const {
    SDL_TLSCleanup();
}

std::optional<engine::Picture> SdlPictureDecoder::decode(std::string_view bytes,
                                                         std::string& error) const {
    const auto header = engine::checkPicture(bytes, error);
    if (!header) return std::nullopt;
    std::string essentials;
    if (header->format == engine::PictureFormat::Png) {
        essentials = engine::pngEssentials(bytes);
        bytes = essentials;
    }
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
    for (char& c : type) c = static_cast<char>(c - 'a' + 'A');
    SDL_ClearError();
    SurfacePtr loaded(IMG_LoadTyped_RW(rw, 1, type.c_str()));
    if (!loaded) {
        const char* why = SDL_GetError();
        error = why && *why ? why : "the picture could not be decoded";
        return std::nullopt;
    }
    essentials = std::string();
    if (loaded->w != header->width || loaded->h != header->height) {
        error = "the picture is not the size its header declares";
        return std::nullopt;
    }
    engine::Picture pic;
    pic.width = loaded->w;
    pic.height = loaded->h;
    // Starts transparent: a blit leaves colour-keyed pixels as they are.
    pic.pixels.assign(static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height),
                      0);
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormatFrom(
        pic.pixels.data(), pic.width, pic.height, 32, pic.width * 4, SDL_PIXELFORMAT_ARGB8888));
    // Copied as they are, alpha included, rather than blended over the transparent start.
    if (!target || SDL_SetSurfaceBlendMode(loaded.get(), SDL_BLENDMODE_NONE) != 0 ||
        SDL_BlitSurface(loaded.get(), nullptr, target.get(), nullptr) != 0) {
        error = SDL_GetError();
        return std::nullopt;
    }
    return pic;
}

}  // namespace platform
