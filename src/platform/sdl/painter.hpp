#pragma once
// Paints an engine draw list with an SDL renderer: sprites from one atlas texture in batches,
// text through SDL2_ttf with an outline.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw_list.hpp"
#include "engine/sprite_atlas.hpp"
#include "platform/sdl/lru_cache.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace platform {

// What the last paint cost, for tests and benchmarks.
struct PaintStats {
    int geometryCalls = 0;  // SDL_RenderGeometry batches
    int quads = 0;
    int textDraws = 0;  // text commands drawn
    int textCacheMisses = 0;
};

class Painter {
  public:
    // The renderer must outlive the painter. The atlas is uploaded once, here.
    Painter(SDL_Renderer* renderer, const engine::SpriteAtlas& atlas);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears to list.clear and draws every command in order. The list is stretched over the
    // renderer's output when their sizes differ.
    void paint(const engine::DrawList& list);

    bool ok() const { return atlasTexture_ != nullptr; }
    const PaintStats& stats() const { return stats_; }

    static constexpr std::size_t kTextCacheSize = 256;
    static constexpr std::size_t kFontCacheSize = 16;

    // Size of a nine-slice corner in screen pixels for a region border, on a list of the given
    // height (public for tests of the rule).
    static float nineSliceCorner(const engine::SpriteRegion& region, const engine::Rect& rect,
                                 int listHeight);

  private:
    struct Fonts {
        FontPtr fill;
        FontPtr outline;  // same size, drawn behind with TTF_SetFontOutline
        int outlinePx = 0;
    };
    struct TextLine {
        TexturePtr fill;
        TexturePtr outline;
        int fillW = 0, fillH = 0;
        int outlineW = 0, outlineH = 0;
    };
    // Glyphs are rendered white and tinted at draw time, so colour is not part of the key.
    struct TextBlock {
        std::vector<TextLine> lines;
        int lineSkip = 0;
        int fontHeight = 0;
        int outlinePx = 0;
    };

    void flush();
    void addQuad(const engine::Rect& dst, float u0, float v0, float u1, float v1, SDL_Color color,
                 float angle, float cx, float cy);
    void addSprite(const engine::DrawCmd& cmd);
    void addNineSlice(const engine::DrawCmd& cmd, int listHeight);
    void addFill(const engine::DrawCmd& cmd);
    void useTexture(SDL_Texture* texture);
    void drawText(const engine::DrawCmd& cmd);
    Fonts* fonts(int px);
    TextBlock* textBlock(const std::string& text, int px, bool outline);

    SDL_Renderer* renderer_;
    const engine::SpriteAtlas& atlas_;
    TtfGuard ttf_;
    TexturePtr atlasTexture_;
    TexturePtr whiteTexture_;  // only when the atlas has no white region
    // Texture coordinates of a white texel for fills.
    float whiteU_ = 0.5f, whiteV_ = 0.5f;
    SDL_Texture* fillTexture_ = nullptr;

    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;

    LruCache<int, Fonts> fonts_{kFontCacheSize};
    LruCache<std::string, TextBlock> texts_{kTextCacheSize};
    bool fontWarned_ = false;
    PaintStats stats_;
};

}  // namespace platform
