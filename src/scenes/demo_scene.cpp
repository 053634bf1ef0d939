/*
 * Builds a small playable scene: camera, sky, a ground strip, a shelf of material blocks, a hero
 * and a canvas with a stick and a button. The builder makes the joystick first, then hands it to a
 * walker component on the hero, which reads it on each update and moves and turns the hero. The
 * button works separately, counting presses into the title text.
 */
#include <fmt/format.h>

#include <string_view>

#include "base/catalogue.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/scene_kit.hpp"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Walks a character with the on-screen stick.
class DemoWalker : public engine::Behaviour<DemoWalker> {
  public:
    static constexpr std::string_view kTypeName = "DemoWalker";
    engine::Joystick* stick = nullptr;
    void update() override {
        if (!stick) return;
        Vec3 p = gameObject().position();
        float dt = engine().time.deltaTime;
        // Scaling by frame time keeps speed independent of frame rate: a stick value of 0.5 over
        // 0.02 s moves 0.5 * 6 * 0.02 = 0.06 units.
        gameObject().setPosition(
            Vec3{p.x + stick->horizontal * 6 * dt, p.y + stick->vertical * 6 * dt, p.z});
        // A centred stick leaves the scale alone, so the character keeps facing the way it last
        // walked.
        if (stick->horizontal != 0)
            gameObject().setLocalScale({stick->horizontal < 0 ? -1.0f : 1.0f, 1.0f});
    }
};

}  // namespace

void buildDemoScene(engine::Scene& s, const GameAssets& a) {
    GameObject& cam = s.create("Main Camera");
    cam.tag = "MainCamera";
    cam.setPosition(Vec3{0, 2, -10});
    cam.addComponent<engine::Camera>().orthographicSize = 6;

    GameObject& sky = s.create("bg");
    sky.addComponent<engine::SpriteRenderer>(kit::sprite(a, "sky"), -100);
    sky.setPosition(Vec3{0, 2, 0});
    sky.setLocalScale({160, 4.5f});

    // A strip of ground and a shelf of every material.
    for (int c = -12; c <= 12; ++c) {
        auto& g = s.create("ground");
        g.addComponent<engine::SpriteRenderer>(kit::sprite(a, "block:grassSurface"), 0);
        g.setPosition(static_cast<float>(c) * 1.6f, -1.6f);
    }
    int i = 0;
    for (const auto& m : kMaterials) {
        // Three rows of 16 are the limit; materials past the 48th get no block.
        if (i >= 48) break;
        auto& b = s.create(std::string(m.name));
        b.addComponent<engine::SpriteRenderer>(kit::sprite(a, "block:" + std::string(m.name)), 0);
        // Columns run from -8 to 7 and rows go upwards from 2: i = 17 gives column -7 and row 3,
        // so the block sits at (-11.2, 4.8).
        b.setPosition(static_cast<float>(i % 16 - 8) * 1.6f, static_cast<float>(2 + i / 16) * 1.6f);
        ++i;
    }
    auto& sign = s.create("signText");
    auto& tm = sign.addComponent<engine::TextMesh>();
    tm.text = "Blockhouse engine demo";
    tm.characterSize = 0.6f;
    sign.setPosition(0, 9.2f);

    GameObject& hero = s.create("hero");
    hero.addComponent<engine::SpriteRenderer>(kit::sprite(a, "character1c1:idle"), 20);
    hero.setPosition(0, 0.8f);

    GameObject& ui = kit::canvas(s, "DemoCanvas");
    auto& title = kit::widget(s, ui, "title", kit::kTop, {0, -20}, {800, 60});
    auto& titleText = kit::text(title, "Drag the stick. Press the button.", 40);
    auto& stick = kit::joystick(s, ui, "joystick", kit::kBottomLeft, {60, 60}, 220, a);
    hero.addComponent<DemoWalker>().stick = stick.getComponent<engine::Joystick>();
    auto* label = &titleText;
    // The count lives on the heap because the handler outlives this function; copies of the lambda
    // share the one number.
    auto count = std::make_shared<int>(0);
    kit::button(s, ui, "demoButton", kit::kBottomRight, {-60, 60}, {300, 100}, a, "icon:done",
                "PRESS",
                [label, count] { label->text = fmt::format("Pressed {} times", ++*count); });
}

}  // namespace game
