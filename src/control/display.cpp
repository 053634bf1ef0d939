/*
 * Holds the state shared across a game scene and advances it each frame: zoom, advert timer, day
 * and night, the dragged item's marker and touches. It sits on the main camera, where of() finds
 * it for other code. awake() either fills in the menu's score and store link or prepares sound and
 * challenge values; start() then places the chosen character and gives it to the camera follower.
 * Outside the game scene start() and update() do nothing.
 */
#include "hub/display.hpp"

#include <fmt/format.h>

#include "ads/admob.hpp"
#include "base/config.hpp"
#include "base/grid.hpp"
#include "base/settings_keys.hpp"
#include "engine/animator.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "hub/camera_follow.hpp"
#include "player/stick.hpp"

namespace game {

namespace {
constexpr float kZoomSpeed = 0.075f;
constexpr float kMinSize = 4.0f;
constexpr float kMaxSize = 10.0f;
constexpr float kStartHeight = 3.2f;  // two cells above the surface block's centre
constexpr int kTargetFrameRate = 60;
}  // namespace

namespace {
// The controller last found on the scene's camera: asked for many times a frame.
struct FoundController {
    engine::GameObject* camera = nullptr;
    engine::Ref<display> controller;
};
}  // namespace

// The cached controller is used while the main camera is the one it was found on and the reference
// still resolves. Otherwise the component is looked up anew, so a changed camera is noticed; a
// camera without a display is searched on every call.
display* display::of(engine::Scene& scene) {
    engine::GameObject* cam = scene.mainCamera();
    FoundController& found = scene.local<FoundController>();
    if (cam && cam == found.camera)
        if (display* d = found.controller.get()) return d;
    found.camera = cam;
    found.controller = cam ? cam->getComponent<display>() : nullptr;
    return found.controller.get();
}

bool display::inGameScene() const {
    return scene().name() == "Staza1";
}

void display::awake() {
    engine::Engine& e = engine();
    if (e.platform.isAndroid()) e.platform.targetFrameRate = kTargetFrameRate;
    if (scene().name() == "Menu") {
        int done = e.settings.getInt(keys::houseCompleted, 0);
        int scored = e.settings.getInt(keys::houseCompletedMax, 0);
        if (averageHouseText)
            averageHouseText->text = std::to_string(done) + "/" + std::to_string(scored);
        if (e.platform.isAndroid())
            globalGame = std::string(config::kStorePageAndroid);
        else if (e.platform.isIos())
            globalGame = std::string(config::kStorePageIos);
        return;
    }
    globalSound = e.settings.getInt(keys::globalSound, keys::kDefaultSound) == 1;
    // Order matters: the first source plays the effects in playSound(), the second the background
    // tune.
    const auto sources = gameObject().getComponents<engine::AudioSource>();
    aSource.assign(sources.begin(), sources.end());
    dayCount = 1;
    timerCount = kChallengeSeconds;
    finished = false;
    // Kept before the clock's last seconds turn the text red; free play puts it back.
    if (dayText) dayColour_ = dayText->color;
}

void display::start() {
    if (!inGameScene()) return;
    int selected = storedCharacter != 0
                       ? storedCharacter
                       : engine().settings.getInt(keys::globalSelected, keys::kDefaultSelected);
    // Characters are numbered from 1, so 2 picks characters[1]. A number out of range leaves
    // selectedCharacter as it was.
    if (selected >= 1 && selected <= 3 && static_cast<std::size_t>(selected) <= characters.size())
        selectedCharacter = characters[static_cast<std::size_t>(selected - 1)];
    if (!selectedCharacter) return;
    selectedCharacter->setActive(true);
    player = selectedCharacter;
    engine::Vec3 p = player->position();
    float y = static_cast<float>(middleVisinaSpawning) * kCell + kStartHeight;
    player->setPosition(engine::Vec3{p.x, y, 0.0f});
    engine::GameObject& cam = gameObject();
    // The camera starts on the character, so it does not have to ease over from its old place; its
    // z is kept.
    cam.setPosition(engine::Vec3{p.x, y, cam.position().z});
    if (auto* follow = cam.getComponent<cameraFollow>()) follow->player = selectedCharacter;
    globalItemSelected = 0;
    // The background tune has its own switch; the sound setting is the effects'.
    const bool music = engine().settings.getInt(keys::globalMusic, keys::kDefaultMusic) == 1;
    // Read before CheckFinish() turns the tune down, for free play to restore.
    if (aSource.size() > 1) tuneVolume_ = aSource[1]->volume;
    if (aSource.size() > 1 && aSource[1]->clip && music) aSource[1]->Play();
}

void display::update() {
    if (!inGameScene()) return;
    zoomStep();
    adTimerStep();
    dayNightStep();
    movingItemMarker();
    if (engine().input.touchCount() > 0) touchStep();
}

void display::zoomStep() {
    auto* cam = gameObject().getComponent<engine::Camera>();
    if (!cam) return;
    float& size = cam->orthographicSize;
    if (zoomIn) {
        // The size stops at the first step that reaches or passes orthSize or the limit, so it can
        // end slightly beyond: from 5.03 towards 5.0 it lands on 4.955.
        if (size > orthSize && size > kMinSize)
            size -= kZoomSpeed;
        else
            zoomIn = false;
    } else if (zoomOut) {
        if (size < orthSize && size < kMaxSize)
            size += kZoomSpeed;
        else
            zoomOut = false;
    }
}

// Time counts only while no advert is due. Once the interval is full adReady holds, and the count
// starts over after adChance() clears it.
void display::adTimerStep() {
    if (adTimer < kAdInterval) {
        if (!adReady) adTimer += engine().time.deltaTime;
    } else if (!adReady) {
        adTimer = 0;
        adReady = true;
    }
}

void display::dayNightStep() {
    float dt = engine().time.deltaTime;
    timerWeather += dt * kCycleRate;
    if (!(timerWeather > kCycleThreshold)) return;
    // The hour shown is that of the clock before this step. The text changes once an hour: it
    // is written again only then.
    if (clockText) {
        int h = 0;
        bool zero = false;
        if (dan) {
            // Halves round to the even number before 1 is added: 4.5 becomes 4 and shows hour 5,
            // while 5.5 becomes 6 and shows 7.
            h = static_cast<int>(engine::roundHalfEven(weatherTime * kHourFactor)) + 1;
            zero = !(weatherTime > kDayZeroLimit);
        } else {
            h = static_cast<int>(engine::roundHalfEven((kDayLength - weatherTime) * kHourFactor)) +
                1;
            zero = weatherTime > kNightZeroLimit;
        }
        // Packs hour, leading zero and half of the day into one number, so a single comparison
        // catches a change in any of them: hour 7 with a zero gives 31 when dan is set and 30 when
        // it is not.
        int shown = (h * 2 + (zero ? 1 : 0)) * 2 + (dan ? 1 : 0);
        if (shown != clockShown_ || clockText->text.empty()) {
            clockShown_ = shown;
            clockText->text = fmt::format("{}{}:00 {}", zero ? "0" : "", h, dan ? "PM" : "AM");
        }
    }
    weatherTime += dan ? dt * kCycleRate : -dt * kCycleRate;
    // weatherTime climbs towards kDayLength while dan is set, then falls back to 0; the day number
    // goes up at the top of the climb.
    if (weatherTime > kDayLength) {
        dan = false;
        ++dayCount;
        if (dayText) dayText->text = fmt::format("DAY {}", dayCount);
    } else if (weatherTime < 0) {
        dan = true;
    }
    timerWeather = 0;
}

void display::StartPlayerSleep() {
    startRoutine(sleepRoutine());
}

// Runs the sleep fade, resets the time of day and wakes the character. The advert chance comes
// after the first wait, before the fade is told to clear; the character's sleep flag is not
// cleared here until the second wait is over.
engine::Routine display::sleepRoutine() {
    if (fadeSleep) {
        fadeSleep->setActive(true);
        // Each sleep fades in from the start, however the last one ended.
        if (auto* anim = fadeSleep->getComponent<engine::Animator>(); anim && anim->controller)
            anim->Play(anim->controller->entry);
    }
    co_await wait(kSleepFade);
    adChance();
    if (fadeSleep)
        if (auto* anim = fadeSleep->getComponent<engine::Animator>()) anim->SetTrigger("fadeOut");
    weatherTime = 0;
    // When dan is clear, dayNightStep() has already counted the new day at the turn, so adding one
    // here would count it twice.
    if (dan) ++dayCount;
    dan = true;
    if (dayText) dayText->text = fmt::format("DAY {}", dayCount);
    co_await wait(kSleepWake);
    if (auto* s = player ? player->getComponent<stick>() : nullptr) {
        s->sleep = false;
        if (s->anim) s->anim->SetTrigger("stay");
    }
}

void display::movingItemMarker() {
    if (!movObjectIndicator || !movObjectIndicator->live()) return;
    auto* cam = gameObject().getComponent<engine::Camera>();
    if (!cam) return;
    engine::Vec2 w = cam->screenToWorld(engine().input.pointerPosition());
    movObjectIndicator->setPosition(engine::Vec3{w.x, w.y, 0.0f});
}

void display::showAd() {
    if (auto* ads = gameObject().getComponent<admob>()) ads->showInit();
}

bool display::adChance() {
    auto* ads = gameObject().getComponent<admob>();
    // If no advert is loaded adReady stays set, so the next chance tries again without a new
    // interval.
    if (!adReady || !ads || !ads->interstitialLoaded()) return false;
    showAd();
    adReady = false;
    return true;
}

void display::playSound(int k) {
    if (!globalSound || aSource.empty() || k < 0 || k >= static_cast<int>(soundClips.size()))
        return;
    // Effects played here share this one source, so each replaces the clip of the last.
    aSource[0]->clip = soundClips[static_cast<std::size_t>(k)];
    aSource[0]->Play();
}

// Falls back to blankTrans for an index outside the list or an item without a sprite renderer; the
// list's entries must not be null.
engine::SpriteId display::itemSprite(int index) const {
    if (index < 0 || index >= static_cast<int>(items.size())) return blankTrans;
    auto* sr = items[static_cast<std::size_t>(index)]->getComponent<engine::SpriteRenderer>();
    return sr ? sr->sprite : blankTrans;
}

void display::fields(engine::Fields& f) const {
    f("blocksFolder", blocksFolder);
    f("blockSenkaFolder", blockSenkaFolder);
    f("player", player);
    f("globalItemSelected", globalItemSelected);
    f("timerWeather", timerWeather);
    f("timerCount", timerCount);
    f("weatherTime", weatherTime);
    f("dan", dan);
    f("zombiesCount", zombiesCount);
    f("movObjectIndex", movObjectIndex);
    f("createdChestStuff", createdChestStuff);
    f("dayCount", dayCount);
    f("woodCountInInventory", woodCountInInventory);
    f("psenicaCountInInventory", psenicaCountInInventory);
    f("barutCountInInventory", barutCountInInventory);
    f("ironCountInInventory", ironCountInInventory);
    f("sandCountInInventory", sandCountInInventory);
    f("stoneCountInInventory", stoneCountInInventory);
    f("goldCountInInventory", goldCountInInventory);
    f("diamondCountInInventory", diamondCountInInventory);
    f("coalCountInInventory", coalCountInInventory);
    f("adTimer", adTimer);
    f("adReady", adReady);
    f("selectedCharacter", selectedCharacter);
    f("middleVisinaSpawning", middleVisinaSpawning);
    f("globalSound", globalSound);
    f("globalGame", globalGame);
    f("zoomIn", zoomIn);
    f("zoomOut", zoomOut);
    f("finished", finished);
    f("freePlay", freePlay);
    f("clockRunning", clockRunning);
    f("houseRight", houseCount.right);
    f("houseCells", houseCount.cells);
    f("orthSize", orthSize);
    // Only the sizes of the two lists are given, and below a missing text comes out as an empty
    // string.
    f("blocks", static_cast<int>(blocks.size()));
    f("items", static_cast<int>(items.size()));
    f("dayText", dayText ? dayText->text : std::string());
    f("clockText", clockText ? clockText->text : std::string());
    f("averageHouseText", averageHouseText ? averageHouseText->text : std::string());
}

}  // namespace game
