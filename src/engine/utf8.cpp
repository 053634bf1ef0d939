/*
 * Checks and decodes UTF-8 by hand. sanitize is the entry for raw text and does the strict
 * checking through validSequence; length and next skip those checks and rely on their input having
 * passed it. Text from outside therefore has to go through sanitize first.
 */
#include "engine/utf8.hpp"

namespace engine::utf8 {

namespace {
// Length and validity of the sequence at text[i]; 0 when it is not valid UTF-8.
std::size_t validSequence(std::string_view text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t len = 0;
    char32_t cp = 0;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below
    // 0x80.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;  // a continuation byte on its own, or a lead byte no valid text has
    }
    // Has to come before the loop, which would otherwise read past the end of a sequence cut
    // short.
    if (i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The shortest form is required: E0 80 80 decodes to 0, below 0x800, and is refused.
    if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return len;
}
}  // namespace

std::string sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t len = validSequence(text, i);
        if (len == 0) {
            out += kReplacement;
            // Moves one byte only, so good text after a broken lead survives: E2 82 41 becomes two
            // replacements and then "A".
            ++i;
            continue;
        }
        out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

std::size_t length(std::string_view valid) {
    std::size_t n = 0;
    for (unsigned char c : valid)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

char32_t next(std::string_view valid, std::size_t& i) {
    // Needs i below the size; the lead byte alone decides the length.
    auto c = static_cast<unsigned char>(valid[i]);
    std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len && i + k < valid.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(valid[i + k]) & 0x3F);
    i += len;
    return cp;
}

}  // namespace engine::utf8
