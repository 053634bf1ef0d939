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
};

// Parses argv; on --help or a bad option prints to stdout/stderr and returns the exit code.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace app
