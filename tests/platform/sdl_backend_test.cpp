// The window backend on SDL's dummy video driver (set by CTest): events are pushed into SDL's
// queue as a real window would deliver them, and the raw input frames are checked.
#include "platform/sdl/sdl_backend.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "support/picture_bytes.hpp"
#include "test_atlas.hpp"

namespace {

using engine::InputFrame;
using engine::Key;

// Gives each test its own atlas and backend. Tests push SDL events, call poll() once per simulated
// frame and compare the frames that come back.
class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        try {
            backend = std::make_unique<platform::SdlBackend>(atlas, "test");
        } catch (const std::runtime_error& e) {
            // A skip in SetUp keeps the test body from running, so the tests can use backend
            // without a null check.
            GTEST_SKIP() << "no video: " << e.what();
        }
        poll();  // drain the window's own start-up events
    }

    // Each call starts from an empty frame, so a touch or key that persists across polls has to
    // come from state kept in the backend.
    InputFrame poll() {
        InputFrame frame;
        backend->pollInput(frame);
        return frame;
    }
    // SDL_PushEvent returns 1 when the event is queued, 0 when it is filtered out and a negative
    // value on error. A failed ASSERT here only leaves this helper; the calling test carries on.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // The default which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks the copies SDL makes
    // from touches. Fields not set here, such as state and windowID, stay zero.
    static void mouseButton(Uint32 type, int x, int y, Uint32 which = 0,
                            Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    static void mouseMove(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    // Only the scancode is filled in and keysym.sym stays zero, so these tests exercise a mapping
    // by physical key.
    static void key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        push(e);
    }

    // Declared before backend, so it is built first and destroyed last, and the atlas passed to
    // the constructor outlives the backend.
    engine::SpriteAtlas atlas = testing_atlas::makeAtlas();
    std::unique_ptr<platform::SdlBackend> backend;
};

TEST_F(SdlBackendTest, ReportsTheDrawableSize) {
    const InputFrame frame = poll();
    EXPECT_EQ(frame.windowWidth, 1280);
    EXPECT_EQ(frame.windowHeight, 720);
    EXPECT_TRUE(frame.touches.empty());
    EXPECT_FALSE(frame.quit);
}

TEST_F(SdlBackendTest, MouseIsTouchZeroWhileHeldAndReleasedOnce) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200);
    InputFrame f = poll();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].id, 0);
    EXPECT_EQ(f.touches[0].x, 100);
    EXPECT_EQ(f.touches[0].y, 200);
    EXPECT_TRUE(f.touches[0].down);

    // No event arrives for this frame, yet the touch must still be reported.
    f = poll();  // held without moving
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_TRUE(f.touches[0].down);

    mouseMove(150, 210);
    f = poll();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].x, 150);

    // The lifting frame carries the position of the release, 160, not the last motion's 150. The
    // poll after it no longer lists the touch.
    mouseButton(SDL_MOUSEBUTTONUP, 160, 220);
    f = poll();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_FALSE(f.touches[0].down);
    EXPECT_EQ(f.touches[0].x, 160);

    EXPECT_TRUE(poll().touches.empty());
}

// Both events reach the backend in one poll. If the release were applied at once, the game would
// never see the press, so it is held back until the next frame.
TEST_F(SdlBackendTest, AClickWithinOneFrameIsDownForAFrameThenReleased) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouseButton(SDL_MOUSEBUTTONUP, 10, 20);
    InputFrame f = poll();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_TRUE(f.touches[0].down);
    f = poll();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_FALSE(f.touches[0].down);
    EXPECT_TRUE(poll().touches.empty());
}

TEST_F(SdlBackendTest, IgnoresMouseCopiesOfTouchesAndOtherButtons) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID);
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, 0, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(poll().touches.empty());

    // A real press is now held. If the touch copies below were taken for the mouse, they would
    // drag it to 500 or lift it.
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    poll();
    mouseMove(500, 500, SDL_TOUCH_MOUSEID);
    mouseButton(SDL_MOUSEBUTTONUP, 500, 500, SDL_TOUCH_MOUSEID);
    InputFrame f = poll();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_TRUE(f.touches[0].down);
    EXPECT_EQ(f.touches[0].x, 10);
}

