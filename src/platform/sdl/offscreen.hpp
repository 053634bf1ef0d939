#pragma once
// Renders a draw list into memory with SDL's software renderer: no window or display needed.
// Screenshots, headless runs and the pixel tests use it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/draw_list.hpp"
#include "engine/sprite_atlas.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace platform {

class OffscreenRenderer {
  public:
    explicit OffscreenRenderer(const engine::SpriteAtlas& atlas,
                               Shortcuts shortcuts = Shortcuts::On);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Paints the list onto a list.width x list.height image; false when that cannot be made.
    bool render(const engine::DrawList& list);
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    // 0xAARRGGBB of the last render; 0 outside the image.
    std::uint32_t pixel(int x, int y) const;
    // The last render as a PNG file's bytes; nothing before the first render.
    std::optional<std::string> encodePng() const;
    // Null before the first successful render.
    const Painter* painter() const { return painter_.get(); }

  private:
    const engine::SpriteAtlas& atlas_;
    Shortcuts shortcuts_;
    // Declared first so it is released last; also keeps TTF up between painters.
    TtfGuard ttf_;
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<Painter> painter_;
};

}  // namespace platform
