#include "app/game_app.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "ads/simulated_ad_sdk.hpp"
#include "app/output_file.hpp"
#include "app/script.hpp"
#include "app/state_dump.hpp"
#include "art/atlas_builder.hpp"
#include "art/sound_synth.hpp"
#include "engine/engine.hpp"
#include "platform/curl/http_client.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/sdl/picture_decoder.hpp"
#include "platform/sdl/png_encoder.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/sdl/text_measurer.hpp"
#include "save/game_keeper.hpp"
#include "scenes/scenes.hpp"

namespace app {

namespace {

std::string defaultDataDir() {
    // An empty XDG_DATA_HOME would otherwise put the folder at the filesystem root.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '\0') unsetenv("XDG_DATA_HOME");
    char* p = SDL_GetPrefPath("blockhouse", "blockhouse");
    std::string dir = p ? p : "";
    SDL_free(p);
    if (dir.empty()) {
        const char* home = std::getenv("HOME");
        dir = std::string(home && *home ? home : ".") + "/.local/share/blockhouse";
    }
    return dir;
}

// Writes a picture encoded in memory (nothing: it could not be made); returns why the file
// could not be written, empty when it was.
std::string writePng(const std::string& path,
                     const std::function<std::optional<std::string>()>& encode) {
    SDL_ClearError();
    const auto png = encode();
    if (!png) {
        std::string why = SDL_GetError();
        return why.empty() ? "the image could not be made" : why;
    }
    return writeOutputFile(path, *png);
}

void reportUnwritten(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "blockhouse: cannot write %s: %s\n", path.c_str(), why.c_str());
}

// Reads and parses the script at path into commands; on a script that cannot be used, reports
// it in one line and returns the exit code.
std::optional<int> readScript(const std::string& path, std::vector<ScriptCommand>& commands) {
    // The command line let only a regular file through; a bound still holds if it grew since.
    const auto file = engine::safe_file::readFile({}, path, kMaxScriptBytes);
    using engine::safe_file::ReadStatus;
    if (file.status == ReadStatus::tooLarge) {
        usageError(fmt::format("--script: {} is larger than {} bytes", path, kMaxScriptBytes));
        return kExitUsage;
    }
    if (file.status != ReadStatus::ok) {
        usageError(fmt::format("--script: cannot read {}: {}", path, file.error));
        return kExitUsage;
    }
    auto parsed = parseScript(file.content);
    if (auto* err = std::get_if<ScriptError>(&parsed)) {
        std::fprintf(stderr, "%s:%d: %s\n", path.c_str(), err->line, err->message.c_str());
        return kExitUsage;
    }
    commands = std::get<std::vector<ScriptCommand>>(std::move(parsed));
    return std::nullopt;
}

}  // namespace

