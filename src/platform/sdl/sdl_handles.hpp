#pragma once
// Owning handles for SDL objects, and guards that keep SDL subsystems up while in use.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>

namespace platform {

struct SdlDeleter {
    void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
    void operator()(Mix_Chunk* p) const { Mix_FreeChunk(p); }
    void operator()(SDL_GameController* p) const { SDL_GameControllerClose(p); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter>;
using ControllerPtr = std::unique_ptr<SDL_GameController, SdlDeleter>;

// SDL_InitSubSystem and TTF_Init count their callers, so each user holds its own guard and the
// library shuts down when the last one goes.
class SdlSubsystemGuard {
  public:
    explicit SdlSubsystemGuard(Uint32 flags) : flags_(SDL_InitSubSystem(flags) == 0 ? flags : 0) {}
    ~SdlSubsystemGuard() {
        if (flags_ != 0) SDL_QuitSubSystem(flags_);
        // The last user also frees what SDL keeps outside the subsystems (hints, error state).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    SdlSubsystemGuard(const SdlSubsystemGuard&) = delete;
    SdlSubsystemGuard& operator=(const SdlSubsystemGuard&) = delete;
    bool ok() const { return flags_ != 0; }

  private:
    Uint32 flags_;
};

class TtfGuard {
  public:
    TtfGuard() : ok_(TTF_Init() == 0) {}
    ~TtfGuard() {
        if (ok_) TTF_Quit();
    }
    TtfGuard(const TtfGuard&) = delete;
    TtfGuard& operator=(const TtfGuard&) = delete;
    bool ok() const { return ok_; }

  private:
    bool ok_;
};

}  // namespace platform
