#pragma once
// The engine: services, scenes by name and index, and the frame loop.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio.hpp"
#include "engine/backend.hpp"
#include "engine/draw_list.hpp"
#include "engine/http.hpp"
#include "engine/input.hpp"
#include "engine/picture.hpp"
#include "engine/picture_worker.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"
#include "engine/settings.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/text_fit.hpp"
#include "engine/text_keyboard.hpp"

namespace engine {

class Button;
class Joystick;

using SceneBuilder = std::function<void(Scene&)>;

class Engine {
  public:
    Engine(Backend& backend, const SpriteAtlas& atlas, Settings& settings);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // Scenes.
    // Index = order of registration; the scene's physics world is set up as physics says.
    void registerScene(std::string name, SceneBuilder builder, PhysicsSettings physics = {});
    // Requested loads happen at the end of the frame; before the first frame, at once.
    void loadScene(const std::string& name);
    void loadScene(int index);
    Scene& scene() { return *scene_; }
    bool hasScene() const { return scene_ != nullptr; }
    // A scene that outlives scene loads, drawn over the current one and hit first: for what the
    // platform shows over the game (a full-screen ad, the text field of the keyboard). Its
    // objects get frame steps and routines, no physics.
    Scene& overlay();
    const Scene* overlayIfAny() const { return overlay_.get(); }
    // Counts scene loads, so that holders of objects can tell a newer scene from the old one.
    std::uint64_t sceneGeneration() const { return sceneGeneration_; }
    int sceneIndex(const std::string& name) const;

    // One frame: input, time, physics steps, starts, updates, animators, routines, end of frame,
    // render. Returns false once quit was requested.
    bool frame();
    // True while frame() runs (false between frames and during the first scene load).
    bool inFrame() const { return inFrame_; }
    // Called after the backend filled the raw input, before it is used (automation).
    std::function<void(InputFrame&)> inputHook;

    // Services.
    Time time;
    Random random;
    Settings& settings;
    Platform platform;
    Input input;
    Audio audio;
    TextKeyboard keyboard;
    Backend& backend() { return backend_; }
    const SpriteAtlas& atlas() const { return atlas_; }
    SpriteId sprite(std::string_view name) const { return atlas_.find(name); }
    // Fixed headless frame time; 0 uses the backend's clock.
    double fixedFrameTime = 0;
    // Headless runs skip building the frame's draw list unless a screenshot asks for it.
    bool renderEveryFrame = true;

    // Window size this frame.
    int screenWidth() const { return input.raw().windowWidth; }
    int screenHeight() const { return input.raw().windowHeight; }

    // The frame as pixels-to-be.
    DrawList buildDrawList(WorldWalk walk = WorldWalk::InView) const;

    // UI hit test: raycast targets under a screen point, topmost first.
    std::vector<GameObject*> uiHitAll(Vec2 screen) const;
    GameObject* uiHit(Vec2 screen) const;
    // The screen rect of a UI object (for scripts and tests).
    Rect uiScreenRect(const GameObject& obj) const;
    bool openUrl(const std::string& url);

    // The network. Requests started with fetch() belong to the current scene: the engine polls
    // the client once a frame, before the scene's updates, and cancels what the scene still holds
    // when it is left. Without a client every fetch fails at once (no network).
    void setHttpClient(std::shared_ptr<HttpClient> client);
    RequestId fetch(const std::string& url, std::size_t maxBodyBytes);
    // Null for a request that is not (or no longer) held.
    const HttpResult* fetched(RequestId id) const;
    // Lets go of a request, finished or not.
    void forget(RequestId id);
    std::size_t requestsHeld() const { return requests_.size(); }
    HttpClient& http() { return *http_; }

    // Pictures made at run time from downloaded files. decodePicture hands the bytes to the
    // platform's decoder, on the engine's worker thread unless told otherwise, and returns an id
    // whose result exists at once (pending). Finished decodes are picked up on the main loop once
    // a frame, right after the network's poll: the picture then belongs to the current scene (gone
    // when the scene is left). Decodes belong to the scene that asked, like fetches: leaving it
    // drops what it still holds, a decode under way included (its picture is thrown away when it
    // ends). One that runs past the time budget fails, and what it makes later is thrown away.
    // Without a decoder every decode fails at once.
    void setPictureDecoder(std::shared_ptr<const PictureDecoder> decoder,
                           DecodeOptions options = {});
    DecodeId decodePicture(std::string bytes);
    // Null for a decode that is not (or no longer) held.
    const PictureDecode* decoded(DecodeId id) const;
    // Lets go of a decode, finished or not; a picture it made stays with the scene.
    void forgetDecode(DecodeId id);
    std::size_t decodesHeld() const { return decodes_.size(); }
    // Held decodes whose result has not come yet.
    std::size_t decodesPending() const;
    // Jobs on the worker thread, queued or under way, whether anyone still waits for them.
    std::size_t decodesOnWorker() const;
    // Picks up finished decodes and fails those past the budget. The frame does this; a run that
    // waits between frames for a picture may call it too.
    void pollDecodes();
    const Pictures& pictures() const { return pictures_; }

