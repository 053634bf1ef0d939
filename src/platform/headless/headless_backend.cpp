/*
 * Stands in for a real screen by reporting a fixed size, recording opened addresses and drawing
 * only when a screenshot is asked for.
 */
#include "platform/headless/headless_backend.hpp"

#include "platform/sdl/offscreen.hpp"

namespace platform {

// Zero or negative values fall back to the defaults; 20 fps gives frames of 0.05 s.
HeadlessBackend::HeadlessBackend(const engine::SpriteAtlas& atlas, int fps, int width, int height)
    : atlas_(atlas),
      frameSeconds_(1.0 / (fps > 0 ? fps : 60)),
      width_(width > 0 ? width : kWidth),
      height_(height > 0 ? height : kHeight) {}

// Defined here, where OffscreenRenderer is a complete type, as the unique_ptr needs.
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::pollInput(engine::InputFrame& frame) {
    frame.windowWidth = width_;
    frame.windowHeight = height_;
}

bool HeadlessBackend::openUrl(const std::string& url) {
    openedUrls.push_back(url);
    return true;
}

std::optional<std::string> HeadlessBackend::screenshot(const engine::DrawList& list) {
    if (!offscreen_) offscreen_ = std::make_unique<OffscreenRenderer>(atlas_);
    if (!offscreen_->render(list)) return std::nullopt;
    return offscreen_->encodePng();
}

}  // namespace platform
