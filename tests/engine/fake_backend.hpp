#pragma once
// A backend for engine tests: a fixed clock, touches the test sets, and a record of everything
// the engine hands back (frames presented, sound commands, opened addresses).
#include <functional>
#include <string>
#include <vector>

#include "engine/backend.hpp"

namespace enginetest {

class FakeBackend : public engine::Backend {
  public:
    // Reported every frame until the test changes them.
    std::vector<engine::RawTouch> touches;
    int windowWidth = 1280;
    int windowHeight = 720;
    // Anything else of the raw frame (keys, typed text); called after the touches are copied.
    std::function<void(engine::InputFrame&)> onPoll;
    double seconds = 1.0 / 60.0;

    int polls = 0;
    int presents = 0;
    engine::DrawList lastDrawList;
    std::vector<engine::AudioCommand> audio;
    std::vector<std::string> openedUrls;
    std::vector<bool> textInput;
    bool urlResult = true;

    void pollInput(engine::InputFrame& frame) override {
        ++polls;
        frame.touches = touches;
        frame.windowWidth = windowWidth;
        frame.windowHeight = windowHeight;
        if (onPoll) onPoll(frame);
    }
    double frameSeconds() override { return seconds; }
    void present(const engine::DrawList& list) override {
        ++presents;
        lastDrawList = list;
    }
    void playAudio(const std::vector<engine::AudioCommand>& commands) override {
        audio.insert(audio.end(), commands.begin(), commands.end());
    }
    bool openUrl(const std::string& url) override {
        openedUrls.push_back(url);
        return urlResult;
    }
    void setTextInput(bool on) override { textInput.push_back(on); }
    std::optional<std::string> screenshot(const engine::DrawList&) override { return std::nullopt; }
};

}  // namespace enginetest
