/*
 * Fills an Options from argv through CLI11. Integers, the size and the promotion address go
 * through callbacks that check the text and throw ValidationError, so a refused value is not
 * stored; plain strings are bound straight to their fields. parseOptions turns what the parser
 * throws into one line on stderr and an exit code, while nullopt tells the caller to go on. Fields
 * whose option is not given keep the defaults set in Options.
 */
#include "app/options.hpp"

#include <fmt/format.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "ads/load_picture.hpp"
#include "engine/safe_file.hpp"

namespace app {

namespace {

// CLI11 reads integers in base 0 ("010" is eight, "0x10" sixteen) and lets an overlong one
// saturate, so integer options are read here: decimal digits only, within the option's range.
template <typename T>
CLI::Option* addInteger(CLI::App& cli, const std::string& name, const std::string& help,
                        long long min, long long max, std::function<void(T)> store) {
    // Registered as a string option so that CLI11 hands over the raw text; type_name keeps N as
    // the value's name in the help.
    return cli
        .add_option_function<std::string>(
            name,
            [=](const std::string& text) {
                long long v = 0;
                const char* end = text.data() + text.size();
                auto res = std::from_chars(text.data(), end, v);
                // The whole text must be used up: "60fps" stops at the f and is refused, and an
                // empty text gives an error code. "010" reads as ten.
                if (res.ec != std::errc() || res.ptr != end || v < min || v > max)
                    throw CLI::ValidationError(
                        name,
                        fmt::format("'{}' is not a whole number from {} to {}", text, min, max));
                // The range was checked as long long, so the cast keeps the value as long as min
                // and max both fit T.
                store(static_cast<T>(v));
            },
            help)
        ->type_name("N");
}

// A script is read whole before the run: a device would never end and a pipe or folder is no
// file to read, so only a regular file gets through (a FIFO is never opened, so never waited on).
CLI::Validator regularFile() {
    // CLI11 takes an empty string from a validator as a pass and any other as the reason for
    // refusing.
    return CLI::Validator(
        [](std::string& path) -> std::string {
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0)
                return fmt::format("cannot read {}: {}", path, engine::safe_file::errnoText(errno));
            if (!S_ISREG(st.st_mode)) return fmt::format("{} is not a regular file", path);
            return {};
        },
        "FILE");
}

// At most a little over a year of frames at 60 a second.
constexpr long long kMaxFrames = std::numeric_limits<std::int32_t>::max();

}  // namespace

// The callbacks hold references to o and run inside cli.parse below. Options stored before a
// refused one stay in o, so a caller should not use it once a code is returned.
std::optional<int> parseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Blockhouse: fill the house blueprint before the clock runs out."};
    cli.add_flag("--headless", o.headless, "no window and no audio device; fixed frame clock");
    addInteger<int>(cli, "--fps", "frames per second of the headless clock (1 to 1000)", 1, 1000,
                    [&o](int v) { o.fps = v; });
    // Zero is allowed: GameSession::step then returns false before the first frame, and finish
    // still writes the outputs.
    addInteger<long>(cli, "--frames", "stop after N frames", 0, kMaxFrames,
                     [&o](long v) { o.frames = v; });
    addInteger<unsigned>(cli, "--seed", "seed the shared random generator", 0,
                         std::numeric_limits<std::uint32_t>::max(),
                         [&o](unsigned v) { o.seed = v; });
    cli.add_option("--scene", o.scene, "first scene: Menu, Staza1 or Demo");
    cli.add_option("--data-dir", o.dataDir, "folder of the settings file");
    cli.add_option("--platform", o.platform, "platform the game is told it runs on")
        ->check(CLI::IsMember({"android", "ios", "desktop"}));
    cli.add_option("--script", o.script, "run an input script")->check(regularFile());
    cli.add_option("--dump", o.dump, "write the state as JSON at exit");
    cli.add_option("--screenshot", o.screenshot, "render the last frame to PNG at exit");
    cli.add_option("--atlas", o.atlas, "write the sprite atlas to PNG and exit");
    cli.add_option("--icon", o.icon, "write the game's icon to PNG and exit");
    addInteger<int>(cli, "--icon-size", "the icon's side in pixels (16 to 1024, default 512)", 16,
                    1024, [&o](int v) { o.iconSize = v; });
    cli.add_option_function<std::string>(
           "--size",
           [&o](const std::string& text) {
               // WxH, each a decimal from 160 to 7680.
               auto x = text.find('x');
               auto number = [](std::string_view t, int& out) {
                   auto res = std::from_chars(t.data(), t.data() + t.size(), out);
                   return !t.empty() && res.ec == std::errc() && res.ptr == t.data() + t.size() &&
                          out >= 160 && out <= 7680;
               };
               int w = 0, h = 0;
               // Split at the first x: "960x720" gives 960 and 720, while "960x720x2" is refused
               // because "720x2" is not read to its end. The npos test comes first, since npos + 1
               // would wrap to 0.
               if (x == std::string::npos || !number(std::string_view(text).substr(0, x), w) ||
                   !number(std::string_view(text).substr(x + 1), h))
                   throw CLI::ValidationError(
                       "--size", fmt::format("'{}' is not WIDTHxHEIGHT, each 160 to 7680", text));
               o.width = w;
               o.height = h;
           },
           "window (or headless screen) size in pixels, e.g. 960x720")
        ->type_name("WxH");
    cli.add_option_function<std::string>(
           "--promo-url",
           [&o](const std::string& url) {
               // An empty address skips the check but is still stored, so promoUrl holds an empty
               // string rather than nullopt and counts as given.
               if (!url.empty() && !game::promotionPictureAddress(url))
                   throw CLI::ValidationError(
                       "--promo-url", fmt::format("'{}' is not an http or https address", url));
               o.promoUrl = url;
           },
           "read the menu's promotion from this address (empty: no promotion)")
        ->type_name("URL");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help as an exception too, with exit code 0; cli.exit prints the help and
        // returns that code.
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help
        usageError(e.what());
        return kExitUsage;
    }
    return std::nullopt;
}

void usageError(const std::string& message) {
    std::string line = message;
    // A parser message or a quoted argument may contain line breaks; as spaces they keep the
    // report to one line.
    for (char& c : line)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "blockhouse: %s (run with --help)\n", line.c_str());
}

}  // namespace app
