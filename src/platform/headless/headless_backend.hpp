#pragma once
// A backend without window, sound or clock: fixed frame time, input injected by the caller,
// pictures only on request through the software renderer.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend.hpp"
#include "engine/sprite_atlas.hpp"

namespace platform {

class OffscreenRenderer;

class HeadlessBackend : public engine::Backend {
  public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // The screen is width x height (0: kWidth x kHeight).
    HeadlessBackend(const engine::SpriteAtlas& atlas, int fps, int width = 0, int height = 0);
    ~HeadlessBackend() override;

    void pollInput(engine::InputFrame& frame) override;
    double frameSeconds() override { return frameSeconds_; }
    void present(const engine::DrawList&) override {}
    void playAudio(const std::vector<engine::AudioCommand>&) override {}
    bool openUrl(const std::string& url) override;
    void setTextInput(bool) override {}
    std::optional<std::string> screenshot(const engine::DrawList& list) override;

    // Every address the game asked to open, in order.
    std::vector<std::string> openedUrls;

  private:
    const engine::SpriteAtlas& atlas_;
    double frameSeconds_;
    int width_;
    int height_;
    std::unique_ptr<OffscreenRenderer> offscreen_;  // made on the first screenshot
};

}  // namespace platform
