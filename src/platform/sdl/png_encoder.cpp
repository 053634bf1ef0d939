/*
 * Encodes an image as the bytes of a PNG file, held in a std::string. The pixel overload wraps its
 * array in a borrowed surface and passes it to the surface overload. That one hands SDL2_image a
 * custom SDL_RWops, whose callbacks find their StringStream, a local of encodePng, through the
 * stream's user pointer.
 */
#include "platform/sdl/png_encoder.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "platform/sdl/sdl_handles.hpp"

namespace platform {

namespace {

// An SDL stream over a growing std::string: SDL's own memory streams have a fixed size.
struct StringStream {
    std::string* bytes;
    std::size_t at = 0;
};

StringStream& streamOf(SDL_RWops* rw) {
    return *static_cast<StringStream*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL streamSize(SDL_RWops* rw) {
    return static_cast<Sint64>(streamOf(rw).bytes->size());
}

Sint64 SDLCALL streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    StringStream& s = streamOf(rw);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(s.at);
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(s.bytes->size());
    // Keeps base + offset between 0 and the largest Sint64: from base 10, -10 reaches 0 and -11 is
    // refused. Seeking past the end is allowed; the next write fills the gap with zeros.
    if (offset < -base || offset > std::numeric_limits<Sint64>::max() - base)
        return SDL_SetError("seek out of the stream");
    s.at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(s.at);
}

size_t SDLCALL streamRead(SDL_RWops* rw, void* out, size_t size, size_t count) {
    StringStream& s = streamOf(rw);
    if (size == 0 || s.at >= s.bytes->size()) return 0;
    // Only whole items are read: 10 bytes left at size 4 give 2 items, and the last 2 bytes stay.
    const std::size_t whole = std::min(count, (s.bytes->size() - s.at) / size);
    std::memcpy(out, s.bytes->data() + s.at, whole * size);
    s.at += whole * size;
    return whole;
}

size_t SDLCALL streamWrite(SDL_RWops* rw, const void* in, size_t size, size_t count) {
    StringStream& s = streamOf(rw);
    if (size == 0 || count > std::numeric_limits<std::size_t>::max() / size) return 0;
    const std::size_t n = size * count;
    // Called from C: an exception must not leave here, and a short write tells the encoder.
    try {
        // Grows only when needed, so a write after a seek back overwrites in place.
        if (s.bytes->size() < s.at + n) s.bytes->resize(s.at + n);
    } catch (const std::bad_alloc&) {
        SDL_OutOfMemory();
        return 0;
    }
    std::memcpy(s.bytes->data() + s.at, in, n);
    s.at += n;
    return count;
}

int SDLCALL streamClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::optional<std::string> encodePng(SDL_Surface* surface) {
    if (!surface) {
        SDL_SetError("no image to encode");
        return std::nullopt;
    }
    std::string bytes;
    StringStream stream{&bytes};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return std::nullopt;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = streamSize;
    rw->seek = streamSeek;
    rw->read = streamRead;
    rw->write = streamWrite;
    rw->close = streamClose;
    rw->hidden.unknown.data1 = &stream;
    // The 1 makes the library close rw, through streamClose; freeing it here too would free it
    // twice.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) return std::nullopt;
    return bytes;
}

std::optional<std::string> encodePng(const std::uint32_t* argb, int width, int height) {
    // The row pitch, width * 4, has to fit in an int.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() / 4) {
        SDL_SetError("no image of %dx%d", width, height);
        return std::nullopt;
    }
    // SDL only reads the pixels here; the surface borrows them.
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(argb), width, height,
                                                    32, width * 4, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return std::nullopt;
    return encodePng(s.get());
}

}  // namespace platform
