#pragma once
// The game as one run: set up from the options, stepped a frame at a time by the platform's
// loop (a plain loop on the desktop, the browser's animation frames in a page), then finished.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/options.hpp"

namespace engine {
class Engine;
class HttpClient;
}  // namespace engine
namespace platform {
class SdlBackend;
}

namespace app {

// What differs between the platforms the game runs on, handed over by the entry point.
struct PlatformParts {
    // Makes the HTTP client; none: every request fails at once.
    std::function<std::shared_ptr<engine::HttpClient>()> httpClient;
    // Downloaded pictures are decoded on a thread of the engine's (where there are threads).
    bool decodeOnWorker = true;
    // The host calls each frame at its own pace (a browser's animation frames).
    bool pacedByHost = false;
    // Given the window once it is made, for the platform's own hooks.
    std::function<void(platform::SdlBackend&)> onWindow;
};

class GameSession {
  public:
    GameSession(const Options& options, PlatformParts parts);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Set when the run ends before its first frame (a bad option or script, no window, or an
    // --atlas run that is done): the exit code.
    std::optional<int> startFailure() const;
    // One frame; false once the run is over (frames done, a quit, a failed script step).
    bool step();
    // Ends the run: a quit is saved, --dump and --screenshot written. The exit code.
    int finish();

    engine::Engine* engine();
    // The state as --dump writes it.
    std::string dump();

  private:
    struct State;
    std::unique_ptr<State> s_;
};

// Runs the game as the options say until it ends; returns the process exit code.
int run(const Options& options, PlatformParts parts);

}  // namespace app
