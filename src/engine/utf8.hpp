#pragma once
// UTF-8 as text arrives from outside (typed, read from files): invalid sequences become U+FFFD,
// lengths count code points.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The text with every invalid sequence (stray continuation bytes, overlong forms, surrogates,
// values past U+10FFFF, a sequence cut short) replaced by U+FFFD.
std::string sanitize(std::string_view text);
// Code points of valid UTF-8.
std::size_t length(std::string_view valid);
// C0 controls, DEL and the C1 controls: not text a player types.
inline bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}
// Decodes the code point at text[i] of valid UTF-8 and moves i past it.
char32_t next(std::string_view valid, std::size_t& i);

}  // namespace engine::utf8
