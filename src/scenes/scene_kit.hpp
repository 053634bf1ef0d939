#pragma once
// Small builders for scene content: UI widgets and the catalogue's templates.
#include <functional>
#include <string>

#include "engine/engine.hpp"
#include "engine/ui.hpp"
#include "scenes/game_assets.hpp"

namespace game {

class display;

namespace kit {

inline constexpr engine::Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f},
    kCentre{0.5f, 0.5f}, kRight{1, 0.5f}, kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

engine::GameObject& canvas(engine::Scene& s, const std::string& name, int sortingOrder = 0);
// The scene's interface sounds (clicks, countdown, ticks, jingles), from the sound bank.
void uiSoundsOf(engine::Scene& s, const GameAssets& a);
// A UI object anchored at anchor (pivot the same), offset pos, of size.
engine::GameObject& widget(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                           engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);
// A UI object filling its parent, less a margin.
engine::GameObject& stretch(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                            float margin = 0);
engine::Image& image(engine::GameObject& obj, engine::SpriteId sprite,
                     engine::Color color = engine::Color::white(), bool nineSlice = false);
engine::Text& text(engine::GameObject& obj, const std::string& text, float size,
                   engine::Color color = engine::Color::white(),
                   engine::TextAlign align = engine::TextAlign::Center);
// A panel-backed button with an optional icon and label.
engine::GameObject& button(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                           engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                           const GameAssets& a, const std::string& icon, const std::string& label,
                           std::function<void()> onClick);
engine::SpriteId sprite(const GameAssets& a, const std::string& name);
// The on-screen stick: a base that takes the touch and a knob that follows it.
engine::GameObject& joystick(engine::Scene& s, engine::GameObject& parent, const std::string& name,
                             engine::Vec2 anchor, engine::Vec2 pos, float size,
                             const GameAssets& a);

// The block and item template lists of the catalogue, in number order.
void buildCatalogue(engine::Scene& s, display& d, const GameAssets& a);

}  // namespace kit
}  // namespace game