int run(const Options& o) {
    engine::SpriteAtlas atlas = art::buildAtlas();
    if (!o.atlas.empty()) {
        auto why = writePng(o.atlas, [&] {
            return platform::encodePng(atlas.pixels.data(), atlas.width, atlas.height);
        });
        if (why.empty()) return 0;
        reportUnwritten(o.atlas, why);
        return kExitFailed;
    }

    std::vector<ScriptCommand> commands;
    if (!o.script.empty()) {
        if (auto code = readScript(o.script, commands)) return *code;
    }

    engine::Settings settings(o.dataDir.empty() ? defaultDataDir() : o.dataDir);
    art::SoundBank sounds = art::buildSounds();

    std::unique_ptr<engine::Backend> backend;
    platform::SdlBackend* window = nullptr;
    platform::HeadlessBackend* headless = nullptr;
    if (o.headless) {
        auto h = std::make_unique<platform::HeadlessBackend>(atlas, o.fps, o.width, o.height);
        headless = h.get();
        backend = std::move(h);
    } else {
        try {
            auto sdl = std::make_unique<platform::SdlBackend>(atlas, "Blockhouse", o.width, o.height);
            window = sdl.get();
            backend = std::move(sdl);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr,
                         "blockhouse: cannot open a window (%s); --headless runs without one\n",
                         e.what());
            return kExitFailed;
        }
    }

    engine::Engine engine(*backend, atlas, settings);
    engine.platform.name = o.platform;
    if (o.seed) engine.random.seed(*o.seed);
    if (o.headless) {
        engine.fixedFrameTime = 1.0 / o.fps;
        engine.renderEveryFrame = false;
    }
    auto ads = std::make_shared<game::SimulatedAdSdk>(engine);
    engine.provide<game::AdSdk>(ads);
    // A headless run stays off the network unless it is pointed at an address.
    if (!o.headless || o.promoUrl) engine.setHttpClient(std::make_shared<platform::CurlHttpClient>());
    engine.setPictureDecoder(std::make_shared<platform::SdlPictureDecoder>());
    engine.setTextMeasurer(std::make_shared<platform::TtfTextMeasurer>());
    game::GameAssets assets{atlas, sounds};
    if (o.promoUrl) assets.promoTextAndroid = assets.promoTextIos = *o.promoUrl;
    game::registerScenes(engine, assets);
    if (engine.sceneIndex(o.scene) < 0) {
        usageError(fmt::format("--scene: unknown scene '{}'", o.scene));
        return kExitUsage;
    }

    ScriptRunner runner(engine, std::move(commands));
    runner.setHandler("ads-loaded",
                      [&](const ScriptCommand& c) { ads->forceLoaded(c.args[0] == "on"); });
    // Headless frames run flat out and never wait for the network; for a while after this, a
    // frame does not start while a request is on its way or what came is being decoded (so that
    // a screenshot shows it).
    using Clock = std::chrono::steady_clock;
    Clock::time_point networkWaitUntil{};
    runner.setHandler("network-wait", [&](const ScriptCommand& c) {
        networkWaitUntil = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(std::stod(c.args[0])));
    });
    auto extend = [&](engine::Engine&, nlohmann::json& d) {
        auto calls = nlohmann::json::array();
        for (const auto& call : ads->calls())
            calls.push_back({{"frame", call.frame},
                             {"call", call.call},
                             {"unit", call.unit},
                             {"result", call.result}});
        d["ads"] = calls;
        // What the game asked the system to open (a headless run opens nothing).
        if (headless) d["openedUrls"] = headless->openedUrls;
    };
    auto saveDump = [&](const std::string& path) {
        return writeOutputFile(path, dumpText(engine, extend));
    };
    auto saveShot = [&](const std::string& path) {
        return writePng(path, [&] { return backend->screenshot(engine.buildDrawList()); });
    };
    runner.onDump = saveDump;
    runner.onShot = saveShot;
    engine.inputHook = [&](engine::InputFrame& f) { runner.feed(f); };

    engine.loadScene(o.scene);
    long frame = 0;
    while (!o.frames || frame < *o.frames) {
        runner.beforeFrame(frame);
        // A failed step ends the run there: what follows would not be what the script meant.
        if (const auto& failed = runner.failure()) {
            std::fprintf(stderr, "blockhouse: %s\n", failed->message.c_str());
            return failed->exitCode;
        }
        if (runner.quitRequested()) break;
        // The game may set the target at any scene load; the headless clock keeps its --fps.
        if (window) window->setTargetFrameRate(engine.platform.targetFrameRate);
        while ((engine.http().pendingCount() > 0 || engine.decodesPending() > 0) &&
               Clock::now() < networkWaitUntil) {
            engine.http().poll();
            engine.pollDecodes();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!engine.frame()) break;
        ++frame;
    }
    // A quit (the window closed, EXIT, a script's quit) keeps the game being played. A run that
    // only ran out of --frames is cut short, not left by a player: it stores nothing more.
    if (engine.platform.quitRequested || runner.quitRequested()) game::saveBeforeExit(engine);
    int code = 0;
    auto atExit = [&](const std::string& path, const ScriptRunner::Writer& save) {
        if (path.empty()) return;
        if (auto why = save(path); !why.empty()) {
            reportUnwritten(path, why);
            code = kExitFailed;
        }
    };
    atExit(o.dump, saveDump);
    atExit(o.screenshot, saveShot);
    return code;
}

}  // namespace app
