#include "engine/services.hpp"

#include <array>
#include <string_view>

namespace engine {

Random::Random() : gen_(std::random_device{}()) {}

void Random::seed(std::uint32_t s) {
    gen_.seed(s);
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen_);
}

float Random::range(float a, float b) {
    if (b <= a) return a;
    // Inclusive of both ends: draw on a fine integer lattice over [0, 1].
    constexpr std::uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
    float t = static_cast<float>(d(gen_)) / static_cast<float>(kSteps);
    float v = a + (b - a) * t;
    return v > b ? b : v;
}

bool Platform::allowedUrl(const std::string& url) {
    static constexpr std::array<std::string_view, 5> kSchemes{"http://", "https://", "market://",
                                                              "itms-apps://", "itms-appss://"};
    for (auto s : kSchemes)
        if (url.size() > s.size() && url.compare(0, s.size(), s) == 0) return true;
    return false;
}

}  // namespace engine
