/*
 * Lets one sign at a time type on a shared text keyboard. A non-null key marks the sign that is
 * typing. update() waits for the keyboard to close and then copies the typed line into the child
 * text mesh.
 */
#include "inventory/sign.hpp"

#include "engine/scene.hpp"

namespace game {

void sign::openKeyboard(engine::TextKeyboard& keyboard) {
    for (engine::GameObject* o : scene().worldObjects()) {
        if (!o->live()) continue;
        sign* other = o->getComponent<sign>();
        // Runs before open(), because keepTypedLine() reads the text from the keyboard both signs
        // share.
        if (other && other != this && other->key == &keyboard) other->keepTypedLine();
    }
    keyboard.open(text, kMaxCharacters, "Write on the sign");
    key = &keyboard;
}

void sign::update() {
    if (!key) return;
    engine::KeyboardStatus st = key->status();
    if (st != engine::KeyboardStatus::Done && st != engine::KeyboardStatus::Canceled &&
        st != engine::KeyboardStatus::LostFocus)
        return;
    // Whatever way the keyboard closed, the typed line stays on the sign.
    engine::TextKeyboard* keyboard = key;
    keepTypedLine();
    keyboard->hide();
}

void sign::onDisable() {
    if (!key) return;
    engine::TextKeyboard* keyboard = key;
    // Skips keepTypedLine(), so the typed text is dropped when the sign is disabled.
    key = nullptr;
    keyboard->hide();
}

void sign::keepTypedLine() {
    if (engine::TextMesh* shown = shownText()) shown->text = key->text();
    key = nullptr;
}

engine::TextMesh* sign::shownText() const {
    engine::GameObject* c = gameObject().child(0);
    return c ? c->getComponent<engine::TextMesh>() : nullptr;
}

void sign::fields(engine::Fields& f) const {
    f("text", text);
    f("typing", key != nullptr);
}

}  // namespace game
