#include "app/game_app.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include "ads/simulated_ad_sdk.hpp"
#include "app/output_file.hpp"
#include "app/script.hpp"
#include "app/state_dump.hpp"
#include "art/app_icon.hpp"
#include "art/atlas_builder.hpp"
#include "art/sound_synth.hpp"
#include "engine/engine.hpp"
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

// Where the atlas drawn at an earlier start is kept: the XDG cache folder. The browser keeps
// none (its files would all be stored in the page's storage).
std::filesystem::path cacheDir() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x == '/')
        return std::filesystem::path(x) / "blockhouse";
    const char* home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    return std::filesystem::path(home) / ".cache" / "blockhouse";
#endif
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

struct GameSession::State {
    Options o;
    PlatformParts parts;
    std::optional<int> failed;
    engine::SpriteAtlas atlas;
    std::vector<ScriptCommand> commands;
    std::unique_ptr<engine::Settings> settings;
    art::SoundBank sounds;
    std::unique_ptr<engine::Backend> backend;
    platform::SdlBackend* window = nullptr;
    platform::HeadlessBackend* headless = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<game::SimulatedAdSdk> ads;
    std::unique_ptr<game::GameAssets> assets;
    std::unique_ptr<ScriptRunner> runner;
    using Clock = std::chrono::steady_clock;
    Clock::time_point networkWaitUntil{};
    long frame = 0;
    std::optional<int> stepFailure;
    bool ended = false;

    void extendDump(engine::Engine&, nlohmann::json& d) const {
        auto calls = nlohmann::json::array();
        for (const auto& call : ads->calls())
            calls.push_back({{"frame", call.frame},
                             {"call", call.call},
                             {"unit", call.unit},
                             {"result", call.result}});
        d["ads"] = calls;
        // What the game asked the system to open (a headless run opens nothing).
        if (headless) d["openedUrls"] = headless->openedUrls;
    }
    std::string dump() {
        return dumpText(*engine,
                        [this](engine::Engine& e, nlohmann::json& d) { extendDump(e, d); });
    }
    std::string saveDump(const std::string& path) { return writeOutputFile(path, dump()); }
    std::string saveShot(const std::string& path) {
        return writePng(path, [this] { return backend->screenshot(engine->buildDrawList()); });
    }
};

GameSession::GameSession(const Options& options, PlatformParts parts)
    : s_(std::make_unique<State>()) {
    State& s = *s_;
    s.o = options;
    s.parts = std::move(parts);
    const Options& o = s.o;
    s.atlas = art::cachedAtlas(cacheDir());
    if (!o.atlas.empty()) {
        auto why = writePng(o.atlas, [&] {
            return platform::encodePng(s.atlas.pixels.data(), s.atlas.width, s.atlas.height);
        });
        if (!why.empty()) reportUnwritten(o.atlas, why);
        s.failed = why.empty() ? 0 : kExitFailed;
        return;
    }

    if (!o.icon.empty()) {
        const std::vector<std::uint32_t> icon = art::paintAppIcon(s.atlas, o.iconSize);
        auto why = writePng(
            o.icon, [&] { return platform::encodePng(icon.data(), o.iconSize, o.iconSize); });
        if (!why.empty()) reportUnwritten(o.icon, why);
        s.failed = why.empty() ? 0 : kExitFailed;
        return;
    }

    if (!o.script.empty()) {
        if (auto code = readScript(o.script, s.commands)) {
            s.failed = *code;
            return;
        }
    }

    const std::string dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    s.settings = o.storageReadOnlyReason.empty()
                     ? std::make_unique<engine::Settings>(dataDir)
                     : engine::Settings::readOnlyIn(dataDir, o.storageReadOnlyReason);
    s.sounds = art::buildSounds();

    if (o.headless) {
        auto h = std::make_unique<platform::HeadlessBackend>(s.atlas, o.fps, o.width, o.height);
        s.headless = h.get();
        s.backend = std::move(h);
    } else {
        try {
            auto sdl =
                std::make_unique<platform::SdlBackend>(s.atlas, "Blockhouse", o.width, o.height);
            s.window = sdl.get();
            s.window->setPacedByHost(s.parts.pacedByHost);
            if (s.parts.onWindow) s.parts.onWindow(*s.window);
            s.backend = std::move(sdl);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr,
                         "blockhouse: cannot open a window (%s); --headless runs without one\n",
                         e.what());
            s.failed = kExitFailed;
            return;
        }
    }

    s.engine = std::make_unique<engine::Engine>(*s.backend, s.atlas, *s.settings);
    engine::Engine& engine = *s.engine;
    engine.platform.name = o.platform;
    if (o.seed) engine.random.seed(*o.seed);
    if (o.headless) {
        engine.fixedFrameTime = 1.0 / o.fps;
        engine.renderEveryFrame = false;
    }
    s.ads = std::make_shared<game::SimulatedAdSdk>(engine);
    engine.provide<game::AdSdk>(s.ads);
    // A headless run stays off the network unless it is pointed at an address.
    if ((!o.headless || o.promoUrl) && s.parts.httpClient)
        engine.setHttpClient(s.parts.httpClient());
    engine::DecodeOptions decoding;
    decoding.onWorker = s.parts.decodeOnWorker;
    engine.setPictureDecoder(std::make_shared<platform::SdlPictureDecoder>(), decoding);
    engine.setTextMeasurer(std::make_shared<platform::TtfTextMeasurer>());
    s.assets = std::make_unique<game::GameAssets>(game::GameAssets{s.atlas, s.sounds});
    if (o.promoUrl) s.assets->promoTextAndroid = s.assets->promoTextIos = *o.promoUrl;
    game::registerScenes(engine, *s.assets);
    if (engine.sceneIndex(o.scene) < 0) {
        usageError(fmt::format("--scene: unknown scene '{}'", o.scene));
        s.failed = kExitUsage;
        return;
    }

    s.runner = std::make_unique<ScriptRunner>(engine, std::move(s.commands));
    ScriptRunner& runner = *s.runner;
    State* st = &s;
    runner.setHandler("ads-loaded",
                      [st](const ScriptCommand& c) { st->ads->forceLoaded(c.args[0] == "on"); });
    // Headless frames run flat out and never wait for the network; for a while after this, a
    // frame does not start while a request is on its way or what came is being decoded (so that
    // a screenshot shows it).
    runner.setHandler("network-wait", [st](const ScriptCommand& c) {
        using Clock = State::Clock;
        st->networkWaitUntil =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(std::stod(c.args[0])));
    });
    runner.onDump = [st](const std::string& path) { return st->saveDump(path); };
    runner.onShot = [st](const std::string& path) { return st->saveShot(path); };
    engine.inputHook = [st](engine::InputFrame& f) { st->runner->feed(f); };
    engine.loadScene(o.scene);
}

