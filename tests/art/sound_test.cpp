// The sounds as the game plays them: the right number of entries, each audible, none clipping,
// lengths that suit their use, and loops that join without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/sound_synth.hpp"

namespace {

class SoundTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { bank_ = new art::SoundBank(art::buildSounds()); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static const art::SoundBank& bank() { return *bank_; }

    static double rms(const engine::AudioClip& c, std::size_t from = 0,
                      std::size_t to = static_cast<std::size_t>(-1)) {
        to = std::min(to, c.pcm().size());
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += double(c.pcm()[i]) * double(c.pcm()[i]);
        return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
    }
    static int peak(const engine::AudioClip& c) {
        int p = 0;
        for (auto s : c.pcm()) p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    }

  private:
    static inline art::SoundBank* bank_ = nullptr;
};

struct Expect {
    const char* what;
    double minSeconds, maxSeconds, minRms;
    int maxPeak;
};

TEST_F(SoundTest, EveryEffectIsAudibleUnclippedAndShort) {
    ASSERT_EQ(bank().effects.size(), static_cast<std::size_t>(art::kEffectCount));
    for (std::size_t k = 0; k < bank().effects.size(); ++k) {
        SCOPED_TRACE("effect " + std::to_string(k));
        ASSERT_NE(bank().effects[k], nullptr);
        const engine::AudioClip& c = *bank().effects[k];
        EXPECT_EQ(c.sampleRate, 22050);
        EXPECT_GE(c.seconds(), 0.05);
        EXPECT_LE(c.seconds(), 1.5);
        EXPECT_GT(rms(c), 600.0);
        EXPECT_LT(peak(c), 32000);
        EXPECT_GT(peak(c), 8000);
    }
}

TEST_F(SoundTest, LongerSoundsSuitTheirUse) {
    struct Case {
        const char* name;
        engine::ClipPtr clip;
        Expect expect;
    };
    const Case cases[] = {
        {"explosion", bank().explosion, {"boom", 0.8, 1.5, 2000, 32000}},
        {"steps", bank().steps, {"loop", 0.4, 0.6, 300, 32000}},
        // The tune plays under everything: gentle.
        {"tune", bank().tune, {"music", 8.0, 16.0, 800, 17000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.clip, nullptr);
        EXPECT_EQ(c.clip->sampleRate, 22050);
        EXPECT_GE(c.clip->seconds(), c.expect.minSeconds);
        EXPECT_LE(c.clip->seconds(), c.expect.maxSeconds);
        EXPECT_GT(rms(*c.clip), c.expect.minRms);
        EXPECT_LT(peak(*c.clip), c.expect.maxPeak);
    }
}

TEST_F(SoundTest, EffectsThatShareAMeaningStillSoundDifferent) {
    auto differs = [&](int a, int b) {
        const auto& x = bank().effects[static_cast<std::size_t>(a)]->pcm();
        const auto& y = bank().effects[static_cast<std::size_t>(b)]->pcm();
        return x != y;
    };
    EXPECT_TRUE(differs(8, 9));    // two hurt cries
    EXPECT_TRUE(differs(14, 15));  // two groans
    EXPECT_TRUE(differs(16, 18));  // pig call and pig touched
    EXPECT_TRUE(differs(10, 11));  // chicken call and chicken touched
    // The named effects are each their own sound.
    const int named[] = {2, 3, 4, 7, 8, 10, 11, 12, 14, 16, 17, 18, 19};
    for (int a : named)
        for (int b : named)
            if (a < b) {
                EXPECT_TRUE(differs(a, b)) << a << " vs " << b;
            }
}

TEST_F(SoundTest, ClicksStaySoft) {
    // The unused entries are short and quieter than the real effects around them.
    for (int k : {0, 1, 5, 6, 13}) {
        const engine::AudioClip& c = *bank().effects[static_cast<std::size_t>(k)];
        EXPECT_LE(c.seconds(), 0.1) << k;
        EXPECT_LT(rms(c), rms(*bank().effects[3])) << k;
    }
}

TEST_F(SoundTest, LoopsJoinWithoutAClick) {
    for (const engine::ClipPtr& clip : {bank().steps, bank().tune}) {
        SCOPED_TRACE(clip->name);
        const auto& s = clip->pcm();
        ASSERT_GT(s.size(), 1000u);
        int largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::abs(int(s[i]) - int(s[i - 1])));
        int seam = std::abs(int(s.front()) - int(s.back()));
        EXPECT_LE(seam, largestStep);
        EXPECT_LT(seam, 4000);
    }
    // The footsteps die away well before the loop comes round again.
    const engine::AudioClip& steps = *bank().steps;
    std::size_t tail = steps.pcm().size() - steps.pcm().size() / 10;
    EXPECT_LT(rms(steps, tail), rms(steps) / 20);
    // The tune does not stop for a breath: every second of it has sound.
    const engine::AudioClip& tune = *bank().tune;
    for (std::size_t second = 0; second + 22050 <= tune.pcm().size(); second += 22050)
        EXPECT_GT(rms(tune, second, second + 22050), 400.0) << "second " << second / 22050;
}

TEST_F(SoundTest, BuildIsDeterministic) {
    art::SoundBank again = art::buildSounds();
    ASSERT_EQ(again.effects.size(), bank().effects.size());
    for (std::size_t k = 0; k < again.effects.size(); ++k)
        EXPECT_EQ(again.effects[k]->pcm(), bank().effects[k]->pcm()) << k;
    EXPECT_EQ(again.explosion->pcm(), bank().explosion->pcm());
    EXPECT_EQ(again.steps->pcm(), bank().steps->pcm());
    EXPECT_EQ(again.tune->pcm(), bank().tune->pcm());
}

TEST(SoundBank, TheTuneIsComposedOnlyWhenFirstPlayed) {
    art::SoundBank fresh = art::buildSounds();
    const engine::AudioClip& tune = *fresh.tune;
    EXPECT_TRUE(tune.samples.empty()) << "building the sounds does not compose it";
    // Eight bars of four beats at 128 beats a minute.
    EXPECT_NEAR(tune.seconds(), 8 * 4 * 60.0 / 128, 1e-9);
    const auto& pcm = tune.pcm();
    EXPECT_NEAR(static_cast<double>(pcm.size()) / tune.sampleRate, 8 * 4 * 60.0 / 128, 0.01);
    EXPECT_NEAR(tune.seconds(), 8 * 4 * 60.0 / 128, 0.01) << "the same length once made";
}

}  // namespace
