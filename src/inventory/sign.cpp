#include "inventory/sign.hpp"

namespace game {

void sign::update() {
    if (!key) return;
    engine::KeyboardStatus st = key->status();
    if (st != engine::KeyboardStatus::Done && st != engine::KeyboardStatus::Canceled &&
        st != engine::KeyboardStatus::LostFocus)
        return;
    // Whatever way the keyboard closed, the typed line stays on the sign.
    if (engine::TextMesh* shown = shownText()) shown->text = key->text();
    key->hide();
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
