/*
 * Zoom clicks raise a flag on the display and store the wanted orthographic size there, one
 * kZoomStep from the camera's present size; the camera itself is only read.
 */
#include "control/zoom_button.hpp"

#include "engine/render.hpp"
#include "engine/scene.hpp"
#include "hub/display.hpp"

namespace game {

void zoomButton::OnClickZoomIn() {
    display* d = display::of(scene());
    auto* cam = scene().requireMainCamera().getComponent<engine::Camera>();
    if (!d || !cam) return;
    d->zoomIn = true;
    // A size of 5 becomes 3.7.
    d->orthSize = cam->orthographicSize - kZoomStep;
}

void zoomButton::OnClickZoomOut() {
    display* d = display::of(scene());
    auto* cam = scene().requireMainCamera().getComponent<engine::Camera>();
    if (!d || !cam) return;
    d->zoomOut = true;
    d->orthSize = cam->orthographicSize + kZoomStep;
}

}  // namespace game