GameSession::~GameSession() = default;

std::optional<int> GameSession::startFailure() const {
    return s_->failed;
}

engine::Engine* GameSession::engine() {
    return s_->engine.get();
}

std::string GameSession::dump() {
    return s_->engine ? s_->dump() : std::string("{}");
}

bool GameSession::step() {
    State& s = *s_;
    if (s.failed || s.ended) return false;
    if (s.o.frames && s.frame >= *s.o.frames) return false;
    engine::Engine& engine = *s.engine;
    ScriptRunner& runner = *s.runner;
    runner.beforeFrame(s.frame);
    // A failed step ends the run there: what follows would not be what the script meant.
    if (const auto& failed = runner.failure()) {
        std::fprintf(stderr, "blockhouse: %s\n", failed->message.c_str());
        s.stepFailure = failed->exitCode;
        return false;
    }
    if (runner.quitRequested()) return false;
    // The game may set the target at any scene load; the headless clock keeps its --fps.
    if (s.window) s.window->setTargetFrameRate(engine.platform.targetFrameRate);
    while ((engine.http().pendingCount() > 0 || engine.decodesPending() > 0) &&
           State::Clock::now() < s.networkWaitUntil) {
        engine.http().poll();
        engine.pollDecodes();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!engine.frame()) return false;
    ++s.frame;
    return true;
}

int GameSession::finish() {
    State& s = *s_;
    if (s.failed) return *s.failed;
    if (s.ended) return 0;
    s.ended = true;
    if (s.stepFailure) return *s.stepFailure;
    engine::Engine& engine = *s.engine;
    // A quit (the window closed, EXIT, a script's quit) keeps the game being played. A run that
    // only ran out of --frames is cut short, not left by a player: it stores nothing more.
    if (engine.platform.quitRequested || s.runner->quitRequested()) game::saveBeforeExit(engine);
    int code = 0;
    auto atExit = [&](const std::string& path, bool shot) {
        if (path.empty()) return;
        if (auto why = shot ? s.saveShot(path) : s.saveDump(path); !why.empty()) {
            reportUnwritten(path, why);
            code = kExitFailed;
        }
    };
    atExit(s.o.dump, false);
    atExit(s.o.screenshot, true);
    return code;
}

int run(const Options& options, PlatformParts parts) {
    GameSession session(options, std::move(parts));
    while (session.step()) {
    }
    return session.finish();
}

}  // namespace app
