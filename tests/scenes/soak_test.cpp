// A long run of random play through the real scenes: every button the screen offers, touches on
// the world, the stick, drags between slots, typed text and ads, for 200,000 frames. Under the
// sanitizer build this is the leak and memory-safety soak; in both builds the live heap must stay
// flat once the game has warmed up.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/ui.hpp"
#include "support/game_harness.hpp"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's runtime (g++ ships no header for it): bytes in use, quarantine not counted.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the program has allocated and not freed (not what the allocator keeps around).
std::size_t liveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The buttons a player could press right now, but the one that quits the game.
std::vector<std::string> pressableButtons(engine::Engine& e) {
    std::vector<std::string> out;
    auto collect = [&](const engine::Scene& s) {
        for (auto* o : s.worldObjects())
            if (o->live() && o->name != "exitButton")
                if (auto* b = o->getComponent<engine::Button>(); b && b->interactable)
                    out.push_back(o->name);
    };
    collect(e.scene());
    if (e.overlayIfAny()) collect(*e.overlayIfAny());
    return out;
}

}  // namespace

TEST(SoakSlow, TwoHundredThousandFramesOfRandomPlay) {
    constexpr std::uint64_t kFrames = 200000;
    constexpr std::uint64_t kSampleEvery = 10000;
    constexpr std::uint64_t kWarmUp = 40000;
    testing_support::GameHarness h(11, "android");
    h.load("Menu");
    std::mt19937 rng(20261224);
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
    };
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    auto real = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };

    std::vector<std::size_t> samples;
    std::size_t scenes = 0;
    std::string lastScene;
    auto& e = h.engine();
    while (e.time.frameCount < kFrames) {
        if (e.scene().name() != lastScene) {
            lastScene = e.scene().name();
            ++scenes;
        }
        if (e.keyboard.active()) {
            e.keyboard.type(chance(50) ? "Farm \xF0\x9F\x8F\xA0" : "\xFF\x80 bad");
            if (chance(50)) e.keyboard.submit();
        }
        if (chance(2)) h.ads().forceLoaded(chance(50));
        if (chance(3)) e.input.scriptedAxes = engine::Vec2{real(-1, 1), real(-1, 1)};
        int what = std::uniform_int_distribution<int>(0, 99)(rng);
        if (what < 6) {
            auto buttons = pressableButtons(e);
            if (!buttons.empty()) h.tap(buttons[pick(buttons.size())]);
        } else if (what < 16 && e.scene().name() == "Staza1") {
            auto* cam = e.scene().mainCamera();
            if (cam) {
                auto p = cam->position();
                h.touchWorld(p.x + real(-8, 8), p.y + real(-5, 5));
            }
        } else if (what < 17 && e.scene().name() == "Staza1") {
            h.drag("invSlot" + std::to_string(pick(40)), "invSlot" + std::to_string(pick(40)));
        } else {
            h.frames(static_cast<int>(pick(20)) + 1);
        }
        if (e.time.frameCount / kSampleEvery > samples.size()) samples.push_back(liveHeapBytes());
    }
    std::printf("soak: %zu scene loads; live heap every %llu frames (KiB):", scenes,
                static_cast<unsigned long long>(kSampleEvery));
    for (std::size_t s : samples) std::printf(" %zu", s / 1024);
    std::printf("\n");
    std::printf("soak: %zu sounds kept, %zu ad calls recorded\n", e.audio.played.size(),
                h.ads().calls().size());

    EXPECT_GT(scenes, 10u) << "the run went through menus, games and end screens";
    // Flat after warm-up: the later half never holds much more than the earlier half did.
    std::size_t warm = kWarmUp / kSampleEvery;
    ASSERT_GT(samples.size(), warm + 4);
    std::size_t mid = warm + (samples.size() - warm) / 2;
    std::size_t earlier = *std::max_element(samples.begin() + static_cast<long>(warm),
                                            samples.begin() + static_cast<long>(mid));
    std::size_t later = *std::max_element(samples.begin() + static_cast<long>(mid), samples.end());
    EXPECT_LT(later, earlier + earlier / 10 + (4u << 20))
        << "live heap grows: " << earlier / 1024 << " KiB then " << later / 1024 << " KiB";
}
