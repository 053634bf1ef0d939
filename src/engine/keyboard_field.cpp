#include "engine/keyboard_field.hpp"

#include "engine/engine.hpp"

namespace engine {

namespace {
constexpr Color kShade{0, 0, 0, 0.45f};
constexpr Color kPaper{0.96f, 0.94f, 0.88f, 1};
constexpr Color kInk{0.1f, 0.08f, 0.05f, 1};
constexpr Color kPromptInk{0.1f, 0.08f, 0.05f, 0.4f};

GameObject& box(Scene& s, std::string name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax,
                Vec2 pivot, Vec2 pos, Vec2 size) {
    GameObject& o = s.create(std::move(name), &parent);
    auto& r = o.addComponent<UIRect>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.size = size;
    return o;
}
}  // namespace

GameObject& KeyboardField::build(Scene& s) {
    GameObject& root = s.create("keyboardField");
    root.addComponent<Canvas>().sortingOrder = 2000;
    GameObject& shade = box(s, "keyboardShade", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // Drawn over the scene but not in the way: a touch elsewhere still reaches the game.
    shade.addComponent<Image>(kNoSprite, kShade).raycastTarget = false;
    // A strip across the middle 70% of the screen, near the top, above where a phone's own
    // keyboard would rise.
    GameObject& field =
        box(s, "keyboardStrip", shade, {0.15f, 1}, {0.85f, 1}, {0.5f, 1}, {0, -86}, {0, 70});
    field.addComponent<Image>(kNoSprite, kPaper).raycastTarget = false;
    // The prompt sits where the text will, a caret's width on, so the caret blinks before it.
    GameObject& hintText =
        box(s, "keyboardPrompt", field, {0, 0}, {1, 1}, {0.5f, 0.5f}, {14, 0}, {-60, 0});
    auto& p = hintText.addComponent<Text>("", kFontSize);
    p.align = TextAlign::Left;
    p.color = kPromptInk;
    p.outline = false;
    GameObject& text = box(s, "keyboardText", field, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-32, 0});
    auto& t = text.addComponent<Text>("", kFontSize);
    t.align = TextAlign::Left;
    t.color = kInk;
    t.outline = false;
    GameObject& hint =
        box(s, "keyboardHint", field, {0, 0}, {1, 0}, {0.5f, 1}, {0, -8}, {0, 40});
    hint.addComponent<Text>("Enter: done     Esc: cancel", 26);
    auto& f = root.addComponent<KeyboardField>();
    f.typed = t;
    f.prompt = p;
    f.update();
    return root;
}

void KeyboardField::update() {
    const Engine& e = engine();
    if (!e.keyboard.active()) {
        scene().destroy(gameObject());
        return;
    }
    if (Text* t = typed.get())
        t->text = e.keyboard.text() + ((e.time.frameCount / kBlinkFrames) % 2 == 0 ? "|" : " ");
    if (Text* p = prompt.get()) p->text = e.keyboard.text().empty() ? e.keyboard.prompt() : "";
}

}  // namespace engine
