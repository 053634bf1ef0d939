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

// Ways around the slow parts of SDL's software renderer, which scales and blends pixel by pixel.
// Each gives the same pixels as going without.
enum class Shortcuts {
    // Quads whose atlas pixels are all opaque, in a colour of full alpha, skip blending (a plain
    // stretch). On a software renderer, a sprite cut by the output's edges is scaled once and kept,
    // where SDL would scale all of it into a temporary surface on every draw.
    On,
    // Every quad blends and SDL scales everything itself: the plain path.
    Off,
};

// What the last paint cost, for tests and benchmarks.
struct PaintStats {
    int geometryCalls = 0;  // SDL_RenderGeometry batches
    int quads = 0;
    int unblendedQuads = 0;     // of quads
    int keptScaledDraws = 0;    // of quads, drawn from a kept scaled copy
    int blendedIntoOutput = 0;  // of those, blended by the painter into the output's pixels
    int scaledCopiesMade = 0;
    int tintedCopiesMade = 0;  // kept copies tinted once for an opaque sprite in a steady colour
    int textDraws = 0;         // text commands drawn
    int textCacheMisses = 0;
    int pictureDraws = 0;    // run-time pictures drawn
    int pictureUploads = 0;  // of those, made into a texture in this paint
};

class Painter {
  public:
    // The renderer must outlive the painter. The atlas is uploaded once, here.
    // A software renderer that draws into a surface of SDL's ARGB8888 may hand the surface over
    // (output): blended sprites from kept copies are then blended straight into its pixels, with
    // the sums SDL's own blitters use, in one pass over pixels prepared once.
    Painter(SDL_Renderer* renderer, const engine::SpriteAtlas& atlas,
            Shortcuts shortcuts = Shortcuts::On, SDL_Surface* output = nullptr);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Clears to list.clear and draws every command in order. The list is stretched over the
    // renderer's output when their sizes differ.
    void paint(const engine::DrawList& list);

    bool ok() const { return atlasTexture_ != nullptr; }
    const PaintStats& stats() const { return stats_; }
    // Textures of run-time pictures held now (those drawn in the last paint).
    std::size_t pictureTextures() const { return pictureTextures_.size(); }
    // Pixels of the scaled copies kept now.
    std::int64_t keptScaledPixels() const { return scaledCopyPixels_; }

    static constexpr std::size_t kTextCacheSize = 256;
    static constexpr std::size_t kFontCacheSize = 16;
    // Pixels of kept scaled copies, all together, on an output of this size: room for a sky
    // stretched well beyond the screen (some six screens of pixels) and the blocks along the
    // edges, but never more than 64 MB.
    static std::int64_t scaledCopyBudget(int outW, int outH);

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
    // A region scaled to a size, as SDL's software renderer scales it before cutting it.
    struct ScaledCopy {
        engine::SpriteId sprite = engine::kNoSprite;
        int w = 0, h = 0;
        TexturePtr texture;
        std::uint64_t lastUsed = 0;
        // The copy tinted in one colour, made once that colour is asked for two paints in a row.
        TexturePtr tinted;
        SDL_Color tint{255, 255, 255, 255};
        SDL_Color askedTint{255, 255, 255, 255};
        std::uint64_t tintAskedAt = 0;
        // Its pixels tinted in one colour and multiplied by their alpha, for blending into the
        // output.
        std::vector<std::uint32_t> premultiplied;
        SDL_Color premultipliedIn{255, 255, 255, 255};
    };

    struct PictureTexture {
        engine::PictureId id = 0;
        TexturePtr texture;
        std::uint64_t lastUsed = 0;
    };

    void flush();
    void drawPicture(const engine::DrawCmd& cmd);
    // The blend mode for a quad of these atlas pixels in this colour.
    SDL_BlendMode blendFor(bool opaquePixels, SDL_Color color, bool mirrored, float angle) const;
    void addQuad(const engine::Rect& dst, float u0, float v0, float u1, float v1, SDL_Color color,
                 float angle, float cx, float cy);
    void addSprite(const engine::DrawCmd& cmd);
    // Draws the sprite from a kept scaled copy; false when this one is not for it.
    bool drawKeptScaled(const engine::DrawCmd& cmd, float u0, float v0, float u1, float v1,
                        SDL_Color color, SDL_BlendMode blend);
    // The copy in this tint, for an opaque sprite drawn unblended; null while the tint is new.
    SDL_Texture* tintedCopy(ScaledCopy& copy, SDL_Color color);
    // Blends part of the copy (from) in a colour onto the output surface (to); false when its
    // pixels cannot be read or kept.
    bool blendIntoOutput(ScaledCopy& copy, SDL_Color color, const SDL_Rect& from,
                         const SDL_Rect& to);
    ScaledCopy* scaledCopy(engine::SpriteId sprite, int w, int h, float u0, float v0, float u1,
                           float v1, std::int64_t budget);
    void addNineSlice(const engine::DrawCmd& cmd, int listHeight);
    void addFill(const engine::DrawCmd& cmd);
    void useTexture(SDL_Texture* texture, SDL_BlendMode blend);
    void drawText(const engine::DrawCmd& cmd);
    Fonts* fonts(int px);
    TextBlock* textBlock(const std::string& text, int px, bool outline);

    SDL_Renderer* renderer_;
    const engine::SpriteAtlas& atlas_;
    Shortcuts shortcuts_;
    bool keepScaled_ = false;        // a software renderer that can draw into textures
    SDL_Surface* output_ = nullptr;  // its surface, when blended sprites go straight into it
    // Per region of the atlas: all its pixels fully opaque.
    std::vector<bool> opaqueRegions_;
    TtfGuard ttf_;
    TexturePtr atlasTexture_;
    TexturePtr whiteTexture_;  // only when the atlas has no white region
    // Texture coordinates of a white texel for fills.
    float whiteU_ = 0.5f, whiteV_ = 0.5f;
    SDL_Texture* fillTexture_ = nullptr;

    SDL_Texture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;

    // Output size of this paint, when the list is painted at its own size (else 0).
    int unscaledW_ = 0, unscaledH_ = 0;
    std::vector<ScaledCopy> scaledCopies_;
    std::vector<PictureTexture> pictureTextures_;
    std::int64_t scaledCopyPixels_ = 0;
    std::uint64_t paints_ = 0;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;

    LruCache<int, Fonts> fonts_{kFontCacheSize};
    LruCache<std::string, TextBlock> texts_{kTextCacheSize};
    bool fontWarned_ = false;
    PaintStats stats_;
};

}  // namespace platform
