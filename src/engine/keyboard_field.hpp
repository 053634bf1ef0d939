#pragma once
// The text field of the on-screen keyboard where the platform draws none of its own (desktop,
// headless): a shaded screen with the typed text (or the prompt, greyed, while it is empty), a
// blinking caret and how to finish. It lives on
// the engine's overlay while the keyboard is open.
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/ui.hpp"

namespace engine {

class KeyboardField : public Behaviour<KeyboardField> {
  public:
    static constexpr std::string_view kTypeName = "KeyboardField";
    static constexpr float kFontSize = 36;  // canvas units, like every UI size
    static constexpr int kBlinkFrames = 30;

    Ref<Text> typed;
    Ref<Text> prompt;  // shown, greyed, while nothing is typed
    void update() override;
    void remapReferences(const RefMap& m) override {
        remapRef(typed, m);
        remapRef(prompt, m);
    }
    // Builds the field on the scene (the overlay) and shows the keyboard's text at once.
    static GameObject& build(Scene& scene);
};

}  // namespace engine
