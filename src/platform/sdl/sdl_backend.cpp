/*
 * Connects the engine to an SDL window: it turns SDL events into an InputFrame, paints draw lists,
 * paces frames, and passes on audio, links and text input. pollInput drains the event queue
 * through handleEvent, which writes one-off happenings straight into the frame and keeps lasting
 * state (pointers, held keys, hover, open pads) in members. That state is copied into the frame
 * once the queue is empty. present paints and then waits if vsync does not set the pace, while
 * screenshot draws the same kind of list through a separate offscreen renderer.
 */
#include "platform/sdl/sdl_backend.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/sdl/frame_pacing.hpp"
#include "platform/sdl/offscreen.hpp"
#include "platform/sdl/painter.hpp"

namespace platform {
namespace {

using engine::Key;

constexpr std::int64_t kMouseId = 0;

// Scancodes name physical positions, so the WASD block stays in place on other keyboard layouts.
// Typed characters do not come from here but from SDL_TEXTINPUT. Keys without a meaning for the
// engine give nothing, and handleKey drops them.
std::optional<Key> keyFor(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
        case SDL_SCANCODE_A:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
        case SDL_SCANCODE_D:
            return Key::Right;
        case SDL_SCANCODE_UP:
        case SDL_SCANCODE_W:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
        case SDL_SCANCODE_S:
            return Key::Down;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:  // Android's Back
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_F11:
            return Key::F11;
        default:
            return std::nullopt;
    }
}

// Hints that must be set before the video subsystem starts.
Uint32 videoSubsystems() {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Touches arrive as finger events; a mouse must not also pose as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    return SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
}

// Sint16 reaches one further below zero than above: -32768 / 32767 is slightly under -1, hence the
// clamp.
float axis(Sint16 value) {
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

// Each step needs the one before it, and a missing video system, window or renderer throws. The
// destructor body does not run in that case, so cleaning up is left to the members built so far. A
// width or height of 0 or less selects the default for that side.
SdlBackend::SdlBackend(const engine::SpriteAtlas& atlas, std::string title, int width, int height)
    : atlas_(atlas), video_(videoSubsystems()) {
    if (!video_.ok()) throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    window_.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width > 0 ? width : kWindowWidth,
                                   height > 0 ? height : kWindowHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window_) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
    // Some drivers refuse a renderer with vsync; one without it still works, as present then waits
    // by itself.
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
    SDL_RendererInfo info;
    // Asks what the renderer really got, since the flag at creation was only a request. present
    // relies on this to know whether the screen can set the pace.
    vsync_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    painter_ = std::make_unique<Painter>(renderer_.get(), atlas_);
    mixer_ = std::make_unique<AudioMixer>();
    // SDL's own mapping database knows the common pads; a system file may add more. The pads
    // plugged in now arrive as device-added events at the first poll.
    for (const char* file : kMappingFiles)
        if (std::filesystem::exists(file)) SDL_GameControllerAddMappingsFromFile(file);
    // Desktop SDL starts with text input on; the game turns it on only for its text field.
    SDL_StopTextInput();
    frequency_ = SDL_GetPerformanceFrequency();
}

// Resetting by hand keeps this order whatever order the class declares its members in.
SdlBackend::~SdlBackend() {
    // Reverse order of creation: everything made from the window before the window itself.
    controllers_.clear();
    mixer_.reset();
    offscreen_.reset();
    painter_.reset();
    renderer_.reset();
    window_.reset();
}

void SdlBackend::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // Device indices shift as pads come and go, while the instance id stays with a pad until it is
    // unplugged. The map is keyed by that id because the removal event carries it. A pad already
    // open is left alone, so a repeated added event does no harm.
    if (id < 0 || controllers_.contains(id)) return;
    ControllerPtr pad(SDL_GameControllerOpen(deviceIndex));
    if (pad) controllers_[id] = std::move(pad);
}

