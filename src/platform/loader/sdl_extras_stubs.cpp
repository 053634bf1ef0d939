// The functions of SDL2_mixer, SDL2_image and SDL2_ttf the game (and its tests) call, opened
// on first use. Without its library a call fails as the library reports failures: an error
// code or a null handle, with SDL's error set, and a stream handed over to be closed is closed.
#ifndef __EMSCRIPTEN__

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "platform/loader/stub.hpp"

namespace {

using platform::runtime::Library;

// Each constant ties the stubs of one section to their library, and their fallbacks pass it on so
// that the error names the right one. A stub given the wrong constant would look for its function
// in another library.
constexpr Library kMixer = Library::Mixer;
constexpr Library kImage = Library::Image;
constexpr Library kFont = Library::Font;

// SDL_SetError returns -1, which is also the failure code of the calls that use this, such as
// Mix_OpenAudio and TTF_SizeUTF8. The message holds the whole list of names tried, not just the
// last. Stubs that return a plain 0, such as Mix_Volume, do not come here and leave SDL's error as
// it was.
int missing(Library lib) {
    return SDL_SetError("%s cannot be loaded", platform::runtime::sonames(lib));
}

// The pointer form of missing(), for calls that report failure with a null handle. T appears only
// in the return type, so each stub has to name it. Mix_GetChunk returns a bare nullptr instead,
// since null is an ordinary answer for a channel without a chunk.
template <class T>
T* missingNull(Library lib) {
    missing(lib);
    return nullptr;
}

// A nonzero close flag hands the stream over even when the call fails, so the caller will not
// close it and it would leak without this. With zero the stream stays the caller's. The stubs call
// this before missing(), so an error raised by closing cannot replace the one about the library.
void closeIf(SDL_RWops* rw, int close) {
    if (rw && close) SDL_RWclose(rw);
}

}  // namespace

// ---- SDL2_mixer ----
BH_STUB(kMixer, int, Mix_OpenAudio, (int frequency, Uint16 format, int channels, int chunksize),
        (frequency, format, channels, chunksize), return missing(kMixer))
BH_STUB(kMixer, int, Mix_QuerySpec, (int* frequency, Uint16* format, int* channels),
        (frequency, format, channels), return 0)
BH_STUB(kMixer, void, Mix_CloseAudio, (void), (), return )
BH_STUB(kMixer, int, Mix_AllocateChannels, (int numchans), (numchans), return 0)
BH_STUB(kMixer, Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 * mem, Uint32 len), (mem, len),
        return missingNull<Mix_Chunk>(kMixer))
BH_STUB(kMixer, void, Mix_FreeChunk, (Mix_Chunk * chunk), (chunk), return )
BH_STUB(kMixer, int, Mix_PlayChannel, (int channel, Mix_Chunk* chunk, int loops),
        (channel, chunk, loops), return missing(kMixer))
BH_STUB(kMixer, int, Mix_Volume, (int channel, int volume), (channel, volume), return 0)
BH_STUB(kMixer, int, Mix_HaltChannel, (int channel), (channel), return 0)
BH_STUB(kMixer, int, Mix_Playing, (int channel), (channel), return 0)
BH_STUB(kMixer, Mix_Chunk*, Mix_GetChunk, (int channel), (channel), return nullptr)

// ---- SDL2_image ----
BH_STUB(kImage, int, IMG_Init, (int flags), (flags), return 0)
BH_STUB(kImage, SDL_Surface*, IMG_Load, (const char* file), (file),
        return missingNull<SDL_Surface>(kImage))
BH_STUB(kImage, SDL_Surface*, IMG_Load_RW, (SDL_RWops * src, int freesrc), (src, freesrc),
        closeIf(src, freesrc);
        return missingNull<SDL_Surface>(kImage))
BH_STUB(kImage, SDL_Surface*, IMG_LoadTyped_RW, (SDL_RWops * src, int freesrc, const char* type),
        (src, freesrc, type), closeIf(src, freesrc);
        return missingNull<SDL_Surface>(kImage))
BH_STUB(kImage, int, IMG_SavePNG_RW, (SDL_Surface * surface, SDL_RWops* dst, int freedst),
        (surface, dst, freedst), closeIf(dst, freedst);
        return missing(kImage))
BH_STUB(kImage, int, IMG_SaveJPG_RW,
        (SDL_Surface * surface, SDL_RWops* dst, int freedst, int quality),
        (surface, dst, freedst, quality), closeIf(dst, freedst);
        return missing(kImage))

// ---- SDL2_ttf ----
BH_STUB(kFont, int, TTF_Init, (void), (), return missing(kFont))
BH_STUB(kFont, void, TTF_Quit, (void), (), return )
BH_STUB(kFont, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize),
        return missingNull<TTF_Font>(kFont))
BH_STUB(kFont, void, TTF_CloseFont, (TTF_Font * font), (font), return )
BH_STUB(kFont, void, TTF_SetFontOutline, (TTF_Font * font, int outline), (font, outline), return )
BH_STUB(kFont, int, TTF_FontHeight, (const TTF_Font* font), (font), return 0)
BH_STUB(kFont, int, TTF_FontLineSkip, (const TTF_Font* font), (font), return 0)
BH_STUB(kFont, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h),
        (font, text, w, h), return missing(kFont))
BH_STUB(kFont, SDL_Surface*, TTF_RenderUTF8_Blended,
        (TTF_Font * font, const char* text, SDL_Color fg), (font, text, fg),
        return missingNull<SDL_Surface>(kFont))

#endif  // __EMSCRIPTEN__
