#pragma once
// The on-screen text keyboard: opened with a text, fed typed text, ends done or cancelled.
#include <string>

namespace engine {

enum class KeyboardStatus { Visible, Done, Canceled, LostFocus };

class TextKeyboard {
  public:
    // prompt: what the field says while nothing is typed (e.g. "Write on the sign").
    void open(const std::string& text, int characterLimit = 0, std::string prompt = {});
    void hide();
    bool active() const { return active_; }
    KeyboardStatus status() const { return status_; }
    const std::string& text() const { return text_; }
    int characterLimit() const { return limit_; }
    const std::string& prompt() const { return prompt_; }

    // Input while open.
    void type(const std::string& utf8);
    void backspace();
    void submit();
    void cancel();
    void loseFocus();

  private:
    bool active_ = false;
    KeyboardStatus status_ = KeyboardStatus::Done;
    std::string text_;
    int limit_ = 0;
    std::string prompt_;
};

}  // namespace engine
