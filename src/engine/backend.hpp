#pragma once
// What the engine needs from a platform: input, a clock, presenting a frame, sound, URLs.
#include <optional>
#include <string>
#include <vector>

#include "engine/audio_clip.hpp"
#include "engine/draw_list.hpp"
#include "engine/input_frame.hpp"

namespace engine {

class Backend {
  public:
    virtual ~Backend() = default;
    // Fill this frame's raw input. Called once at the start of every frame.
    virtual void pollInput(InputFrame& frame) = 0;
    // Unscaled seconds since the previous frame (headless: a fixed step).
    virtual double frameSeconds() = 0;
    // Paint the frame (window) or nothing (headless).
    virtual void present(const DrawList& list) = 0;
    // Carry out this frame's sound commands (headless: nothing).
    virtual void playAudio(const std::vector<AudioCommand>& commands) = 0;
    // Open an address in the system browser or store; the engine has checked the scheme.
    virtual bool openUrl(const std::string& url) = 0;
    // Show or hide the platform's text input (desktop: starts SDL text input).
    virtual void setTextInput(bool on) = 0;
    // Render the list offscreen and encode it as a PNG file's bytes; nothing when that cannot be
    // made. The caller writes the file, so that every output file is written the same safe way.
    virtual std::optional<std::string> screenshot(const DrawList& list) = 0;
};

}  // namespace engine
