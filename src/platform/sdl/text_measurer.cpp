/*
 * Measures text with the two fonts the painter would use, one plain and one outlined, so that
 * layout matches what is drawn. Each public measure rounds its size with fontPxFor and asks
 * fonts() for the pair, which starts the font library on first use, opens the pair and caches it
 * by pixel size. When no pair can be had, the measures fall back to the engine's estimate.
 */
#include "platform/sdl/text_measurer.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

namespace {
constexpr const char* kFontFile = BLOCKHOUSE_FONT_DIR "/DejaVuSans-Bold.ttf";
}  // namespace

const char* fontFile() {
    return kFontFile;
}

int fontPxFor(float fontPx) {
    // Written as a negation so that NaN also gives 0, along with zero and negative sizes.
    if (!(fontPx > 0)) return 0;
    // The cap is applied before rounding, so a huge size never overflows the conversion. A size
    // under 0.5 rounds to 0, which fonts() refuses.
    return static_cast<int>(std::lround(std::min(fontPx, static_cast<float>(kMaxFontPx))));
}

int outlinePxFor(int px) {
    // One pixel per 14 of size, rounded, and at least 1: 16 gives 1, 28 gives 2.
    return std::max(1, static_cast<int>(std::lround(px / 14.0)));
}

TtfTextMeasurer::TtfTextMeasurer() = default;
TtfTextMeasurer::~TtfTextMeasurer() = default;

bool TtfTextMeasurer::ok() {
    return fonts(16) != nullptr;
}

TtfTextMeasurer::Fonts* TtfTextMeasurer::fonts(int px) {
    // One failed open sets failed_ for good, so later measures neither retry the file nor log
    // again.
    if (px < 1 || failed_) return nullptr;
    if (!ttf_) ttf_.emplace();
    if (!ttf_->ok()) return nullptr;
    if (Fonts* found = fonts_.find(px)) return found;
    Fonts f;
    f.fill.reset(TTF_OpenFont(kFontFile, px));
    f.outline.reset(TTF_OpenFont(kFontFile, px));
    if (!f.fill || !f.outline) {
        SDL_LogWarn(SDL_LOG_CATEGORY_RENDER, "font %s: %s", kFontFile, TTF_GetError());
        failed_ = true;
        return nullptr;
    }
    f.outlinePx = outlinePxFor(px);
    TTF_SetFontOutline(f.outline.get(), f.outlinePx);
    f.lineSkip = TTF_FontLineSkip(f.fill.get());
    f.fillHeight = TTF_FontHeight(f.fill.get());
    int w = 0;
    int h = 0;
    f.outlineHeight = TTF_SizeUTF8(f.outline.get(), "A", &w, &h) == 0 ? h : 0;
    // The pointer leads into the cache, which holds a limited number of sizes, so use it before
    // asking for another size.
    return &fonts_.put(px, std::move(f));
}

float TtfTextMeasurer::lineWidth(std::string_view line, float px, bool outline) {
    if (line.empty()) return 0;
    Fonts* f = fonts(fontPxFor(px));
    if (f == nullptr) return estimate_.lineWidth(line, px, outline);
    const std::string s(line);
    int fillW = 0;
    int h = 0;
    if (TTF_SizeUTF8(f->fill.get(), s.c_str(), &fillW, &h) != 0) return 0;
    if (!outline) return static_cast<float>(fillW);
    // The painter places the fill and draws the outlined glyphs the outline up and left of it;
    // the line is centred on the fill, so the wider overhang counts on both sides.
    int outlineW = 0;
    if (TTF_SizeUTF8(f->outline.get(), s.c_str(), &outlineW, &h) != 0) outlineW = 0;
    const int o = f->outlinePx;
    // With a fill of 100 and o of 2, an outlined width of 106 overhangs by 4 on the right, and the
    // result is 108.
    return static_cast<float>(fillW + 2 * std::max(o, outlineW - fillW - o));
}

float TtfTextMeasurer::lineSkip(float px) {
    Fonts* f = fonts(fontPxFor(px));
    return f ? static_cast<float>(f->lineSkip) : estimate_.lineSkip(px);
}

float TtfTextMeasurer::lineHeight(float px, bool outline) {
    Fonts* f = fonts(fontPxFor(px));
    if (f == nullptr) return estimate_.lineHeight(px, outline);
    if (!outline) return static_cast<float>(f->fillHeight);
    // Lines are centred on the fill's height; the outline reaches past it at the top and bottom.
    const int o = f->outlinePx;
    // The outlined line starts o above the fill, so its bottom edge lies at outlineHeight - o,
    // measured from the fill's top.
    const int bottom = std::max(f->fillHeight, f->outlineHeight - o);
    return static_cast<float>(f->fillHeight + 2 * std::max(o, bottom - f->fillHeight));
}

}  // namespace platform
