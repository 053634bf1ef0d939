#pragma once
// The desktop (and phone) backend: an SDL window with a renderer, events turned into the
// engine's raw input, a frame clock paced to the target frame rate, the mixer and the system
// browser.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend.hpp"
#include "engine/sprite_atlas.hpp"
#include "platform/sdl/audio_mixer.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace platform {

class Painter;
class OffscreenRenderer;

class SdlBackend : public engine::Backend {
  public:
    static constexpr int kWindowWidth = 1280;
    static constexpr int kWindowHeight = 720;
    static constexpr float kStickDeadZone = 0.2f;

    // Throws std::runtime_error when no window or renderer can be made.
    // A window of width x height (0: the default 1280x720), resizable.
    SdlBackend(const engine::SpriteAtlas& atlas, std::string title, int width = 0, int height = 0);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void pollInput(engine::InputFrame& frame) override;
    double frameSeconds() override;
    void present(const engine::DrawList& list) override;
    void playAudio(const std::vector<engine::AudioCommand>& commands) override;
    bool openUrl(const std::string& url) override;
    void setTextInput(bool on) override;
    std::optional<std::string> screenshot(const engine::DrawList& list) override;

    // Frames per second to pace to; 0 or less: 60 (see frame_pacing.hpp).
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    // The host calls each frame at its own pace (a browser's animation frames): present never
    // waits.
    void setPacedByHost(bool on) { pacedByHost_ = on; }
    // Called with the text field's state as well, where the platform shows a keyboard of its own.
    std::function<void(bool on)> onTextInput;

    bool vsync() const { return vsync_; }
    bool audioOpen() const { return mixer_ && mixer_->isOpen(); }
    SDL_Window* window() const { return window_.get(); }

    // A stick axis pair after the radial dead zone, rescaled so it starts from 0 at its edge.
    static void applyDeadZone(float& x, float& y);
    // Files of pad mappings the system may hold, added to SDL's own database where they exist.
    static constexpr const char* kMappingFiles[] = {"/usr/share/sdl2/gamecontrollerdb.txt",
                                                    "/usr/local/share/sdl2/gamecontrollerdb.txt"};

  private:
    // The mouse (id 0) or a finger (id + 1) between its press and its release.
    struct Pointer {
        float x = 0;
        float y = 0;
        bool down = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
        bool releaseNextFrame = false;  // lifted in the same frame it came down
    };

    void handleEvent(const SDL_Event& event, engine::InputFrame& frame);
    void handleKey(const SDL_KeyboardEvent& key, engine::InputFrame& frame);
    void press(std::int64_t id, float x, float y);
    void move(std::int64_t id, float x, float y);
    void release(std::int64_t id, float x, float y);
    void releaseAll();
    void emitPointers(engine::InputFrame& frame);
    void readControllers(engine::InputFrame& frame);
    // Opens the pad at this device index unless it is open already.
    void openController(int deviceIndex);
    void toggleFullscreen();
    // Window coordinates to drawable pixels (differ on high-DPI screens).
    SDL_FPoint toDrawable(float x, float y) const;

    const engine::SpriteAtlas& atlas_;
    SdlSubsystemGuard video_;
    WindowPtr window_;
    RendererPtr renderer_;
    std::unique_ptr<Painter> painter_;
    std::unique_ptr<OffscreenRenderer> offscreen_;  // made on the first screenshot
    std::unique_ptr<AudioMixer> mixer_;
    std::map<SDL_JoystickID, ControllerPtr> controllers_;  // every pad plugged in
    bool vsync_ = false;
    bool pacedByHost_ = false;
    int targetFrameRate_ = -1;

    std::map<std::int64_t, Pointer> pointers_;
    bool hover_ = false;  // the mouse is over the window
    SDL_FPoint hoverAt_{0, 0};
    bool keys_[static_cast<int>(engine::Key::Count)] = {};

    Uint64 frequency_ = 0;
    Uint64 lastFrame_ = 0;
    Uint64 nextPresent_ = 0;
};

}  // namespace platform
