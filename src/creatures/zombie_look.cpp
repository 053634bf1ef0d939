#include "creatures/zombie_look.hpp"

#include <array>
#include <memory>
#include <string>

#include "engine/animator.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "engine/scene.hpp"

namespace game {

namespace {

// The puff's bits: where each starts around the zombie's middle, and how big it grows. Fixed, so
// that a fall never draws from the game's random numbers.
struct PuffBit {
    engine::Vec2 at;
    float from, to;
};
constexpr std::array<PuffBit, zombieLook::kPuffBits> kBits{{
    {{0.0f, 0.15f}, 0.45f, 1.1f},
    {{-0.45f, -0.45f}, 0.35f, 0.9f},
    {{0.45f, -0.4f}, 0.35f, 0.85f},
    {{-0.3f, 0.7f}, 0.3f, 0.8f},
    {{0.35f, 0.65f}, 0.3f, 0.75f},
}};
constexpr float kRise = 0.5f;  // the bits drift up as they go
constexpr engine::Color kPuffStart{0.86f, 0.86f, 0.84f, 0.95f};
constexpr engine::Color kPuffEnd{0.62f, 0.62f, 0.6f, 0.0f};

std::shared_ptr<const engine::AnimatorController> bitController(const PuffBit& b) {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip clip;
    clip.name = "puff";
    clip.length = zombieLook::kPuffSeconds;
    clip.scale = {{0.0f, {b.from, b.from}}, {clip.length, {b.to, b.to}}};
    clip.color = {{0.0f, kPuffStart}, {clip.length, kPuffEnd}};
    // Outwards a little from the middle, and up.
    engine::Vec2 end{b.at.x * 1.4f, b.at.y + kRise};
    clip.position = {{0.0f, b.at}, {clip.length, end}};
    c->clips.push_back(std::move(clip));
    c->states = {{"puff", "puff", ""}};
    c->entry = "puff";
    return c;
}

}  // namespace

void zombieLook::hurt() {
    auto* sr = gameObject().getComponent<engine::SpriteRenderer>();
    if (!sr) return;
    if (!flashing()) restColor_ = sr->color;
    sr->color = hurtColor;
    flashLeft_ = kFlashSeconds;
}

void zombieLook::fall() {
    engine::Scene& s = scene();
    engine::Vec3 p = gameObject().position();
    // Its own object in the world: the zombie goes, the puff stays behind for a moment.
    engine::GameObject& cloud = s.create(std::string(kPuffName));
    cloud.setPosition(p);
    for (const PuffBit& b : kBits) {
        engine::GameObject& bit = s.create("puffBit", &cloud);
        bit.setLocalPosition({b.at.x, b.at.y, 0.0f});
        bit.setLocalScale({b.from, b.from});
        auto& sr = bit.addComponent<engine::SpriteRenderer>(puff, kPuffOrder);
        sr.color = kPuffStart;
        bit.addComponent<engine::Animator>().controller = bitController(b);
    }
    s.destroy(cloud, kPuffSeconds);
}

void zombieLook::update() {
    if (!flashing()) return;
    flashLeft_ -= engine().time.deltaTime;
    if (flashing()) return;
    flashLeft_ = 0;
    if (auto* sr = gameObject().getComponent<engine::SpriteRenderer>()) sr->color = restColor_;
}

void zombieLook::fields(engine::Fields& f) const {
    f("flashing", flashing());
}

}  // namespace game
