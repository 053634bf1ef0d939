#pragma once
// Automation scripts: one command a line, "FRAME COMMAND ARGS...", '#' starts a comment.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/engine.hpp"

namespace app {

// Bounds on what a script may hold, so that no file can make the run take memory without end:
// its size, one line's (not counting the line break), and how far from the world's centre a
// touch or warp may aim (the world is 128 units wide; far beyond that nothing is in reach).
constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;
constexpr std::size_t kMaxScriptLineBytes = 4096;
constexpr float kMaxScriptCoordinate = 1e6f;

struct ScriptCommand {
    int line = 0;
    long frame = 0;
    std::string name;
    std::vector<std::string> args;
    std::string rest;  // everything after the command word (for type)
};

struct ScriptError {
    int line;
    std::string message;
};

// Parses the whole script up front; the first malformed line is an error.
std::variant<std::vector<ScriptCommand>, ScriptError> parseScript(const std::string& text);

class ScriptRunner {
  public:
    // Game-specific commands (e.g. ads-loaded) registered by the game.
    using Handler = std::function<void(const ScriptCommand&)>;
    // Writes a file; returns why it could not be written, empty when it was.
    using Writer = std::function<std::string(const std::string& path)>;

    // A step that could not be carried out: the runner runs nothing after it.
    struct Failure {
        int line;
        int exitCode;         // kExitStep, or kExitFailed for a file that was not written
        std::string message;  // "script line N: ..."
    };

    ScriptRunner(engine::Engine& engine, std::vector<ScriptCommand> commands);
    void setHandler(const std::string& name, Handler h) { handlers_[name] = std::move(h); }
    // Runs the commands of this frame (before it starts) and feeds its input.
    void beforeFrame(long frame);
    void feed(engine::InputFrame& f);
    bool quitRequested() const { return quit_; }
    const std::optional<Failure>& failure() const { return failure_; }
    Writer onDump;
    Writer onShot;

  private:
    struct UiElement {
        engine::Vec2 centre;
        bool live;  // showing and in the world, so that the hit test can find it
    };
    void run(const ScriptCommand& c);
    std::optional<UiElement> uiElement(const std::string& name) const;
    int fingersDown() const;
    engine::Engine& engine_;
    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    bool quit_ = false;
    std::optional<Failure> failure_;
    std::map<std::string, Handler> handlers_;
    struct ScriptTouch {
        std::int64_t id;
        engine::Vec2 pos;
        bool releaseNow;      // reported lifted this frame
        int framesLeft;       // frames to stay down (-1: until up)
        std::string element;  // the UI element it went down on, if any
    };
    std::vector<ScriptTouch> touches_;
    std::int64_t nextId_ = 100;
    std::vector<engine::Key> keyTaps_;
    bool held_[static_cast<int>(engine::Key::Count)] = {};
    engine::PadState pad_;  // the simulated pad: what the pad commands hold
};

// Names accepted by the key command.
std::optional<engine::Key> keyByName(const std::string& name);
// Names accepted by the pad and pad-axis commands.
std::optional<engine::PadButton> padButtonByName(const std::string& name);
std::optional<engine::PadAxis> padAxisByName(const std::string& name);

}  // namespace app
