#pragma once
// Runs the real game headless for tests: real scenes, real assets, a temporary data folder.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "ads/simulated_ad_sdk.hpp"
#include "art/atlas_builder.hpp"
#include "art/sound_synth.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"
#include "platform/headless/headless_backend.hpp"
#include "platform/sdl/picture_decoder.hpp"
#include "platform/sdl/text_measurer.hpp"
#include "scenes/scenes.hpp"

namespace testing_support {

inline const engine::SpriteAtlas& sharedAtlas() {
    static const engine::SpriteAtlas atlas = art::buildAtlas();
    return atlas;
}

inline const art::SoundBank& sharedSounds() {
    static const art::SoundBank sounds = art::buildSounds();
    return sounds;
}

class TempDir {
  public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("blockhouse-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class GameHarness {
  public:
    explicit GameHarness(unsigned seed = 1, const std::string& platform = "desktop")
        : settings_(std::make_unique<engine::Settings>(dir_.path())),
          backend_(sharedAtlas(), 60),
          assets_{sharedAtlas(), sharedSounds()} {
        makeEngine(seed, platform);
    }

    engine::Engine& engine() { return *engine_; }
    engine::Scene& scene() { return engine_->scene(); }
    engine::Settings& settings() { return *settings_; }
    platform::HeadlessBackend& backend() { return backend_; }
    game::SimulatedAdSdk& ads() { return *ads_; }
    const std::filesystem::path& dataDir() const { return dir_.path(); }

    void load(const std::string& name) { engine_->loadScene(name); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->frame();
    }
    // Frames until game time has advanced by at least seconds.
    void seconds(double s) {
        double until = engine_->time.time + s;
        int guard = 0;
        while (engine_->time.time + 1e-9 < until && guard++ < 1000000) engine_->frame();
    }
    // An object of the scene, or else of the engine's overlay (a full-screen ad).
    engine::GameObject* find(const std::string& name) {
        if (auto* o = scene().find(name)) return o;
        return engine_->overlayIfAny() ? engine_->overlay().find(name) : nullptr;
    }
    template <typename T>
    T* component(const std::string& objectName) {
        auto* o = find(objectName);
        return o ? o->getComponent<T>() : nullptr;
    }
    // Presses and releases a UI element through the real hit test.
    bool tap(const std::string& name) {
        auto* o = find(name);
        if (!o) return false;
        engine::Rect r = engine_->uiScreenRect(*o);
        float x = r.x + r.w / 2, y = r.y + r.h / 2;
        pendingTouches_.push_back({nextTouch_, x, y, true});
        engine_->frame();
        pendingTouches_.push_back({nextTouch_++, x, y, false});
        engine_->frame();
        return true;
    }
    // Presses one UI element, moves over another and lets go there (a drag).
    bool drag(const std::string& from, const std::string& to) {
        auto* a = find(from);
        auto* b = find(to);
        if (!a || !b) return false;
        engine::Rect ra = engine_->uiScreenRect(*a), rb = engine_->uiScreenRect(*b);
        float ax = ra.x + ra.w / 2, ay = ra.y + ra.h / 2, bx = rb.x + rb.w / 2,
              by = rb.y + rb.h / 2;
        pendingTouches_.push_back({nextTouch_, ax, ay, true});
        engine_->frame();
        pendingTouches_.push_back({nextTouch_, bx, by, true});
        engine_->frame();
        pendingTouches_.push_back({nextTouch_++, bx, by, false});
        engine_->frame();
        return true;
    }
    // Presses a UI element and holds it (for looking at a drag under way).
    bool press(const std::string& name) {
        auto* o = find(name);
        if (!o) return false;
        engine::Rect r = engine_->uiScreenRect(*o);
        held_ = {nextTouch_++, r.x + r.w / 2, r.y + r.h / 2, true};
        holding_ = true;
        engine_->frame();
        return true;
    }
    void release() {
        if (!holding_) return;
        held_.down = false;
        pendingTouches_.push_back(held_);
        holding_ = false;
        engine_->frame();
    }
    // A touch at a world point: down this frame, up the next.
    void touchWorld(float wx, float wy) {
        auto* cam = scene().mainCamera()->getComponent<engine::Camera>();
        auto p = cam->worldToScreen({wx, wy});
        pendingTouches_.push_back({nextTouch_, p.x, p.y, true});
        engine_->frame();
        pendingTouches_.push_back({nextTouch_++, p.x, p.y, false});
        engine_->frame();
    }
    // Where the menu's promotion panel reads its text (from the next scene load on), and the
    // client it goes through (by default none: every request fails at once).
    void promoUrl(const std::string& url) { promoUrls(url, url); }
    void promoUrls(const std::string& android, const std::string& ios) {
        assets_.promoTextAndroid = android;
        assets_.promoTextIos = ios;
    }
    void http(std::shared_ptr<engine::HttpClient> client) { engine_->setHttpClient(std::move(client)); }
    // A key pressed (and let go) in the next frame.
    void key(engine::Key k) {
        pendingKeys_.push_back(k);
        engine_->frame();
    }
    // The window size from the next frame on (the headless screen is 1280x720 otherwise).
    void screenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }
    // Restart the process: same data folder, fresh engine.
    void restart(unsigned seed = 1) {
        engine_.reset();
        settings_.reset();  // the old process lets go of the data folder first
        settings_ = std::make_unique<engine::Settings>(dir_.path());
        makeEngine(seed, platform_);
    }

  private:
    void makeEngine(unsigned seed, const std::string& platform) {
        platform_ = platform;
        engine_ = std::make_unique<engine::Engine>(backend_, sharedAtlas(), *settings_);
        engine_->fixedFrameTime = 1.0 / 60.0;
        engine_->renderEveryFrame = false;
        engine_->platform.name = platform;
        engine_->random.seed(seed);
        engine_->inputHook = [this](engine::InputFrame& f) {
            if (screenW_ > 0) {
                f.windowWidth = screenW_;
                f.windowHeight = screenH_;
            }
            for (engine::Key k : pendingKeys_) {
                f.keys[static_cast<int>(k)] = true;
                f.keysPressed[static_cast<int>(k)] = true;
            }
            pendingKeys_.clear();
            for (auto& t : pendingTouches_) f.touches.push_back(t);
            if (holding_) f.touches.push_back(held_);
            pendingTouches_.clear();
        };
        ads_ = std::make_shared<game::SimulatedAdSdk>(*engine_);
        engine_->provide<game::AdSdk>(ads_);
        engine_->setPictureDecoder(std::make_shared<platform::SdlPictureDecoder>());
        engine_->setTextMeasurer(std::make_shared<platform::TtfTextMeasurer>());
        game::registerScenes(*engine_, assets_);
    }

    TempDir dir_;
    std::unique_ptr<engine::Settings> settings_;
    platform::HeadlessBackend backend_;
    game::GameAssets assets_;
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<game::SimulatedAdSdk> ads_;
    std::vector<engine::RawTouch> pendingTouches_;
    std::int64_t nextTouch_ = 1;
    engine::RawTouch held_{};
    bool holding_ = false;
    int screenW_ = 0, screenH_ = 0;
    std::vector<engine::Key> pendingKeys_;
    std::string platform_;
};

}  // namespace testing_support
