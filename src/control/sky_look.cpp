#include "control/sky_look.hpp"

#include <algorithm>

#include "engine/render.hpp"
#include "engine/scene.hpp"
#include "hub/camera_follow.hpp"
#include "hub/display.hpp"

namespace game {

namespace {

float ramp(float v, float from, float to) {
    return std::clamp((v - from) / (to - from), 0.0f, 1.0f);
}

// Shown while it is at all visible; the object's picture, or its children's, takes the opacity.
void setAlpha(engine::GameObject* obj, float alpha) {
    if (!obj) return;
    bool show = alpha > 0.0f;
    if (obj->activeSelf() != show) obj->setActive(show);
    if (!show) return;
    if (auto* sr = obj->getComponent<engine::SpriteRenderer>()) sr->color.a = alpha;
    for (engine::GameObject* c : obj->children())
        if (auto* sr = c->getComponent<engine::SpriteRenderer>()) sr->color.a = alpha;
}

constexpr float kMoonX = -9.5f;
// Clouds darken with the sky, but never as far: they stay a shape against the night.
constexpr float kCloudFloor = 0.35f;
constexpr float kCloudWhite = 0.97f;

}  // namespace

// Day: the glow gathers from 18 and is fullest from 28 until night falls at 30. Night: it fades
// in the first units, and comes back in the last ones before daybreak; day breaks clear.
float skyLook::glowAlpha(float t, bool day) {
    if (day) return 0.9f * ramp(t, 18.0f, 28.0f);
    return 0.9f * ramp(t, 25.0f, 30.0f) + 0.5f * (1.0f - ramp(t, 0.0f, 4.0f));
}

float skyLook::starsAlpha(float t, bool day) {
    if (day) return ramp(t, 26.0f, 30.0f);
    return 0.6f + 0.4f * ramp(t, 6.0f, 18.0f) - 0.6f * (1.0f - ramp(t, 3.0f, 6.0f));
}

float skyLook::moonAlpha(float t, bool day) {
    if (day) return 0.0f;
    return ramp(t, 0.0f, 4.0f) * (1.0f - ramp(t, 28.0f, 30.0f));
}

float skyLook::sunAlpha(float t, bool day) {
    if (day) return 1.0f;
    return 1.0f - ramp(t, 0.0f, 3.0f);
}

float skyLook::moonHeight(float t) {
    return (t - 15.0f) * 0.3f + 3.5f;
}

void skyLook::update() {
    display* d = display::of(scene());
    if (!d) return;
    float t = d->weatherTime;
    bool day = d->dan;
    // The cycle moves on one frame in three: nothing to redo in between.
    if (shown_ && t == shownTime_ && day == shownDay_) return;
    auto* follow = gameObject().getComponent<cameraFollow>();
    if (!follow) return;
    shown_ = true;
    shownTime_ = t;
    shownDay_ = day;
    setAlpha(glow, glowAlpha(t, day));
    setAlpha(stars, starsAlpha(t, day));
    if (engine::GameObject* moon = follow->moon) {
        setAlpha(moon, moonAlpha(t, day));
        moon->setLocalPosition({kMoonX, moonHeight(t), 0});
    }
    if (engine::GameObject* clouds = follow->oblaciGroup) {
        float v = std::max(kCloudFloor, t / cameraFollow::kSkyDivisor + 1.0f);
        // Early in the day the shade cannot be seen: plain white keeps the painter's fast path.
        if (v > kCloudWhite) v = 1.0f;
        for (engine::GameObject* c : clouds->children())
            if (c->name.starts_with("cloud"))
                if (auto* sr = c->getComponent<engine::SpriteRenderer>()) sr->color = {v, v, v, 1};
    }
    if (engine::GameObject* sun = follow->sun)
        if (auto* sr = sun->getComponent<engine::SpriteRenderer>()) sr->color.a = sunAlpha(t, day);
}

void skyLook::fields(engine::Fields& f) const {
    f("glow", glow);
    f("stars", stars);
}

}  // namespace game
