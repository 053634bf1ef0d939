// The window's frame clock follows the engine's target frame rate, 60 fps where none is set.
#include "platform/sdl/frame_pacing.hpp"

#include <gtest/gtest.h>

TEST(FramePacing, BudgetFollowsTheTargetFrameRate) {
    struct Case {
        int target;
        int fps;
    };
    // Both -1 and 0 mean that no target is set and fall back to 60. The budget is the inverse in
    // seconds, so a target of 30 allows 1/30 s per frame.
    const Case cases[] = {{-1, 60}, {0, 60}, {30, 30}, {60, 60}, {120, 120}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::pacedFps(c.target), c.fps) << c.target;
        EXPECT_DOUBLE_EQ(platform::frameBudget(c.target), 1.0 / c.fps) << c.target;
    }
}

TEST(FramePacing, VsyncAlonePacesOnlyAScreenNoFasterThanTheTarget) {
    struct Case {
        const char* label;
        bool vsync;
        int refresh;  // Hz, 0 when the display does not say
        int target;
        bool vsyncPaces;
    };
    // Vsync is enough when the refresh rate is known and not above the paced rate. With no target
    // that rate is 60, so a 144 Hz screen would run too fast, and so would a 60 Hz screen with a
    // target of 30.
    const Case cases[] = {
        {"60 Hz screen, no target", true, 60, -1, true},
        {"60 Hz screen, 60 fps", true, 60, 60, true},
        {"60 Hz screen, 120 fps: the screen is the limit", true, 60, 120, true},
        {"60 Hz screen, 30 fps", true, 60, 30, false},
        {"144 Hz screen, no target", true, 144, -1, false},
        {"unknown refresh", true, 0, 60, false},
        {"no vsync", false, 60, 60, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::vsyncPaces(c.vsync, c.refresh, c.target), c.vsyncPaces) << c.label;
}
