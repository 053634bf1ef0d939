#pragma once
// An engine on the fake backend with a fixed 1/60 s frame, plus small components that write what
// happens to them into a shared log.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "engine/fake_backend.hpp"
#include "engine/physics.hpp"
#include "engine/scene.hpp"
#include "engine/settings.hpp"
#include "engine/sprite_atlas.hpp"

namespace enginetest {

inline constexpr double kFrame = 1.0 / 60.0;

struct EngineHarness {
    engine::SpriteAtlas atlas;
    engine::Settings settings;
    FakeBackend backend;
    engine::Engine engine{backend, atlas, settings};
    int scenes = 0;

    EngineHarness() {
        engine.fixedFrameTime = kFrame;
        engine.renderEveryFrame = false;
    }

    // Registers the builder as a fresh scene and loads it now (before the first frame) or at the
    // end of the next frame (when a scene is running).
    void load(std::function<void(engine::Scene&)> build) {
        std::string name = "Test" + std::to_string(scenes++);
        engine.registerScene(name, std::move(build));
        engine.loadScene(name);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame();
    }
    engine::Scene& scene() { return engine.scene(); }
    engine::Physics& physics() { return engine.scene().physics(); }
};

using Log = std::vector<std::string>;

// Logs "label.hook" for the lifecycle hooks.
class Probe : public engine::Behaviour<Probe> {
  public:
    static constexpr std::string_view kTypeName = "Probe";
    Probe() = default;
    Probe(Log* l, std::string name) : log(l), label(std::move(name)) {}
    ~Probe() override {
        if (freed) *freed = true;
    }

    Log* log = nullptr;
    std::string label;
    int value = 0;
    bool* freed = nullptr;
    std::function<void(Probe&)> onUpdate;

    void awake() override { add("awake"); }
    void start() override { add("start"); }
    void update() override {
        add("update");
        if (onUpdate) onUpdate(*this);
    }
    void onDisable() override { add("disable"); }
    void add(std::string_view what) {
        if (log) log->push_back(label + "." + std::string(what));
    }
};

// Counts physics steps and contact calls, keeping the names of the other objects.
class ContactProbe : public engine::Behaviour<ContactProbe> {
  public:
    static constexpr std::string_view kTypeName = "ContactProbe";
    int fixedSteps = 0;
    float fixedDelta = 0;
    std::vector<std::string> stays;
    std::vector<std::string> exits;
    std::vector<std::string> enters;
    std::vector<std::string> collisionExits;

    void fixedUpdate() override {
        ++fixedSteps;
        fixedDelta = engine().time.deltaTime;
    }
    void onTriggerStay(engine::GameObject& other) override { stays.push_back(other.name); }
    void onTriggerExit(engine::GameObject& other) override { exits.push_back(other.name); }
    void onCollisionEnter(engine::GameObject& other) override { enters.push_back(other.name); }
    void onCollisionExit(engine::GameObject& other) override {
        collisionExits.push_back(other.name);
    }
    void clear() {
        stays.clear();
        exits.clear();
        enters.clear();
        collisionExits.clear();
    }
};

}  // namespace enginetest