    // How the platform paints text, for fitting texts into their boxes; without one (or with
    // null) a generous estimate from the number of glyphs stands in.
    void setTextMeasurer(std::shared_ptr<TextMeasurer> measurer);

    // Platform services the game reaches through the engine (the ad SDK).
    template <typename T>
    void provide(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::move(service);
    }
    template <typename T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

  private:
    void doLoad();
    void processUi();
    void processKeyboard();
    void runAnimators();

    Backend& backend_;
    const SpriteAtlas& atlas_;
    struct Registered {
        std::string name;
        SceneBuilder build;
        PhysicsSettings physics;
    };
    std::vector<Registered> scenes_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> overlay_;
    float largestSprite_ = 0;             // world size of the atlas's largest region at scale 1
    std::vector<GameObject*> animating_;  // kept for its capacity
    ObjectRef keyboardField_;             // gone once the keyboard closes
    int pendingLoad_ = -1;
    std::uint64_t sceneGeneration_ = 0;
    double accumulator_ = 0;
    struct Press {
        std::int64_t finger;
        ObjectRef button;  // may be removed while held
    };
    std::vector<Press> presses_;
    bool keyboardWasActive_ = false;
    bool inFrame_ = false;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::shared_ptr<HttpClient> http_;
    std::vector<RequestId> requests_;  // held by the current scene
    std::shared_ptr<const PictureDecoder> decoder_;
    DecodeOptions decodeOptions_;
    struct HeldDecode {
        DecodeId id = 0;
        double askedAt = 0;  // on the options' clock
        PictureDecode result;
    };
    std::vector<HeldDecode> decodes_;  // held by the current scene
    DecodeId nextDecode_ = 1;
    Pictures pictures_;
    std::unique_ptr<PictureWorker> worker_;  // made with the first decode it runs
    mutable TextFitter textFitter_;          // fits while the draw list is built
    mutable std::size_t worldCmds_ = 0;      // world commands of the last draw list
};

// One request held by a component: let go of when the holder goes, when it starts another, or
// (by the engine) when the scene is left. Copies start empty.
class Fetch {
  public:
    Fetch() = default;
    Fetch(const Fetch&) {}
    Fetch& operator=(const Fetch&) = delete;
    ~Fetch() { reset(); }
    void start(Engine& engine, const std::string& url, std::size_t maxBodyBytes) {
        reset();
        engine_ = &engine;
        generation_ = engine.sceneGeneration();
        id_ = engine.fetch(url, maxBodyBytes);
    }
    // Null when nothing is held (never started, let go of, or its scene was left).
    const HttpResult* result() const { return held() ? engine_->fetched(id_) : nullptr; }
    void reset() {
        if (held()) engine_->forget(id_);
        engine_ = nullptr;
        id_ = 0;
    }

  private:
    bool held() const { return engine_ && engine_->sceneGeneration() == generation_; }
    Engine* engine_ = nullptr;
    RequestId id_ = 0;
    std::uint64_t generation_ = 0;
};

// One picture decode held by a component: let go of when the holder goes, when it starts
// another, or (by the engine) when the scene is left. Copies start empty.
class Decoding {
  public:
    Decoding() = default;
    Decoding(const Decoding&) {}
    Decoding& operator=(const Decoding&) = delete;
    ~Decoding() { reset(); }
    void start(Engine& engine, std::string bytes) {
        reset();
        engine_ = &engine;
        generation_ = engine.sceneGeneration();
        id_ = engine.decodePicture(std::move(bytes));
    }
    // Null when nothing is held (never started, let go of, or its scene was left).
    const PictureDecode* result() const { return held() ? engine_->decoded(id_) : nullptr; }
    void reset() {
        if (held()) engine_->forgetDecode(id_);
        engine_ = nullptr;
        id_ = 0;
    }

  private:
    bool held() const { return engine_ && engine_->sceneGeneration() == generation_; }
    Engine* engine_ = nullptr;
    DecodeId id_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