// A finger's touch id is its SDL id plus one, which leaves 0 for the mouse: finger 0 becomes 1 and
// finger 5 becomes 6. Positions scale by the 1280x720 drawable, so (0.5, 0.25) gives (640, 180).
// The mouse is listed first even though it was pushed last.
TEST_F(SdlBackendTest, FingersAreNumberedFromOneInDrawablePixels) {
    finger(SDL_FINGERDOWN, 0, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 5, 0.0f, 1.0f);
    mouseButton(SDL_MOUSEBUTTONDOWN, 1, 2);
    InputFrame f = poll();
    ASSERT_EQ(f.touches.size(), 3u);
    EXPECT_EQ(f.touches[0].id, 0);
    EXPECT_EQ(f.touches[1].id, 1);
    EXPECT_FLOAT_EQ(f.touches[1].x, 640);
    EXPECT_FLOAT_EQ(f.touches[1].y, 180);
    EXPECT_EQ(f.touches[2].id, 6);
    EXPECT_FLOAT_EQ(f.touches[2].y, 720);

    finger(SDL_FINGERMOTION, 0, 0.25f, 0.5f);
    // The lift brings its own position, 0.1 * 1280 = 128. The lifted finger shows up in this frame
    // with down false, and the next poll lists only the mouse and the other finger.
    finger(SDL_FINGERUP, 5, 0.1f, 0.9f);
    f = poll();
    ASSERT_EQ(f.touches.size(), 3u);
    EXPECT_FLOAT_EQ(f.touches[1].x, 320);
    EXPECT_TRUE(f.touches[1].down);
    EXPECT_FALSE(f.touches[2].down);
    EXPECT_FLOAT_EQ(f.touches[2].x, 128);
    EXPECT_EQ(poll().touches.size(), 2u);
}

// No button or key release is pushed here: the backend must lift everything itself, since SDL may
// deliver the real releases to another window. The touch still gets its closing frame with down
// false, so the game sees it end.
TEST_F(SdlBackendTest, LosingFocusLiftsEverything) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 1, 2);
    key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    poll();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    InputFrame f = poll();
    EXPECT_TRUE(f.focusLost);
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_FALSE(f.touches[0].down);
    EXPECT_FALSE(engine::held(f, Key::Left));

    // Going to the background counts as losing focus too. The flag lasts for one frame, as the
    // second poll shows.
    e = {};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    push(e);
    EXPECT_TRUE(poll().focusLost);
    EXPECT_FALSE(poll().focusLost);
}

// Several scancodes may lead to the same Key, as the arrows and WASD do.
struct KeyCase {
    SDL_Scancode code;
    Key key;
};

TEST_F(SdlBackendTest, KeysAreHeldAndPressedOnce) {
    const KeyCase cases[] = {
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_A, Key::Left},
        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_D, Key::Right},
        {SDL_SCANCODE_UP, Key::Up},
        {SDL_SCANCODE_W, Key::Up},
        {SDL_SCANCODE_DOWN, Key::Down},
        {SDL_SCANCODE_S, Key::Down},
        {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        key(SDL_KEYDOWN, c.code);
        InputFrame f = poll();
        EXPECT_TRUE(engine::held(f, c.key));
        EXPECT_TRUE(engine::pressed(f, c.key));
        int pressedCount = 0;
        // Counts the flags over the whole array, to catch a scancode that also sets some other
        // key.
        for (bool p : f.keysPressed) pressedCount += p ? 1 : 0;
        EXPECT_EQ(pressedCount, 1);

        // With no new event the key stays held, but its press belongs to the earlier frame only.
        f = poll();
        EXPECT_TRUE(engine::held(f, c.key));
        EXPECT_FALSE(engine::pressed(f, c.key));

        // The release matters to the next case as well: A would otherwise start with Key::Left
        // still held from the arrow.
        key(SDL_KEYUP, c.code);
        f = poll();
        EXPECT_FALSE(engine::held(f, c.key));
    }
    // An unmapped key must leave the whole held array false rather than land in some slot.
    key(SDL_KEYDOWN, SDL_SCANCODE_Q);
    const InputFrame f = poll();
    for (bool h : f.keys) EXPECT_FALSE(h);
}

