#pragma once
// How the painter's font draws text, for fitting texts into their boxes: the same font file, the
// same outline and the same whole-pixel sizes as the painter.
#include <optional>
#include <string_view>

#include "engine/text_fit.hpp"
#include "platform/sdl/lru_cache.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace platform {

// The game's one font file.
const char* fontFile();
// Text is drawn at whole pixel sizes up to this.
inline constexpr int kMaxFontPx = 512;

// The whole pixel size a text command's size is drawn at (0: not drawn).
int fontPxFor(float fontPx);
// Outline of text drawn at px: thick enough to read on any background, thin enough to keep small
// text open.
int outlinePxFor(int px);

class TtfTextMeasurer : public engine::TextMeasurer {
  public:
    TtfTextMeasurer();
    ~TtfTextMeasurer() override;
    TtfTextMeasurer(const TtfTextMeasurer&) = delete;
    TtfTextMeasurer& operator=(const TtfTextMeasurer&) = delete;

    float lineWidth(std::string_view line, float px, bool outline) override;
    float lineSkip(float px) override;
    float lineHeight(float px, bool outline) override;

    // False when the font cannot be opened; it then measures with the engine's estimate.
    bool ok();

    static constexpr std::size_t kFontCacheSize = 16;

  private:
    struct Fonts {
        FontPtr fill;
        FontPtr outline;  // the same size with its outline set, as the painter draws behind
        int outlinePx = 0;
        int lineSkip = 0;
        int fillHeight = 0;
        int outlineHeight = 0;  // of a line drawn with the outline
    };
    Fonts* fonts(int px);

    // Started with the first measure: a run that lays out no text never opens the font library.
    std::optional<TtfGuard> ttf_;
    LruCache<int, Fonts> fonts_{kFontCacheSize};
    engine::EstimatedTextMeasurer estimate_;
    bool failed_ = false;
};

}  // namespace platform
