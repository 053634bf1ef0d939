/*
 * Runs one editing session at a time: open starts it, and type and backspace change the text only
 * while it is active. submit, cancel and loseFocus end it with their own status; hide ends it and
 * leaves the status alone. The text stays readable afterwards.
 */
#include "engine/text_keyboard.hpp"

#include "engine/utf8.hpp"

namespace engine {

void TextKeyboard::open(const std::string& text, int characterLimit, std::string prompt) {
    // The limit doesn't cut the starting text; a longer one just takes no more typing.
    text_ = utf8::sanitize(text);
    limit_ = characterLimit;
    prompt_ = utf8::sanitize(prompt);
    active_ = true;
    status_ = KeyboardStatus::Visible;
}

void TextKeyboard::hide() {
    active_ = false;
}

// Typed text comes from the platform as bytes: invalid sequences become U+FFFD, control
// characters are dropped, and the limit counts characters, not bytes.
void TextKeyboard::type(const std::string& typed) {
    if (!active_) return;
    const std::string clean = utf8::sanitize(typed);
    std::size_t have = utf8::length(text_);
    std::size_t i = 0;
    while (i < clean.size()) {
        std::size_t start = i;
        char32_t c = utf8::next(clean, i);
        if (utf8::isControl(c)) continue;
        // Zero or less means no limit; otherwise the rest is dropped: "abc" plus "defg" with limit
        // 5 gives "abcde".
        if (limit_ > 0 && have >= static_cast<std::size_t>(limit_)) return;
        text_.append(clean, start, i - start);
        ++have;
    }
}

void TextKeyboard::backspace() {
    if (!active_ || text_.empty()) return;
    // Steps back over continuation bytes, so é (C3 A9) goes as a whole.
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
}

void TextKeyboard::submit() {
    if (!active_) return;
    status_ = KeyboardStatus::Done;
    active_ = false;
}

void TextKeyboard::cancel() {
    if (!active_) return;
    status_ = KeyboardStatus::Canceled;
    active_ = false;
}

void TextKeyboard::loseFocus() {
    if (!active_) return;
    status_ = KeyboardStatus::LostFocus;
    active_ = false;
}

}  // namespace engine
