/*
 * Assembles scene content from engine components. Widgets are children carrying a UIRect, to which
 * images and text are added; the button and the joystick are built from those same pieces. Sprites
 * are looked up by name in the assets' atlas. The catalogue step turns the material table into
 * block and item templates and hands pointers to them to the display, whose lists other scene
 * builders index by material, so it has to run before blocks are placed from them.
 */
#include "scenes/scene_kit.hpp"

#include "base/catalogue.hpp"
#include "base/cell_index.hpp"
#include "base/grid.hpp"
#include "base/layers.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "scenes/scene_parts.hpp"
#include "ui/ui_sounds.hpp"

namespace game::kit {

using engine::GameObject;
using engine::Vec2;

engine::SpriteId sprite(const GameAssets& a, const std::string& name) {
    return a.atlas.find(name);
}

GameObject& canvas(engine::Scene& s, const std::string& name, int sortingOrder) {
    GameObject& c = s.create(name);
    c.addComponent<engine::Canvas>().sortingOrder = sortingOrder;
    return c;
}

GameObject& widget(engine::Scene& s, GameObject& parent, const std::string& name, Vec2 anchor,
                   Vec2 pos, Vec2 size) {
    GameObject& w = s.create(name, &parent);
    auto& r = w.addComponent<engine::UIRect>();
    // One point serves as both anchors and pivot, so a widget at kTopRight has its own top right
    // corner on the parent's, and a negative pos moves it inwards.
    r.anchorMin = r.anchorMax = r.pivot = anchor;
    r.anchoredPosition = pos;
    r.size = size;
    return w;
}

GameObject& stretch(engine::Scene& s, GameObject& parent, const std::string& name, float margin) {
    GameObject& w = s.create(name, &parent);
    auto& r = w.addComponent<engine::UIRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    // With the anchors on the parent's opposite corners, size is a difference from the parent's
    // size: a margin of 10 gives -20, 10 for each side.
    r.size = {-2 * margin, -2 * margin};
    return w;
}

engine::Image& image(GameObject& obj, engine::SpriteId sprite, engine::Color color,
                     bool nineSlice) {
    auto& img = obj.addComponent<engine::Image>(sprite, color);
    img.nineSlice = nineSlice;
    return img;
}

engine::Text& text(GameObject& obj, const std::string& t, float size, engine::Color color,
                   engine::TextAlign align) {
    auto& tx = obj.addComponent<engine::Text>(t, size);
    tx.color = color;
    tx.align = align;
    return tx;
}

void uiSoundsOf(engine::Scene& s, const GameAssets& a) {
    // Buttons look this object up when they are pressed, so it may be created before or after
    // them; without it they stay silent.
    auto& u = s.create("uiSounds").addComponent<uiSounds>();
    u.click = a.sounds.click;
    u.countdownBeep = a.sounds.countdownBeep;
    u.countdownGo = a.sounds.countdownGo;
    u.tick = a.sounds.tick;
    u.jingleComplete = a.sounds.jingleComplete;
    u.jingleUnfinished = a.sounds.jingleUnfinished;
    u.fanfare = a.sounds.fanfare;
}

GameObject& button(engine::Scene& s, GameObject& parent, const std::string& name, Vec2 anchor,
                   Vec2 pos, Vec2 size, const GameAssets& a, const std::string& icon,
                   const std::string& label, std::function<void()> onClick) {
    GameObject& b = widget(s, parent, name, anchor, pos, size);
    // Nine-slicing lets the one panel sprite fit buttons of any size without distorting its
    // corners.
    image(b, sprite(a, "ui:button"), engine::Color::white(), true);
    auto& button = b.addComponent<engine::Button>();
    button.onClick = std::move(onClick);
    // Every button clicks as it goes down.
    engine::Scene* scene = &s;
    // Captures the scene's pointer by value, since the handler runs long after this function has
    // returned.
    button.onPress = [scene] {
        if (auto* u = uiSounds::of(*scene)) u->play(u->click);
    };
    // Sized by the shorter side so that the icon fits both ways: a 200 by 100 button gets an icon
    // of 62.
    float iconSize = std::min(size.x, size.y) * 0.62f;
    if (!icon.empty()) {
        // An icon alone sits in the centre; beside a label it moves to the left edge, inset by a
        // fifth of the height.
        Vec2 iconAnchor = label.empty() ? kCentre : kLeft;
        Vec2 iconPos = label.empty() ? Vec2{} : Vec2{size.y * 0.2f, 0};
        auto& ic = widget(s, b, name + "Icon", iconAnchor, iconPos, {iconSize, iconSize});
        // The icon lies over the button's panel and must let the touch through to it.
        image(ic, sprite(a, icon)).raycastTarget = false;
    }
    if (!label.empty()) {
        auto& lt = stretch(s, b, name + "Label");
        if (!icon.empty()) {
            auto& r = *lt.getComponent<engine::UIRect>();
            // Gives up the icon's width on the left only: for an icon of 62 the label is 62
            // narrower and moves 31 to the right.
            r.anchoredPosition = {iconSize * 0.5f, 0};
            r.size = {-iconSize, 0};
        }
        // The text grows with the button up to 40: a height of 64 gives 28.8, while 100 would give
        // 45 and is capped.
        text(lt, label, std::min(size.y * 0.45f, 40.0f));
    }
    return b;
}

GameObject& joystick(engine::Scene& s, GameObject& parent, const std::string& name, Vec2 anchor,
                     Vec2 pos, float size, const GameAssets& a) {
    GameObject& base = widget(s, parent, name, anchor, pos, {size, size});
    image(base, sprite(a, "ui:joystickBase"));
    auto& stick = base.addComponent<engine::Joystick>();
    GameObject& knob =
        widget(s, base, name + "Knob", kCentre, {0, 0}, {size * 0.45f, size * 0.45f});
    // The touch has to reach the base, which holds the Joystick; the knob is only drawn.
    image(knob, sprite(a, "ui:joystickKnob")).raycastTarget = false;
    stick.knob = &knob;
    return base;
}

void buildCatalogue(engine::Scene& s, display& d, const GameAssets& a) {
    constexpr float kItemSize = 0.8f;
    for (const Material& m : kMaterials) {
        std::string name(m.name);
        GameObject& block = s.createTemplate(name);
        if (!m.tag.empty()) block.tag = std::string(m.tag);
        block.addComponent<engine::SpriteRenderer>(sprite(a, "block:" + name), 0);
        // Materials without a shape get no collider at all; trigger shapes report overlaps but do
        // not block.
        if (m.shape != Shape::None) {
            block.addComponent<engine::BoxCollider>(
                Vec2{kCell, kCell}, engine::ColliderDef{.isTrigger = m.shape == Shape::Trigger,
                                                        .categoryBits = layers::kWorld});
        }
        // Every block keeps the game's record of the cells it stands in.
        block.addComponent<CellBlock>();
        attachBlockBehaviours(m, block, d, a);
        // Each material adds exactly one entry to each list, none skipped, so an index into
        // kMaterials is valid in both.
        d.blocks.push_back(&block);

        GameObject& item = s.createTemplate(name + "Item");
        // A dropped item is no block of the world: it carries no door and is no ground.
        if (!m.tag.empty() && m.tag != kTagBlock) item.tag = std::string(m.tag);
        // Order 5 draws items in front of the block templates, which use 0.
        item.addComponent<engine::SpriteRenderer>(sprite(a, "item:" + name), 5);
        auto& rb = item.addComponent<engine::RigidBody>();
        rb.linearDrag = 0.5f;
        rb.angularDrag = 2.0f;
        rb.parksAtRest = true;  // thousands may lie about
        item.addComponent<engine::BoxCollider>(
            Vec2{kItemSize, kItemSize},
            engine::ColliderDef{
                .friction = 0.8f, .categoryBits = layers::kItem, .maskBits = layers::kItemMask});
        d.items.push_back(&item);
    }
}

}  // namespace game::kit
