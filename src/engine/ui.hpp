#pragma once
// Screen-space UI on a 1280x720 reference canvas, scaled to fit the window (a canvas that turns
// with the screen lays out on 720x1280 on a portrait one). Layout follows the usual anchor
// model: anchors and pivot as fractions, y up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_list.hpp"
#include "engine/game_object.hpp"
#include "engine/picture.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/text_fit.hpp"

namespace engine {

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

class Canvas : public Behaviour<Canvas> {
  public:
    static constexpr std::string_view kTypeName = "Canvas";
    int sortingOrder = 0;
    // On a portrait screen (taller than wide) the canvas is laid out on the reference turned
    // upright, 720x1280, fitted the same way: its controls keep the size they have on the same
    // screen held sideways, and the canvas is as narrow as the screen. Off, the landscape
    // reference is fitted into the screen's width and everything on it shrinks.
    bool turnsWithScreen = false;
};

class UIRect : public Behaviour<UIRect> {
  public:
    static constexpr std::string_view kTypeName = "UIRect";
    UIRect() = default;
    UIRect(Vec2 anchor, Vec2 pos, Vec2 sz)
        : anchorMin(anchor), anchorMax(anchor), anchoredPosition(pos), size(sz) {}
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 size{100, 100};  // added to the anchors' span (the whole size when anchors meet)

    // Takes another rect's place (anchors, pivot, position), keeping its own size.
    void placeAs(const UIRect& other) {
        anchorMin = other.anchorMin;
        anchorMax = other.anchorMax;
        pivot = other.pivot;
        anchoredPosition = other.anchoredPosition;
    }
    // Rectangle in canvas units (y up, origin bottom-left) given the parent's.
    Rect canvasRect(const Rect& parent) const;
    // Rectangle in screen pixels for the current window.
    Rect screenRect() const;
    void fields(Fields& f) const override;
};

class Image : public Behaviour<Image> {
  public:
    static constexpr std::string_view kTypeName = "Image";
    Image() = default;
    explicit Image(SpriteId s, Color c = Color::white()) : sprite(s), color(c) {}
    SpriteId sprite = kNoSprite;  // none: a plain fill of colour
    // A picture made at run time, drawn instead of the sprite while the engine holds it.
    PictureId picture = 0;
    Color color = Color::white();
    bool nineSlice = false;
    bool raycastTarget = true;
    bool preserveAspect = false;
    float fillAmount = 1.0f;  // horizontal fill from the left, 0..1
    bool enabled = true;
    void fields(Fields& f) const override;
};

class Text : public Behaviour<Text> {
  public:
    static constexpr std::string_view kTypeName = "Text";
    Text() = default;
    Text(std::string t, float size) : text(std::move(t)), fontSize(size) {}
    std::string text;
    float fontSize = 32;  // canvas units
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    bool outline = true;
    // Shrink and wrap: text too big for its rect is wrapped at spaces and, when still too big,
    // drawn smaller (down to 40% of its size or 8 px), so that it stays inside. None: as given.
    TextFit fit = TextFit::ShrinkAndWrap;
    bool raycastTarget = false;
    bool enabled = true;  // off: neither drawn nor hit
    void fields(Fields& f) const override {
        f("text", text);
        f("enabled", enabled);
    }
};

class Button : public Behaviour<Button> {
  public:
    static constexpr std::string_view kTypeName = "Button";
    std::function<void()> onClick;
    std::function<void()> onPress;
    std::function<void()> onRelease;
    // Off: no presses or clicks, and it looks disabled: its own image and the texts under it
    // are drawn grey and dimmed.
    bool interactable = true;
    bool pressed = false;  // held by a pointer right now
    void fields(Fields& f) const override {
        f("interactable", interactable);
        f("pressed", pressed);
    }
};

// On-screen stick: a base with a knob; drag inside it to steer. Axes in [-1, 1], y up.
class Joystick : public Behaviour<Joystick> {
  public:
    static constexpr std::string_view kTypeName = "Joystick";
    // A stick that is hidden, switched off or out of the world reads 0 and is let go of.
    float Horizontal() const { return steering() ? horizontal : 0.0f; }
    float Vertical() const { return steering() ? vertical : 0.0f; }
    bool steering() const { return enabled && gameObject().live(); }
    void release() {
        horizontal = vertical = 0;
        touchId = -1;
    }
    void onDisable() override { release(); }

    bool enabled = true;
    float horizontal = 0;
    float vertical = 0;
    ObjectRef knob;
    std::int64_t touchId = -1;  // the finger steering it, -1 for none
    void remapReferences(const RefMap& m) override { remapRef(knob, m); }
    void fields(Fields& f) const override {
        f("Horizontal", horizontal);
        f("Vertical", vertical);
    }
};

}  // namespace engine
