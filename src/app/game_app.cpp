#include "app/game_app.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "ads/simulated_ad_sdk.hpp"
#include "app/script.hpp"
#include "app/state_dump.hpp"
#include "art/atlas_builder.hpp"
#include "art/sound_synth.hpp"
#include "engine/engine.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/sdl/sdl_backend.hpp"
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

bool writeAtlasPng(const engine::SpriteAtlas& atlas, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(atlas.pixels.data()), atlas.width, atlas.height, 32,
        atlas.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int run(const Options& o) {
    engine::SpriteAtlas atlas = art::buildAtlas();
    if (!o.atlas.empty()) {
        if (!writeAtlasPng(atlas, o.atlas)) {
            std::fprintf(stderr, "blockhouse: cannot write %s\n", o.atlas.c_str());
            return 1;
        }
        return 0;
    }

    std::vector<ScriptCommand> commands;
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        std::stringstream buf;
        buf << in.rdbuf();
        auto parsed = parseScript(buf.str());
        if (auto* err = std::get_if<ScriptError>(&parsed)) {
            std::fprintf(stderr, "%s:%d: %s\n", o.script.c_str(), err->line, err->message.c_str());
            return 2;
        }
        commands = std::get<std::vector<ScriptCommand>>(std::move(parsed));
    }

    engine::Settings settings(o.dataDir.empty() ? defaultDataDir() : o.dataDir);
    art::SoundBank sounds = art::buildSounds();

    std::unique_ptr<engine::Backend> backend;
    platform::SdlBackend* window = nullptr;
    if (o.headless) {
        backend = std::make_unique<platform::HeadlessBackend>(atlas, o.fps);
    } else {
        auto sdl = std::make_unique<platform::SdlBackend>(atlas, "Blockhouse");
        window = sdl.get();
        backend = std::move(sdl);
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
    game::GameAssets assets{atlas, sounds};
    game::registerScenes(engine, assets);
    if (engine.sceneIndex(o.scene) < 0) {
        std::fprintf(stderr, "blockhouse: unknown scene '%s'\n", o.scene.c_str());
        return 2;
    }

    ScriptRunner runner(engine, std::move(commands));
    runner.setHandler("ads-loaded",
                      [&](const ScriptCommand& c) { ads->forceLoaded(c.args[0] == "on"); });
    auto extend = [&](engine::Engine&, nlohmann::json& d) {
        auto calls = nlohmann::json::array();
        for (const auto& call : ads->calls())
            calls.push_back({{"frame", call.frame},
                             {"call", call.call},
                             {"unit", call.unit},
                             {"result", call.result}});
        d["ads"] = calls;
    };
    auto saveDump = [&](const std::string& path) {
        if (!writeText(path, dumpState(engine, extend).dump(1) + "\n"))
            std::fprintf(stderr, "blockhouse: cannot write %s\n", path.c_str());
    };
    auto saveShot = [&](const std::string& path) {
        if (!backend->screenshot(engine.buildDrawList(), path))
            std::fprintf(stderr, "blockhouse: cannot write %s\n", path.c_str());
    };
    runner.onDump = saveDump;
    runner.onShot = saveShot;
    engine.inputHook = [&](engine::InputFrame& f) { runner.feed(f); };

    engine.loadScene(o.scene);
    long frame = 0;
    while (!o.frames || frame < *o.frames) {
        runner.beforeFrame(frame);
        if (runner.quitRequested()) break;
        // The game may set the target at any scene load; the headless clock keeps its --fps.
        if (window) window->setTargetFrameRate(engine.platform.targetFrameRate);
        if (!engine.frame()) break;
        ++frame;
    }
    if (!o.dump.empty()) saveDump(o.dump);
    if (!o.screenshot.empty()) saveShot(o.screenshot);
    return 0;
}

}  // namespace app
