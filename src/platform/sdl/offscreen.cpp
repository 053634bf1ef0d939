/*
 * Keeps a surface, its software renderer and a painter as one set, which render() reuses while the
 * list's size stays the same and pixel() and encodePng() then read.
 */
#include "platform/sdl/offscreen.hpp"

#include "platform/sdl/png_encoder.hpp"

namespace platform {

OffscreenRenderer::OffscreenRenderer(const engine::SpriteAtlas& atlas, Shortcuts shortcuts)
    : atlas_(atlas), shortcuts_(shortcuts) {}

OffscreenRenderer::~OffscreenRenderer() {
    // The painter's textures belong to the renderer, which draws into the surface.
    painter_.reset();
    renderer_.reset();
    surface_.reset();
}

bool OffscreenRenderer::render(const engine::DrawList& list) {
    // An empty size leaves the previous image readable.
    if (list.width <= 0 || list.height <= 0) return false;
    // Reusing the set keeps the painter's cached text, pictures and scaled copies.
    if (!surface_ || surface_->w != list.width || surface_->h != list.height) {
        painter_.reset();
        renderer_.reset();
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, list.width, list.height, 32,
                                                      SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) return false;
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!renderer_) {
            // Without this, the next call at the same size would skip the rebuild and use a null
            // painter.
            surface_.reset();
            return false;
        }
        painter_ = std::make_unique<Painter>(renderer_.get(), atlas_, shortcuts_, surface_.get());
    }
    painter_->paint(list);
    // Carries out the draws SDL still has queued, so the surface is complete before it is read.
    SDL_RenderPresent(renderer_.get());
    return true;
}

std::uint32_t OffscreenRenderer::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // The pitch counts bytes, so the row is found before x steps in whole pixels.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

std::optional<std::string> OffscreenRenderer::encodePng() const {
    if (!surface_) {
        SDL_SetError("nothing rendered yet");
        return std::nullopt;
    }
    return platform::encodePng(surface_.get());
}

}  // namespace platform
