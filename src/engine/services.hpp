#pragma once
// Engine services: time, the shared random generator, the platform, rounding.
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace engine {

struct Time {
    double time = 0;          // scaled game time
    double unscaledTime = 0;  // real time since start
    float deltaTime = 0;      // scaled frame time (the fixed step inside physics steps)
    float unscaledDeltaTime = 0;
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0;
    static constexpr double kMaxFrame = 1.0 / 3.0;
};

class Random {
  public:
    Random();  // unseeded: different every run
    void seed(std::uint32_t s);
    // Integer in [a, b) (a when b <= a).
    int range(int a, int b);
    // Real in [a, b], both ends included.
    float range(float a, float b);
    float value() { return range(0.0f, 1.0f); }

  private:
    std::mt19937 gen_;
};

// Halves to even, as the game's rounding does.
inline float roundHalfEven(float v) {
    return std::nearbyint(v);
}

class Platform {
  public:
    std::string name = "desktop";  // "android", "ios" or "desktop"
    int targetFrameRate = -1;
    bool quitRequested = false;
    bool isAndroid() const { return name == "android"; }
    bool isIos() const { return name == "ios"; }
    void quit() { quitRequested = true; }
    // http, https and the stores' own schemes only.
    static bool allowedUrl(const std::string& url);
};

}  // namespace engine
