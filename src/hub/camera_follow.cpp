/*
 * Keeps scenery lined up with the main camera, shades the background by weatherTime and, while
 * following, places the camera relative to the player.
 */
#include "hub/camera_follow.hpp"

#include "engine/render.hpp"
#include "engine/scene.hpp"
#include "hub/display.hpp"

namespace game {

void cameraFollow::update() {
    engine::GameObject* camObj = scene().mainCamera();
    display* d = display::of(scene());
    if (!camObj || !d) return;
    // Read before the camera moves below, so the scenery is placed by the position the camera had
    // when this update began.
    engine::Vec3 c = camObj->position();
    if (oblaciGroup) oblaciGroup->setPosition(engine::Vec3{c.x, c.y, kCloudDepth});
    if (d->bg) d->bg->setPosition(engine::Vec3{c.x, c.y, 0.0f});
    if (sun) sun->setPosition(engine::Vec3{c.x, c.y + (kSunHeight - d->weatherTime), 0.0f});
    if (d->bg)
        if (auto* sr = d->bg->getComponent<engine::SpriteRenderer>()) {
            // A weatherTime of 0 gives 1, the sprite's unshaded colour.
            float v = d->weatherTime / kSkyDivisor + 1.0f;
            sr->color = {v, v, v, 1.0f};
        }
    if (!follow || !player) return;
    engine::Vec3 o = gameObject().localPosition();
    engine::Vec3 p = player->localPosition();
    // kEaseX divides while kEaseY multiplies, so a larger value has opposite effects on the two
    // axes.
    difX = (o.x - p.x) / kEaseX;
    difY = (o.y - p.y) * kEaseY;
    camObj->setLocalPosition(engine::Vec3{o.x - difX, o.y - difY, kDepth});
}

void cameraFollow::fields(engine::Fields& f) const {
    f("player", player);
    f("difX", difX);
    f("difY", difY);
    f("follow", follow);
}

}  // namespace game
