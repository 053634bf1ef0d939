#pragma once
// How fast the window's loop runs: the engine's target frame rate, or the 60 fps the game's
// timing was tuned at where nothing set one.

namespace platform {

inline constexpr int kDefaultFps = 60;

inline int pacedFps(int targetFrameRate) {
    return targetFrameRate > 0 ? targetFrameRate : kDefaultFps;
}

// Seconds one frame may take.
inline double frameBudget(int targetFrameRate) {
    return 1.0 / pacedFps(targetFrameRate);
}

// With vsync on a screen no faster than the target (a hertz of slack for 59.94 Hz modes and
// rounding), the swap already paces the loop, and sleeping as well could miss a vertical blank.
inline bool vsyncPaces(bool vsync, int refreshHz, int targetFrameRate) {
    return vsync && refreshHz > 0 && refreshHz <= pacedFps(targetFrameRate) + 1;
}

}  // namespace platform
