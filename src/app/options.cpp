#include "app/options.hpp"

#include <CLI/CLI.hpp>

namespace app {

std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Blockhouse: fill the house blueprint before the clock runs out."};
    cli.add_flag("--headless", o.headless, "no window and no audio device; fixed frame clock");
    cli.add_option("--fps", o.fps, "frames per second of the headless clock")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--frames", o.frames, "stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "seed the shared random generator");
    cli.add_option("--scene", o.scene, "first scene: Menu or Staza1");
    cli.add_option("--data-dir", o.dataDir, "folder of the settings file");
    cli.add_option("--platform", o.platform, "platform the game is told it runs on")
        ->check(CLI::IsMember({"android", "ios", "desktop"}));
    cli.add_option("--script", o.script, "run an input script")->check(CLI::ExistingFile);
    cli.add_option("--dump", o.dump, "write the state as JSON at exit");
    cli.add_option("--screenshot", o.screenshot, "render the last frame to PNG at exit");
    cli.add_option("--atlas", o.atlas, "write the sprite atlas to PNG and exit");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

}  // namespace app