// Converts window units to output pixels, which differ on high-DPI screens: in an 800 wide window
// with a 1600 wide output, x = 100 becomes 200. A window without a size returns the point
// unchanged instead of dividing by zero.
SDL_FPoint SdlBackend::toDrawable(float x, float y) const {
    int windowW = 0;
    int windowH = 0;
    int outW = 0;
    int outH = 0;
    SDL_GetWindowSize(window_.get(), &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
    if (windowW <= 0 || windowH <= 0) return {x, y};
    return {x * static_cast<float>(outW) / static_cast<float>(windowW),
            y * static_cast<float>(outH) / static_cast<float>(windowH)};
}

void SdlBackend::press(std::int64_t id, float x, float y) {
    Pointer& p = pointers_[id];
    // Replaces the whole state, so nothing of an earlier press with this id, such as a pending
    // release, carries over.
    p = Pointer{x, y, true, true, false, false};
}

void SdlBackend::move(std::int64_t id, float x, float y) {
    auto it = pointers_.find(id);
    // Motion without a press has no pointer to move; for the mouse, hoverAt_ follows it instead.
    if (it == pointers_.end() || !it->second.down) return;
    it->second.x = x;
    it->second.y = y;
}

void SdlBackend::release(std::int64_t id, float x, float y) {
    auto it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.down) return;
    Pointer& p = it->second;
    p.x = x;
    p.y = y;
    // A click faster than a frame still shows as down for one frame, so it is not lost.
    if (p.pressedThisFrame) {
        // emitPointers carries out the release, after it has reported the pointer as down once.
        p.releaseNextFrame = true;
    } else {
        p.down = false;
        p.releasedThisFrame = true;
    }
}

// Goes through release at the last known position, so a press from this very frame is still shown
// as down first. Entries are only marked here and erased in emitPointers, which keeps this loop's
// iterators valid.
void SdlBackend::releaseAll() {
    for (auto& [id, p] : pointers_) {
        if (p.down) release(id, p.x, p.y);
    }
}

// Reports the pointers and then moves their state on by one frame, so it must run once per poll,
// after the events. A tap that starts and ends within poll 1 is reported down there and marked
// released; poll 2 reports it with down false and erases it. A plain release is reported in the
// poll that received it.
void SdlBackend::emitPointers(engine::InputFrame& frame) {
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        Pointer& p = it->second;
        if (p.down || p.releasedThisFrame) frame.touches.push_back({it->first, p.x, p.y, p.down});
        if (!p.down) {
            it = pointers_.erase(it);
            continue;
        }
        // Cleared after reporting: a release in a later poll then takes effect at once rather than
        // being put off.
        p.pressedThisFrame = false;
        if (p.releaseNextFrame) {
            p.down = false;
            p.releasedThisFrame = true;
            p.releaseNextFrame = false;
        }
        ++it;
    }
}

void SdlBackend::handleKey(const SDL_KeyboardEvent& key, engine::InputFrame& frame) {
    const std::optional<Key> k = keyFor(key.keysym.scancode);
    if (!k) return;
    const auto index = static_cast<int>(*k);
    if (key.type == SDL_KEYUP) {
        // Only the held state ends. keysPressed stays set, so a key struck and let go between two
        // polls still reaches the frame.
        keys_[index] = false;
        return;
    }
    keys_[index] = true;
    // Backspace repeats while held, as in any text field.
    if (key.repeat == 0 || *k == Key::Backspace) frame.keysPressed[index] = true;
    // Ignoring repeats keeps a held F11 from flipping the window back and forth.
    if (*k == Key::F11 && key.repeat == 0) toggleFullscreen();
}

