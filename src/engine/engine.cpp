/*
 * Runs the game one frame at a time and owns what a scene borrows while it lives: network
 * requests, picture decodes and the pictures they make. Within frame(), input and finished
 * downloads and decodes come first, then fixed physics steps, updates, animators and routines, and
 * last a requested scene load, drawing and sound. Requests and decodes are plain ids in lists that
 * doLoad() empties, while sceneGeneration_ marks which scene a picture or a holder belongs to. The
 * overlay scene is stepped beside the current one and survives loads.
 */
#include "engine/engine.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/animator.hpp"
#include "engine/keyboard_field.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"

namespace engine {

namespace {
// Float rounding can leave the collected time a hair under a full step; within this margin the
// step still runs, and the accumulator may dip just below zero until later frames make it up.
constexpr double kStepSlack = 1e-7;

}  // namespace

Engine::Engine(Backend& backend, const SpriteAtlas& atlas, Settings& s)
    : settings(s), backend_(backend), atlas_(atlas), http_(std::make_shared<NullHttpClient>()) {
    // Fills in the default clock, so decodeOptions_.clock can be called even if no decoder is ever
    // set.
    setPictureDecoder(nullptr);
    // buildDrawList skips objects farther from the view than this reach, so it takes the longer
    // side of each region: 64 by 128 pixels at 32 pixels per unit counts as 4 units.
    for (const SpriteRegion& r : atlas_.sprites) {
        float ppu = pixelsPerUnitOf(r);
        largestSprite_ = std::max(largestSprite_, static_cast<float>(std::max(r.w, r.h)) / ppu);
    }
}

Engine::~Engine() {
    // Scenes go first, while requests_, decodes_ and http_ still exist: a Fetch or Decoding
    // destroyed with its component calls back into the engine.
    scene_.reset();
    overlay_.reset();
    for (RequestId id : requests_) http_->cancel(id);
    // Waits for a decode under way: the worker's thread never outlives the engine.
    worker_.reset();
}

void Engine::setHttpClient(std::shared_ptr<HttpClient> client) {
    // The ids were given out by the old client, so they are cancelled there before it is replaced;
    // fetched() then returns null for them.
    for (RequestId id : requests_) http_->cancel(id);
    requests_.clear();
    http_ = client ? std::move(client) : std::make_shared<NullHttpClient>();
}

RequestId Engine::fetch(const std::string& url, std::size_t maxBodyBytes) {
    RequestId id = http_->get(url, maxBodyBytes);
    requests_.push_back(id);
    return id;
}

const HttpResult* Engine::fetched(RequestId id) const {
    // An id from a scene already left is not in the list, so the client is not asked about it.
    if (std::find(requests_.begin(), requests_.end(), id) == requests_.end()) return nullptr;
    return http_->result(id);
}

void Engine::forget(RequestId id) {
    auto it = std::find(requests_.begin(), requests_.end(), id);
    if (it == requests_.end()) return;
    requests_.erase(it);
    http_->cancel(id);
}

void Engine::setPictureDecoder(std::shared_ptr<const PictureDecoder> decoder,
                               DecodeOptions options) {
    decoder_ = std::move(decoder);
    decodeOptions_ = std::move(options);
    if (!decodeOptions_.clock)
        decodeOptions_.clock = [] {
            return std::chrono::duration<double>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
}

void Engine::setTextMeasurer(std::shared_ptr<TextMeasurer> measurer) {
    textFitter_.setMeasurer(std::move(measurer));
}

// Returns an id in every case: without a decoder, or when decoding on the calling thread, the
// result is already final on return; otherwise it stays pending until pollDecodes() picks it up.
DecodeId Engine::decodePicture(std::string bytes) {
    HeldDecode d;
    d.id = nextDecode_++;
    if (!decoder_) {
        d.result.state = DecodeState::Failed;
        d.result.error = "no picture decoder";
    } else if (!decodeOptions_.onWorker) {
        auto picture = decodeCaught(*decoder_, bytes, d.result.error);
        if (picture) {
            d.result.state = DecodeState::Done;
            d.result.picture = pictures_.add(std::move(*picture), sceneGeneration_);
        } else {
            d.result.state = DecodeState::Failed;
        }
    } else {
        // The budget runs from the request, so time spent queued behind other jobs counts too.
        d.askedAt = decodeOptions_.clock();
        if (!worker_) worker_ = std::make_unique<PictureWorker>();
        worker_->submit(d.id, decoder_, std::move(bytes));
    }
    decodes_.push_back(std::move(d));
    return decodes_.back().id;
}

// The pointer leads into decodes_, which a later decodePicture, forgetDecode or scene load can
// shift or empty; ask again by id instead of keeping it.
const PictureDecode* Engine::decoded(DecodeId id) const {
    for (const HeldDecode& d : decodes_)
        if (d.id == id) return &d.result;
    return nullptr;
}

void Engine::forgetDecode(DecodeId id) {
    auto it = std::find_if(decodes_.begin(), decodes_.end(),
                           [id](const HeldDecode& d) { return d.id == id; });
    if (it == decodes_.end()) return;
    if (!it->result.done() && worker_) worker_->drop(id);
    decodes_.erase(it);
}

std::size_t Engine::decodesPending() const {
    return static_cast<std::size_t>(std::count_if(
        decodes_.begin(), decodes_.end(), [](const HeldDecode& d) { return !d.result.done(); }));
}

std::size_t Engine::decodesOnWorker() const {
    return worker_ ? worker_->jobs() : 0;
}

void Engine::pollDecodes() {
    // Without a worker nothing can be pending, since decodes on the calling thread finish inside
    // decodePicture.
    if (!worker_) return;
    for (PictureWorker::Finished& f : worker_->collect()) {
        auto it = std::find_if(decodes_.begin(), decodes_.end(),
                               [&f](const HeldDecode& d) { return d.id == f.job; });
        // Let go of, its scene left, or out of time: what it made goes.
        if (it == decodes_.end() || it->result.done()) continue;
        if (f.picture) {
            it->result.state = DecodeState::Done;
            it->result.picture = pictures_.add(std::move(*f.picture), sceneGeneration_);
        } else {
            it->result.state = DecodeState::Failed;
            it->result.error = std::move(f.error);
        }
    }
    if (decodesPending() == 0) return;
    const double now = decodeOptions_.clock();
    for (HeldDecode& d : decodes_) {
        // Finished jobs were collected above, so one that is ready by this poll is kept even if
        // late. With a budget of 5 s and a request at 10 s, a decode still pending at 15 s goes on
        // and one at 15.1 s fails.
        if (d.result.done() || now - d.askedAt <= decodeOptions_.budgetSeconds) continue;
        d.result.state = DecodeState::Failed;
        d.result.error = fmt::format("the picture took longer than {} s to decode",
                                     decodeOptions_.budgetSeconds);
        worker_->drop(d.id);
    }
}

void Engine::registerScene(std::string name, SceneBuilder builder, PhysicsSettings physics) {
    scenes_.push_back({std::move(name), std::move(builder), physics});
}

int Engine::sceneIndex(const std::string& name) const {
    // If two scenes share a name, the one registered first is found.
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Engine::loadScene(const std::string& name) {
    BH_CHECK(sceneIndex(name) >= 0, "no scene of that name is registered");
    loadScene(sceneIndex(name));
}

void Engine::loadScene(int index) {
    BH_CHECK(index >= 0 && index < static_cast<int>(scenes_.size()), "no scene at that index");
    if (index < 0 || index >= static_cast<int>(scenes_.size())) return;
    // A later request in the same frame replaces an earlier one. doLoad() sets scene_ before it
    // builds, so a load asked for by a scene's own builder waits for the end of a frame.
    pendingLoad_ = index;
    if (!scene_) doLoad();
}

void Engine::doLoad() {
    int index = pendingLoad_;
    // Cleared before the new scene is built, so that a load requested while it builds or starts is
    // kept.
    pendingLoad_ = -1;
    presses_.clear();
    // Destroyed while sceneGeneration_ is still the old number, so holders inside it still match
    // and let go of their own ids; the loops below take what is left.
    scene_.reset();
    // What the old scene fetched and made goes with it.
    for (RequestId id : requests_) http_->cancel(id);
    requests_.clear();
    for (const HeldDecode& d : decodes_)
        if (!d.result.done() && worker_) worker_->drop(d.id);
    decodes_.clear();
    // Raised before keepOnly, so pictures stamped with an earlier generation go.
    ++sceneGeneration_;
    pictures_.keepOnly(sceneGeneration_);
    keyboard.hide();
    const Registered& r = scenes_[static_cast<std::size_t>(index)];
    scene_ = std::make_unique<Scene>(*this, r.name, index, r.physics);
    scene_->setBuilding(true);
    r.build(*scene_);
    scene_->runAwakeForAll();
    scene_->runStarts();
}

bool Engine::frame() {
    inFrame_ = true;
    // 1. Input.
    InputFrame raw;
    backend_.pollInput(raw);
    if (inputHook) inputHook(raw);
    input.update(raw);
    if (raw.quit) platform.quit();
    processKeyboard();
    if (scene_) processUi();
    // Polled before the updates, so scripts see this frame's results in the same frame.
    http_->poll();
    pollDecodes();

    // 2. Time.
    double dt = fixedFrameTime > 0 ? fixedFrameTime : backend_.frameSeconds();
    dt = std::clamp(dt, 0.0, Time::kMaxFrame);
    time.unscaledDeltaTime = static_cast<float>(dt);
    // A timeScale of 0 stops physics time, while the unscaled times run on.
    time.deltaTime = static_cast<float>(dt * time.timeScale);
    time.unscaledTime += dt;
    time.time += static_cast<double>(time.deltaTime);

    if (scene_) {
        // 3. Physics: as much simulated time as game time passed. The frame clamp above is what
        // keeps a long frame from spiralling.
        accumulator_ += static_cast<double>(time.deltaTime);
        float frameDelta = time.deltaTime;
        // If a step were 0.02 s and 0.05 s had collected, two steps would run and 0.01 s would
        // stay for the next frame. Fixed updates see the step as deltaTime; the frame's own value
        // is put back afterwards.
        while (accumulator_ + kStepSlack >= Physics::kStep) {
            accumulator_ -= Physics::kStep;
            time.deltaTime = Physics::kStep;
            scene_->runFixedUpdates();
            scene_->physics().step();
            // Whatever was activated since the last frame starts before a contact reaches it.
            scene_->runStarts();
            scene_->physics().dispatchContacts();
        }
        time.deltaTime = frameDelta;
        // 4. Starts, then updates; animators follow the frame's logic.
        scene_->runStarts();
        scene_->runUpdates();
        runAnimators();
        // 5. Routines.
        scene_->resumeRoutines();
        // 6. End of frame.
        scene_->endOfFrame();
        // Waits until the old scene's code has finished running for this frame. The new scene is
        // drawn below, started but not yet updated.
        if (pendingLoad_ >= 0) doLoad();
    }
    // Steps even when no scene is loaded. A scene load requested from here waits for the end of
    // the next frame.
    if (overlay_) {
        overlay_->runStarts();
        overlay_->runUpdates();
        overlay_->resumeRoutines();
        overlay_->endOfFrame();
    }

    // 7. Render and sound.
    if (renderEveryFrame) backend_.present(buildDrawList());
    backend_.playAudio(audio.pending);
    audio.pending.clear();
    ++time.frameCount;
    inFrame_ = false;
    return !platform.quitRequested;
}

Scene& Engine::overlay() {
    if (!overlay_) {
        overlay_ = std::make_unique<Scene>(*this, "Overlay", -1);
        overlay_->setFreesRemovedObjects(true);
    }
    return *overlay_;
}

void Engine::processKeyboard() {
    // keyboardWasActive_ holds what the backend was last told, so it hears only of changes.
    if (keyboard.active() != keyboardWasActive_) {
        backend_.setTextInput(keyboard.active());
        keyboardWasActive_ = keyboard.active();
    }
    if (keyboard.active() && !keyboardField_) keyboardField_ = KeyboardField::build(overlay());
    if (!keyboard.active()) return;
    const InputFrame& f = input.raw();
    // Typed before the keys are looked at, so text arriving in the same frame as Enter is part of
    // what is submitted.
    if (!f.text.empty()) keyboard.type(f.text);
    if (pressed(f, Key::Backspace)) keyboard.backspace();
    if (pressed(f, Key::Enter)) keyboard.submit();
    if (pressed(f, Key::Escape)) keyboard.cancel();
    // Enter or Escape may have closed the keyboard; the backend is told now and not a frame later.
    if (!keyboard.active()) {
        backend_.setTextInput(false);
        keyboardWasActive_ = false;
    }
}

void Engine::runAnimators() {
    // Animation events may make or remove objects: walk the list as it was.
    std::vector<GameObject*>& objs = animating_;
    objs.assign(scene_->withTrait(GameObject::kAnimates).begin(),
                scene_->withTrait(GameObject::kAnimates).end());
    for (GameObject* o : objs) {
        // An event from an animator earlier in the list may have removed this object or its
        // animator. Objects made during the walk are not in the copy and wait for the next frame.
        if (!o->has(GameObject::kAnimates) || !o->live()) continue;
        if (auto* a = o->getComponent<Animator>())
            a->advance(a->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
}

bool Engine::openUrl(const std::string& url) {
    // A refused address never reaches the backend; otherwise the answer is the backend's own.
    if (!Platform::allowedUrl(url)) return false;
    return backend_.openUrl(url);
}

}  // namespace engine
