#pragma once
// World rendering components: sprites, world text, the orthographic camera.
#include <string>
#include <string_view>

#include "engine/draw_list.hpp"
#include "engine/game_object.hpp"
#include "engine/sprite_atlas.hpp"

namespace engine {

inline constexpr float kPixelsPerUnit = 10.0f;
// A region's pixels per world unit: its own, or the engine's default.
inline float pixelsPerUnitOf(const SpriteRegion& r) {
    return r.pixelsPerUnit > 0 ? r.pixelsPerUnit : kPixelsPerUnit;
}
// World sprites at this sort order or above are drawn over the UI (a dragged item's marker).
inline constexpr int kOverlaySortingOrder = 10000;

class SpriteRenderer : public Behaviour<SpriteRenderer> {
  public:
    static constexpr std::string_view kTypeName = "SpriteRenderer";
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpriteId s, int order = 0) : sprite(s), sortingOrder(order) {}
    SpriteId sprite = kNoSprite;
    Color color;
    int sortingOrder = 0;
    bool flipX = false;
    bool enabled = true;
    void fields(Fields& f) const override;
};

// Text drawn in the world (signs).
class TextMesh : public Behaviour<TextMesh> {
  public:
    static constexpr std::string_view kTypeName = "TextMesh";
    std::string text;
    float characterSize = 0.5f;  // glyph height in world units
    Color color = Color::white();
    int sortingOrder = 10;
    Vec2 offset{};
    // World width and height of a box centred on the text (at offset) that it is fitted into, as
    // a UI Text is into its rect (wrapped, then shrunk); zero: drawn as given.
    Vec2 box{};
    void fields(Fields& f) const override { f("text", text); }
};

class Camera : public Behaviour<Camera> {
  public:
    static constexpr std::string_view kTypeName = "Camera";
    float orthographicSize = 5.0f;  // half the visible height in world units
    Color background = Color::rgba8(110, 170, 235);
    // Where the camera's position shows on a portrait screen, as a share of the screen's height
    // from its top edge; landscape screens show it at the middle.
    float portraitFocus = 0.5f;

    // Screen pixels (y down) of the current window <-> world units.
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    float pixelsPerWorldUnit() const;
    // The screen point (pixels, y down) the camera's position shows at.
    Vec2 focusOnScreen() const;
    // The world rectangle the screen shows (x, y: its lower left corner).
    Rect worldView() const;
    void fields(Fields& f) const override { f("size", orthographicSize); }
};

}  // namespace engine
