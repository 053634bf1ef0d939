#pragma once
// A sign block: shows the line the player typed on the text keyboard right after placing it.
#include <string>
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/render.hpp"
#include "engine/text_keyboard.hpp"

namespace game {

class sign : public engine::GameBehaviour<sign> {
  public:
    static constexpr std::string_view kTypeName = "sign";
    static constexpr int kMaxCharacters = 20;

    engine::TextKeyboard* key = nullptr;  // the keyboard opened for this sign, until it closes
    std::string text;                     // the keyboard's initial text

    // Opens the one keyboard for this sign. A sign still typing on it gives it up first, keeping
    // what it has so far, so that two signs never end with the same line.
    void openKeyboard(engine::TextKeyboard& keyboard);
    void update() override;
    // Broken while typing: the keyboard closes with it.
    void onDisable() override;
    // The text drawn over the block (child 0).
    engine::TextMesh* shownText() const;
    void fields(engine::Fields& f) const override;

  private:
    // The keyboard's text becomes the sign's line, and the sign lets the keyboard go.
    void keepTypedLine();
};

}  // namespace game
