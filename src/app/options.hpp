#pragma once
// The command line of the game binary, which both plays and tests.
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    int fps = 60;
    std::optional<long> frames;
    std::optional<unsigned> seed;
    std::string scene = "Menu";
    std::string dataDir;
    std::string platform = "desktop";
    std::string script;
    std::string dump;
    std::string screenshot;
    std::string atlas;
    // Write the game's icon, iconSize pixels square, to this PNG and exit.
    std::string icon;
    int iconSize = 512;
    // Window (or headless screen) size; 0: 1280x720.
    int width = 0;
    int height = 0;
    // Where the menu's promotion panel reads its text, instead of the configured address; an
    // empty one turns the panel off. Headless runs use the network only when this is given.
    std::optional<std::string> promoUrl;
    // Set by a platform that knows it cannot keep files (a browser in private mode): the
    // settings and the stored game are read and never written, for this reason.
    std::string storageReadOnlyReason;
};

// Exit codes of the binary besides 0.
constexpr int kExitFailed = 1;  // an output could not be written, or there is no display
constexpr int kExitUsage = 2;   // a bad command line or a malformed script
constexpr int kExitStep = 3;    // a script step could not be carried out

// Parses argv; on --help prints it and returns 0, on a bad command line reports it and returns
// kExitUsage.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

// Reports a bad command line: one line on stderr, with the hint to --help.
void usageError(const std::string& message);

}  // namespace app
