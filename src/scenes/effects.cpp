// The blast a TNT block leaves: fire, a flash, flying bits of debris, and a shake of the view.
#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "creatures/blast_look.hpp"
#include "engine/animator.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/scene_parts.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Higher orders draw in front: the flash takes 39, behind the flames at 40, and the debris takes
// 41, in front of them.
constexpr int kFireOrder = 40;
constexpr int kDebris = 10;

// Wraps one clip in a controller whose single state is also its entry. The name is copied into the
// state and the entry before the clip is moved into the list, because after the move it could no
// longer be relied on.
std::shared_ptr<const engine::AnimatorController> once(engine::AnimationClip clip) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->states = {{clip.name, clip.name, ""}};
    c->entry = clip.name;
    c->clips.push_back(std::move(clip));
    return c;
}

std::shared_ptr<const engine::AnimatorController> fire(const GameAssets& a) {
    engine::AnimationClip clip;
    clip.name = "fire";
    clip.length = 0.7f;
    // The six frames start at 0, 0.1 and so on up to 0.5, so the last one is in place while the
    // colour below fades out between 0.45 and 0.7.
    for (int f = 0; f < 6; ++f)
        clip.sprites.push_back(
            {0.1f * static_cast<float>(f), kit::sprite(a, fmt::format("fx:explosion{}", f))});
    clip.scale = {{0.0f, {1.8f, 1.8f}}, {0.15f, {4.2f, 4.2f}}, {0.7f, {4.8f, 4.8f}}};
    clip.color = {{0.0f, Color::white()}, {0.45f, Color::white()}, {0.7f, {1, 1, 1, 0}}};
    return once(clip);
}

// A bright ring that swells and is gone in a moment.
std::shared_ptr<const engine::AnimatorController> flash() {
    engine::AnimationClip clip;
    clip.name = "flash";
    clip.length = 0.25f;
    clip.scale = {{0.0f, {4.0f, 4.0f}}, {0.25f, {10.0f, 10.0f}}};
    clip.color = {{0.0f, {1, 0.95f, 0.75f, 0.85f}}, {0.25f, {1, 0.8f, 0.4f, 0}}};
    return once(clip);
}

std::shared_ptr<const engine::AnimatorController> debris(int i) {
    // Spreads the bits in a fan from 0.35 to 2.8 radians, about 20 to 160 degrees, so that each
    // one first flies upward; kDebris must stay above 1 for the division. Bit 4 gets angle 1.44
    // and reach 2.7, so up is about (0.36, 2.68) and its height runs 0, 2.74, 1.87, -0.66.
    float angle = 0.35f + static_cast<float>(i) * (2.45f / static_cast<float>(kDebris - 1));
    float reach = 2.2f + 0.5f * static_cast<float>(i % 3);
    Vec2 up{std::cos(angle) * reach, std::sin(angle) * reach};
    engine::AnimationClip clip;
    clip.name = "bit";
    clip.length = 1.0f;
    // Out and up, then falling back under its weight.
    clip.position = {{0.0f, {0, 0}},
                     {0.35f, {up.x * 0.8f, up.y * 0.8f + 0.6f}},
                     {0.7f, {up.x, up.y * 0.7f}},
                     {1.0f, {up.x * 1.1f, up.y * 0.2f - 1.2f}}};
    clip.color = {{0.0f, Color::white()}, {0.7f, Color::white()}, {1.0f, {1, 1, 1, 0}}};
    return once(clip);
}

}  // namespace

void buildEffects(engine::Scene& s, const GameAssets& a, display& d) {
    GameObject& effects = s.create("effects");
    // Child 0: the blast. The holder is inactive, so the template stays out of the world.
    GameObject& blast = s.create("explosion", &effects);
    blast.addComponent<blastLook>();
    GameObject& flameObj = s.create("explosionFire", &blast);
    flameObj.addComponent<engine::SpriteRenderer>(kit::sprite(a, "fx:explosion0"), kFireOrder);
    flameObj.addComponent<engine::Animator>().controller = fire(a);
    GameObject& flashObj = s.create("explosionFlash", &blast);
    // The flash clip changes only scale and colour, so the sprite given here stays for its whole
    // run.
    flashObj.addComponent<engine::SpriteRenderer>(kit::sprite(a, "moon"), kFireOrder - 1);
    flashObj.addComponent<engine::Animator>().controller = flash();
    const char* const kBits[] = {"item:stone", "item:grass", "item:wood", "item:sand"};
    for (int i = 0; i < kDebris; ++i) {
        GameObject& bit = s.create(fmt::format("explosionBit{}", i), &blast);
        // Kept through the flight, as the debris clip has keys for position and colour but none
        // for scale.
        bit.setLocalScale({0.6f, 0.6f});
        bit.addComponent<engine::SpriteRenderer>(kit::sprite(a, kBits[i % 4]), kFireOrder + 1);
        bit.addComponent<engine::Animator>().controller = debris(i);
    }
    effects.setActive(false);
    d.effects = &effects;
}

}  // namespace game