// Reads the state from the window rather than from a flag of its own, so it stays right when
// something else changed the mode. The mask contains the plain fullscreen bit too, so either kind
// of fullscreen goes back to a window.
void SdlBackend::toggleFullscreen() {
    const bool fullscreen =
        (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlBackend::handleEvent(const SDL_Event& event, engine::InputFrame& frame) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            frame.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            frame.focusLost = true;
            releaseAll();
            break;
        case SDL_WINDOWEVENT:
            // The next mouse motion or button event turns hover on again.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) hover_ = false;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                frame.focusLost = true;
                // The matching releases may never arrive once another window has the input.
                releaseAll();
                std::fill(std::begin(keys_), std::end(keys_), false);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            handleKey(event.key, frame);
            break;
        case SDL_TEXTINPUT:
            // Appended, since one poll can bring several text events.
            frame.text += event.text.text;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Taps already arrive as finger events; their mouse copies would count twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const SDL_FPoint p =
                toDrawable(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            // Updated before the buttons are looked at: a right click sets only a flag, and the
            // hover position tells where it happened.
            hover_ = true;
            hoverAt_ = p;
            if (event.button.button == SDL_BUTTON_RIGHT && event.type == SDL_MOUSEBUTTONDOWN) {
                frame.rightClick = true;
                break;
            }
            if (event.button.button != SDL_BUTTON_LEFT) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                press(kMouseId, p.x, p.y);
            } else {
                release(kMouseId, p.x, p.y);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            const SDL_FPoint p =
                toDrawable(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            hover_ = true;
            hoverAt_ = p;
            move(kMouseId, p.x, p.y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are fractions of the window.
            int outW = 0;
            int outH = 0;
            SDL_GetRendererOutputSize(renderer_.get(), &outW, &outH);
            const float x = event.tfinger.x * static_cast<float>(outW);
            const float y = event.tfinger.y * static_cast<float>(outH);
            // Mouse id 0 is the mouse's, so fingers are numbered from 1.
            const std::int64_t id = static_cast<std::int64_t>(event.tfinger.fingerId) + 1;
            if (event.type == SDL_FINGERDOWN) {
                press(id, x, y);
            } else if (event.type == SDL_FINGERMOTION) {
                move(id, x, y);
            } else {
                release(id, x, y);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:  // which: the device index
            openController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:  // which: the instance id
            // What it held is let go: the frame reads only the pads still plugged in.
            controllers_.erase(event.cdevice.which);
            break;
        default:
            break;
    }
}

// Treats the stick as a vector, so the dead zone is round and the direction is kept. The rest of
// the range is stretched to start from 0 at the zone's edge, without a jump: with a zone of 0.2,
// (0.6, 0) becomes (0.5, 0). Lengths above 1 are cut, so (1, 1) becomes about (0.71, 0.71). With a
// zone above 0, the early return also keeps a centred stick from dividing by zero.
void SdlBackend::applyDeadZone(float& x, float& y) {
    const float magnitude = std::sqrt(x * x + y * y);
    if (magnitude < kStickDeadZone) {
        x = y = 0;
        return;
    }
    const float scaled = std::min(1.0f, (magnitude - kStickDeadZone) / (1.0f - kStickDeadZone));
    x = std::clamp(x / magnitude * scaled, -1.0f, 1.0f);
    y = std::clamp(y / magnitude * scaled, -1.0f, 1.0f);
}

// Merges the connected pads into one state, so a player can pick up whichever is at hand. A button
// counts as held if at least one pad holds it, and each axis takes the strongest push.
void SdlBackend::readControllers(engine::InputFrame& frame) {
    using engine::PadAxis;
    using engine::PadButton;
    constexpr std::pair<PadButton, SDL_GameControllerButton> kButtons[] = {
        {PadButton::A, SDL_CONTROLLER_BUTTON_A},
        {PadButton::B, SDL_CONTROLLER_BUTTON_B},
        {PadButton::X, SDL_CONTROLLER_BUTTON_X},
        {PadButton::Y, SDL_CONTROLLER_BUTTON_Y},
        {PadButton::LB, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {PadButton::RB, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        {PadButton::Start, SDL_CONTROLLER_BUTTON_START},
        {PadButton::Back, SDL_CONTROLLER_BUTTON_BACK},
        {PadButton::Up, SDL_CONTROLLER_BUTTON_DPAD_UP},
        {PadButton::Down, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {PadButton::Left, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {PadButton::Right, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    engine::PadState& pad = frame.pad;
    // Starts from nothing each time; otherwise buttons let go, or held on a pad since unplugged,
    // would stay down.
    pad = engine::PadState{};
    auto deeper = [&](PadAxis a, float v) {
        float& have = pad.axes[static_cast<int>(a)];
        // Compares sizes but keeps the sign: -0.8 on one pad beats 0.5 on another.
        if (std::abs(v) > std::abs(have)) have = v;
    };
    for (const auto& [id, controller] : controllers_) {
        SDL_GameController* c = controller.get();
        pad.connected = true;
        for (const auto& [button, sdl] : kButtons)
            if (SDL_GameControllerGetButton(c, sdl) != 0)
                pad.buttons[static_cast<int>(button)] = true;
        // SDL's stick y grows downwards; the engine's axes point up.
        auto stick = [&](SDL_GameControllerAxis ax, SDL_GameControllerAxis ay, PadAxis px,
                         PadAxis py) {
            float x = axis(SDL_GameControllerGetAxis(c, ax));
            float y = -axis(SDL_GameControllerGetAxis(c, ay));
            // Applied to each pad's stick before merging, so the drift of an idle pad inside the
            // zone adds nothing.
            applyDeadZone(x, y);
            deeper(px, x);
            deeper(py, y);
        };
        stick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftX, PadAxis::LeftY);
        stick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightX,
              PadAxis::RightY);
        // Triggers skip the dead zone, and a reading below zero counts as not pressed.
        deeper(PadAxis::LT,
               std::max(0.0f, axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT))));
        deeper(
            PadAxis::RT,
            std::max(0.0f, axis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT))));
    }
}

// The queue is emptied first, so the pointers, held keys and hover reflect its last event.
// Touches, text, key presses and the one-off flags are added to the frame without clearing it, so
// whatever the caller left in them stays.
void SdlBackend::pollInput(engine::InputFrame& frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) handleEvent(event, frame);
    emitPointers(frame);
    frame.hover = hover_;
    frame.hoverX = hoverAt_.x;
    frame.hoverY = hoverAt_.y;
    std::copy(std::begin(keys_), std::end(keys_), std::begin(frame.keys));
    readControllers(frame);
    SDL_GetRendererOutputSize(renderer_.get(), &frame.windowWidth, &frame.windowHeight);
}

double SdlBackend::frameSeconds() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds =
        lastFrame_ == 0 ? frameBudget(targetFrameRate_)
                        : static_cast<double>(now - lastFrame_) / static_cast<double>(frequency_);
    lastFrame_ = now;
    return seconds;
}

// Paints, shows the frame and, where neither the host nor vsync sets the pace, sleeps until the
// next slot. nextPresent_ holds that slot in performance counter ticks, with 0 meaning no schedule
// yet.
void SdlBackend::present(const engine::DrawList& list) {
    painter_->paint(list);
    SDL_RenderPresent(renderer_.get());
    if (pacedByHost_) return;

    // Without vsync, or on a screen faster than the target, wait out the rest of the frame.
    SDL_DisplayMode mode;
    // A refresh rate of 0 stands for unknown, which is also what SDL reports when it cannot tell.
    const int refresh = SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 ? mode.refresh_rate : 0;
    if (vsyncPaces(vsync_, refresh, targetFrameRate_)) {
        // Drops the schedule, so that pacing starts afresh if the window later moves to a screen
        // where waiting is needed.
        nextPresent_ = 0;
        return;
    }
    // Ticks per frame: at 1,000,000,000 ticks a second and 60 frames, 16,666,666. pacedFps must
    // not give 0 here, as this is an integer division.
    const Uint64 period = frequency_ / static_cast<Uint64>(pacedFps(targetFrameRate_));
    const Uint64 now = SDL_GetPerformanceCounter();
    if (nextPresent_ == 0 || now > nextPresent_ + period) {
        nextPresent_ = now + period;  // first frame, or far behind: do not race to catch up
        return;
    }
    if (now < nextPresent_) {
        // Rounded down to whole milliseconds: with 4.7 ms left it sleeps for 4, so the rounding
        // itself never makes a frame late.
        const auto ms = static_cast<Uint32>((nextPresent_ - now) * 1000 / frequency_);
        if (ms > 0) SDL_Delay(ms);
    }
    // Counts on from the planned slot, not from now, so early or late wake-ups do not add up. A
    // frame late by up to one period skips the wait and the next one makes up the time.
    nextPresent_ += period;
}

void SdlBackend::playAudio(const std::vector<engine::AudioCommand>& commands) {
    if (mixer_) mixer_->apply(commands);
}

bool SdlBackend::openUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

void SdlBackend::setTextInput(bool on) {
    // The listener hears of the change before SDL starts or stops text input.
    if (onTextInput) onTextInput(on);
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

std::optional<std::string> SdlBackend::screenshot(const engine::DrawList& list) {
    // Made by the first screenshot and kept for later ones. It draws apart from the window's
    // renderer, so the picture on screen is left as it is.
    if (!offscreen_) offscreen_ = std::make_unique<OffscreenRenderer>(atlas_);
    if (!offscreen_->render(list)) return std::nullopt;
    return offscreen_->encodePng();
}

}  // namespace platform