TEST_F(SdlBackendTest, OnlyBackspaceRepeats) {
    key(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    // This poll uses up the first presses, so a press seen in the next frame can only come from
    // the repeat events.
    poll();
    key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1);
    key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, 1);
    const InputFrame f = poll();
    EXPECT_FALSE(engine::pressed(f, Key::Space));
    EXPECT_TRUE(engine::pressed(f, Key::Backspace));
}

TEST_F(SdlBackendTest, TextQuitAndF11) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, "ab", sizeof e.text.text);
    push(e);
    // These two bytes are one character in UTF-8. Text from several events in a frame is joined in
    // order, byte for byte.
    SDL_strlcpy(e.text.text, "\xC3\xA9", sizeof e.text.text);  // é
    push(e);
    key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    InputFrame f = poll();
    EXPECT_EQ(f.text, "ab\xC3\xA9");
    EXPECT_TRUE(engine::pressed(f, Key::F11));
    EXPECT_FALSE(f.quit);
    EXPECT_EQ(poll().text, "");

    // Clears the text left in the union before the event is reused as another type.
    e = {};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_TRUE(poll().quit);
}

TEST_F(SdlBackendTest, TextInputSwitchesOnAndOff) {
    // The backend has to start with text input off, whatever state SDL's video start-up left it
    // in.
    EXPECT_FALSE(SDL_IsTextInputActive());
    backend->setTextInput(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
    backend->setTextInput(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(SdlBackendTest, ClockAndPresentFollowTheTargetFrameRate) {
    struct Case {
        int target;  // as the game sets it; -1: never set
        int fps;
    };
    engine::DrawList list;
    engine::DrawCmd d;
    d.sprite = atlas.find("red");
    d.rect = {0, 0, 100, 100};
    list.cmds.push_back(d);
    for (Case c : {Case{-1, 60}, Case{30, 30}, Case{120, 120}}) {
        SCOPED_TRACE(c.target);
        // A new window per case, beside the fixture's own, so that the first frameSeconds() has no
        // earlier frame to measure from.
        platform::SdlBackend window(atlas, "pacing");
        window.setTargetFrameRate(c.target);
        EXPECT_DOUBLE_EQ(window.frameSeconds(), 1.0 / c.fps);  // first frame: one nominal frame
        window.present(list);
        window.present(list);
        window.present(list);
        // Presenting is paced to the target, so three presents take about two frames (less
        // up to a millisecond a frame that the sleep leaves out).
        const double elapsed = window.frameSeconds();
        // The bound is one and a half frames, to leave room for the short sleeps. At 120 fps two
        // frames are 16.7 ms, perhaps 2 or 3 ms less in practice, against a limit of 12.5 ms. The
        // upper bound is loose so that a busy machine does not fail the test.
        EXPECT_GT(elapsed, 1.5 / c.fps);
        EXPECT_LT(elapsed, 1.0);
    }
}

TEST_F(SdlBackendTest, ScreenshotRendersOffscreen) {
    engine::DrawList list;
    // A size unlike the 1280x720 window, so the width check shows that the picture follows the
    // list and not the window.
    list.width = 320;
    list.height = 200;
    const auto png = backend->screenshot(list);
    ASSERT_TRUE(png);
    platform::SurfacePtr loaded(testing_support::loadPicture(*png));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->w, 320);
}

// A pad made by SDL's virtual joystick driver, plugged in and out while the backend runs.
TEST_F(SdlBackendTest, APadPluggedInIsReadAndPulledOutLeavesNothingHeld) {
    // The dummy driver's window may not have the focus, and SDL hears no pad without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Zeroed first, so the callbacks and other fields not set below stay empty.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    // A device index can shift as pads come and go, while the instance id stays with this pad, so
    // the lookup after the poll uses the id.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    poll();  // the pad arrives
    // SDL finds a joystick by instance id only once it has been opened, so a non-null result shows
    // that the backend opened it. The pointer is borrowed: the test does not close it.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(stick, nullptr) << "the backend opened the pad";
    InputFrame idle = poll();
    EXPECT_TRUE(idle.pad.connected);
    EXPECT_FALSE(idle.pad.held(engine::PadButton::A));

    // A trigger rests all the way out; SDL takes the first value it hears as the resting one.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    // Lets SDL take in the resting value before the trigger is pulled; without this poll the later
    // value would overwrite it unseen.
    poll();
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTY, SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    InputFrame held = poll();
    // Virtual input may need more than one update to come through, so this retries up to ten
    // times, about 20 ms in all, and leaves the verdict to the checks below.
    for (int i = 0; i < 10 && !held.pad.held(engine::PadButton::A); ++i) {
        SDL_Delay(2);
        held = poll();
    }
    EXPECT_TRUE(held.pad.held(engine::PadButton::A));
    EXPECT_TRUE(held.pad.held(engine::PadButton::RB));
    EXPECT_TRUE(held.pad.held(engine::PadButton::Left));
    EXPECT_FALSE(held.pad.held(engine::PadButton::B));
    EXPECT_NEAR(held.pad.axis(engine::PadAxis::LeftX), 1.0f, 1e-3);
    // SDL's stick y grows downwards; the pad's points up.
    EXPECT_NEAR(held.pad.axis(engine::PadAxis::RightY), -1.0f, 1e-3);
    // The raw trigger runs from SDL_JOYSTICK_AXIS_MIN at rest to SDL_JOYSTICK_AXIS_MAX when
    // pulled; full pull must read as 1.
    EXPECT_NEAR(held.pad.axis(engine::PadAxis::RT), 1.0f, 1e-3);

    // From here on stick must not be used, as the device behind it is gone.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    InputFrame gone = poll();
    // Only the second poll is checked, which gives the removal one more frame to reach the
    // backend.
    gone = poll();
    EXPECT_FALSE(gone.pad.connected);
    // The button and the axes were never let go, so these zeros have to come from the backend
    // clearing the pad on removal.
    for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b)
        EXPECT_FALSE(gone.pad.buttons[b]) << b;
    for (int a = 0; a < static_cast<int>(engine::PadAxis::Count); ++a)
        EXPECT_EQ(gone.pad.axes[a], 0.0f) << a;
}

// A raw stick position and what the dead zone should turn it into.
struct StickCase {
    float x, y;
    float expectedX, expectedY;
};

// The cases fit a dead zone of 0.2 on the stick's distance from the centre, with the rest
// stretched back to 0..1: (0.6 - 0.2) / (1 - 0.2) = 0.5. (0.1, 0.1) is about 0.141 out, so it
// becomes zero. (1, 1) is about 1.414 out and is limited to length 1, giving 0.7071 on each axis
// with the direction kept.
TEST(StickDeadZone, IsRadialAndRescaled) {
    const StickCase cases[] = {
        {0.1f, 0.1f, 0, 0},
        {0.19f, 0, 0, 0},
        {0.6f, 0, 0.5f, 0},
        {1.0f, 0, 1.0f, 0},
        {0, -1.0f, 0, -1.0f},
        {-0.6f, 0, -0.5f, 0},
        {1.0f, 1.0f, 0.7071f, 0.7071f},
    };
    for (const StickCase& c : cases) {
        // applyDeadZone changes its arguments in place, so it works on copies and the failure
        // message can still print the raw input.
        float x = c.x;
        float y = c.y;
        platform::SdlBackend::applyDeadZone(x, y);
        EXPECT_NEAR(x, c.expectedX, 1e-3) << c.x << "," << c.y;
        EXPECT_NEAR(y, c.expectedY, 1e-3) << c.x << "," << c.y;
    }
}

}  // namespace
