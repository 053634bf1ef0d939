/*
 * Picks the first size that keeps text inside its box: the lines as given, then wrapped at the
 * requested size, then wrapped again at smaller whole-pixel sizes. When even the floor fails,
 * words are broken between characters and that result is returned without another height check, so
 * it can still be too tall. Every measure comes from the TextMeasurer passed in, so TextFitter
 * drops its stored results when the measurer changes.
 */
#include "engine/text_fit.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// Widths per glyph and line spacing of the estimate, in ems: wider than the game's font draws
// even its capitals, taller than its line spacing.
constexpr float kEstimatedGlyphWidth = 0.8f;
constexpr float kEstimatedLineSkip = 1.2f;

bool continuationByte(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: é is C3 A9, and only A9 matches.
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

float estimatedOutline(float px, bool outline) {
    // Covers both sides: at 32 px, ceil(32 / 14) = 3, so 6 px are added; small sizes still get 1
    // px a side.
    return outline ? 2.0f * std::max(1.0f, std::ceil(px / 14.0f)) : 0.0f;
}

// The parts are views into text, which must outlive them. With keepEmpty, an empty text gives one
// empty part; without it, runs of separators vanish.
std::vector<std::string_view> splitOn(std::string_view text, char sep, bool keepEmpty) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(sep, start);
        std::string_view part = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (keepEmpty || !part.empty()) parts.push_back(part);
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

struct Wrapped {
    std::vector<std::string> lines;
    bool wordsFit = true;  // no line wider than the box
};

// Breaks a word too wide for the box between characters: every piece but the last is a line of
// its own, the last is returned to go on with.
std::string breakWord(TextMeasurer& m, std::string_view word, float px, float width, bool outline,
                      std::vector<std::string>& lines) {
    std::string piece;
    std::size_t i = 0;
    while (i < word.size()) {
        // Takes in one whole UTF-8 character, so a break can't land inside a sequence.
        std::size_t j = i + 1;
        while (j < word.size() && continuationByte(word[j])) ++j;
        std::string longer = piece;
        longer.append(word.substr(i, j - i));
        // An empty piece takes its character whatever the width, so a box narrower than one
        // character gets one per line instead of empty lines.
        if (!piece.empty() && m.lineWidth(longer, px, outline) > width) {
            lines.push_back(std::move(piece));
            piece.assign(word.substr(i, j - i));
        } else {
            piece = std::move(longer);
        }
        i = j;
    }
    return piece;
}

// Greedy wrapping of each given line at spaces; breakWords breaks words wider than the box.
Wrapped wrap(TextMeasurer& m, std::string_view text, float px, float width, bool outline,
             bool breakWords) {
    Wrapped out;
    for (std::string_view given : splitOn(text, '\n', true)) {
        std::vector<std::string_view> words = splitOn(given, ' ', false);
        if (words.empty()) {
            out.lines.emplace_back();  // a blank line stays a blank line
            continue;
        }
        std::string line;
        for (std::string_view word : words) {
            if (!line.empty()) {
                std::string longer = line;
                longer += ' ';
                longer.append(word);
                if (m.lineWidth(longer, px, outline) <= width) {
                    line = std::move(longer);
                    continue;
                }
                out.lines.push_back(std::move(line));
                line.clear();
            }
            if (m.lineWidth(word, px, outline) > width) {
                if (breakWords) {
                    // The last piece stays open as the current line, so following words can still
                    // join it.
                    line = breakWord(m, word, px, width, outline, out.lines);
                    continue;
                }
                out.wordsFit = false;
            }
            line.assign(word);
        }
        out.lines.push_back(std::move(line));
    }
    return out;
}

float blockHeight(TextMeasurer& m, std::size_t lines, float px, bool outline) {
    // The count is unsigned, so lines - 1 would wrap round at zero.
    if (lines == 0) return 0;
    // Only the last line counts its full painted height: three outlined lines estimated at 10 px
    // take 2 * 12 + 14 = 38.
    return static_cast<float>(lines - 1) * m.lineSkip(px) + m.lineHeight(px, outline);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

}  // namespace

float EstimatedTextMeasurer::lineWidth(std::string_view line, float px, bool outline) {
    auto glyphs = static_cast<float>(
        std::count_if(line.begin(), line.end(), [](char c) { return !continuationByte(c); }));
    return glyphs * kEstimatedGlyphWidth * px + estimatedOutline(px, outline);
}

float EstimatedTextMeasurer::lineSkip(float px) {
    return kEstimatedLineSkip * px;
}

float EstimatedTextMeasurer::lineHeight(float px, bool outline) {
    return kEstimatedLineSkip * px + estimatedOutline(px, outline);
}

float textBlockHeight(TextMeasurer& m, std::string_view text, float px, bool outline) {
    return blockHeight(m, splitOn(text, '\n', true).size(), px, outline);
}

float textFitFloor(float px) {
    // 32 px gives 12.8, 12 px gives 8, and 6 px stays 6.
    return std::min(px, std::max(0.4f * px, 8.0f));
}

FittedText fitText(TextMeasurer& m, std::string_view text, float fontPx, float width, float height,
                   bool outline, TextFit fit) {
    FittedText as{std::string(text), fontPx};
    // The negated comparisons also turn away NaN sizes.
    if (fit == TextFit::None || text.empty() || !(fontPx > 0) || !(width > 0) || !(height > 0))
        return as;

    std::vector<std::string_view> given = splitOn(text, '\n', true);
    bool fitsAsGiven = blockHeight(m, given.size(), fontPx, outline) <= height &&
                       std::all_of(given.begin(), given.end(), [&](std::string_view line) {
                           return m.lineWidth(line, fontPx, outline) <= width;
                       });
    if (fitsAsGiven) return as;

    auto fits = [&](const Wrapped& w, float px) {
        return w.wordsFit && blockHeight(m, w.lines.size(), px, outline) <= height;
    };
    Wrapped w = wrap(m, text, fontPx, width, outline, false);
    if (fits(w, fontPx)) return {joined(w.lines), fontPx};

    // Whole pixels, as the painter draws them, down to the floor.
    const float lowest = std::max(1.0f, std::ceil(textFitFloor(fontPx)));
    // Wrapping at fontPx has just failed, so the steps start below it: 32 px tries 31 down to 13,
    // since the floor of 12.8 is rounded up.
    for (float px = std::round(fontPx) - 1; px >= lowest; --px) {
        w = wrap(m, text, px, width, outline, false);
        if (fits(w, px)) return {joined(w.lines), px};
    }
    // Rounding the floor up can pass a fractional size (6.5 gives 7); min keeps the text from
    // growing.
    const float px = std::min(fontPx, lowest);
    return {joined(wrap(m, text, px, width, outline, true).lines), px};
}

void TextFitter::setMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    measurer_ = std::move(measurer);
    cache_.clear();
}

// The reference points into the cache and holds until the next clear, by setMeasurer or by a miss
// on a full cache.
const FittedText& TextFitter::fit(std::string_view text, float fontPx, float width, float height,
                                  bool outline) {
    // The numbers and the outline flag fill a fixed-length prefix, so the text after them can't be
    // mistaken for part of them. Sizes match by exact bytes: 20 and 20.01 are separate entries.
    std::string key(3 * sizeof(float) + 1, '\0');
    std::memcpy(key.data(), &fontPx, sizeof(float));
    std::memcpy(key.data() + sizeof(float), &width, sizeof(float));
    std::memcpy(key.data() + 2 * sizeof(float), &height, sizeof(float));
    key[3 * sizeof(float)] = outline ? 'o' : '-';
    key.append(text);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (cache_.size() >= kCacheSize) cache_.clear();
    FittedText fitted = fitText(measurer(), text, fontPx, width, height, outline);
    return cache_.emplace(std::move(key), std::move(fitted)).first->second;
}

}  // namespace engine
