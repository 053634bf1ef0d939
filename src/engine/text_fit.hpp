#pragma once
// Fitting text into its box: wrapping words and stepping the size down until the painted text
// stays inside. The engine has no fonts; a TextMeasurer from the platform tells how big text is
// drawn, and an estimate stands in without one.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

enum class TextFit {
    None,           // drawn as given, whatever its box
    ShrinkAndWrap,  // words wrapped at spaces, then the size stepped down, until it fits
};

// How big text is painted, in screen pixels, laid out as the painter lays out lines: each line
// starts lineSkip below the one before, and an outline adds its pixels on every side.
class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    // Painted width of one line (no '\n') at a font size, the outline included when drawn.
    virtual float lineWidth(std::string_view line, float px, bool outline) = 0;
    // From the top of one line to the top of the next.
    virtual float lineSkip(float px) = 0;
    // Painted height of one line, the outline included when drawn.
    virtual float lineHeight(float px, bool outline) = 0;
};

// A deterministic estimate from the number of glyphs, generous enough that text the game's font
// draws fits inside what it promises: for runs without a platform font (headless tests).
class EstimatedTextMeasurer : public TextMeasurer {
  public:
    float lineWidth(std::string_view line, float px, bool outline) override;
    float lineSkip(float px) override;
    float lineHeight(float px, bool outline) override;
};

// Painted height of lines (given in text, split on '\n') at a size.
float textBlockHeight(TextMeasurer& m, std::string_view text, float px, bool outline);

// The smallest size fitting may step down to: 40% of the size or 8 px, whichever is larger
// (never more than the size itself).
float textFitFloor(float px);

struct FittedText {
    std::string text;  // lines split on '\n'
    float fontPx = 0;
};

// Fits text drawn at fontPx into a box of width x height pixels. Text whose lines, as given,
// fit keeps its lines and size. Otherwise its words are wrapped at spaces (given line breaks
// kept) at that size; while that is too tall, or a word is wider than the box, the size steps
// down a pixel at a time and the text is wrapped again, down to textFitFloor. At the floor a
// word still wider than the box is broken between its characters. A box with no area, empty
// text and TextFit::None leave the text as it is.
FittedText fitText(TextMeasurer& m, std::string_view text, float fontPx, float width, float height,
                   bool outline, TextFit fit = TextFit::ShrinkAndWrap);

// fitText behind a cache (the same texts are fitted into the same boxes frame after frame),
// measuring with the measurer handed over or, without one, the estimate.
class TextFitter {
  public:
    void setMeasurer(std::shared_ptr<TextMeasurer> measurer);
    TextMeasurer& measurer() { return measurer_ ? *measurer_ : fallback_; }
    const FittedText& fit(std::string_view text, float fontPx, float width, float height,
                          bool outline);

    static constexpr std::size_t kCacheSize = 1024;  // forgotten all at once past this

  private:
    std::shared_ptr<TextMeasurer> measurer_;
    EstimatedTextMeasurer fallback_;
    std::unordered_map<std::string, FittedText> cache_;
};

}  // namespace engine
