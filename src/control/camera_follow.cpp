/*
 * Keeps the sky, clouds and sun around the camera and eases the camera towards the player.
 * update() takes the time of day from the display on the main camera, which sets the sun's height
 * and the sky's brightness, then has coverView() stretch the sky. The backdrop is handled before
 * the follow check, so it still works with no player to follow.
 */
#include "control/camera_follow.hpp"

#include "control/display.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"

#include <algorithm>
#include "engine/scene.hpp"

namespace game {

void cameraFollow::update() {
    engine::GameObject* camObj = scene().mainCamera();
    display* d = display::of(scene());
    if (!camObj || !d) return;
    engine::Vec3 c = camObj->position();
    if (oblaciGroup) oblaciGroup->setPosition(engine::Vec3{c.x, c.y, kCloudDepth});
    if (d->bg) d->bg->setPosition(engine::Vec3{c.x, c.y, 0.0f});
    if (sun) sun->setPosition(engine::Vec3{c.x, c.y + (kSunHeight - d->weatherTime), 0.0f});
    if (d->bg)
        if (auto* sr = d->bg->getComponent<engine::SpriteRenderer>()) {
            float v = d->weatherTime / kSkyDivisor + 1.0f;
            sr->color = {v, v, v, 1.0f};
            coverView(*d->bg, *sr, *camObj);
        }
    if (!follow || !player) return;
    engine::Vec3 o = gameObject().localPosition();
    engine::Vec3 p = player->localPosition();
    difX = (o.x - p.x) / kEaseX;
    // Horizontal easing divides and vertical easing multiplies, so a larger kEaseX slows the
    // camera while a larger kEaseY, up to 1, speeds it up.
    difY = (o.y - p.y) * kEaseY;
    camObj->setLocalPosition(engine::Vec3{o.x - difX, o.y - difY, kDepth});
}

void cameraFollow::coverView(engine::GameObject& bg, const engine::SpriteRenderer& sr,
                             engine::GameObject& camObj) {
    // The sky is as tall as a wide screen's view at its set scale; a taller view (a portrait
    // phone, zoomed far out) stretches it upwards and downwards, never below that scale.
    auto* cam = camObj.getComponent<engine::Camera>();
    const engine::SpriteRegion* r = engine().atlas().region(sr.sprite);
    if (!cam || !r || r->h <= 0) return;
    const float ppu = r->pixelsPerUnit > 0 ? r->pixelsPerUnit : engine::kPixelsPerUnit;
    const float spriteHeight = static_cast<float>(r->h) / ppu;
    const float view =
        static_cast<float>(engine().screenHeight()) / cam->pixelsPerWorldUnit() * 1.05f;
    // The set scale is kept from the first call, because bg's own scale is overwritten below:
    // comparing with that would let the sky grow but never shrink back. A sprite 10 units tall
    // under a view of 12.6 needs a scale of 1.26.
    if (skyScaleY_ <= 0) skyScaleY_ = bg.localScale().y;
    const float want = std::max(skyScaleY_, view / spriteHeight);
    if (want != bg.localScale().y) bg.setLocalScale({bg.localScale().x, want});
}

void cameraFollow::fields(engine::Fields& f) const {
    f("player", player);
    f("difX", difX);
    f("difY", difY);
    f("follow", follow);
}

}  // namespace game
