#include "engine/text_keyboard.hpp"

namespace engine {

namespace {
// Characters (not bytes) in a UTF-8 string.
int utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void TextKeyboard::open(const std::string& text, int characterLimit) {
    text_ = text;
    limit_ = characterLimit;
    active_ = true;
    status_ = KeyboardStatus::Visible;
}

void TextKeyboard::hide() {
    active_ = false;
}

void TextKeyboard::type(const std::string& utf8) {
    if (!active_) return;
    std::size_t i = 0;
    while (i < utf8.size()) {
        std::size_t len = 1;
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        if (c < 0x20) {  // control characters are not text
            i += 1;
            continue;
        }
        if (limit_ > 0 && utf8Length(text_) >= limit_) return;
        text_ += utf8.substr(i, len);
        i += len;
    }
}

void TextKeyboard::backspace() {
    if (!active_ || text_.empty()) return;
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
