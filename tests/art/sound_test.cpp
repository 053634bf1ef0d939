// The sounds as the game plays them: the right number of entries, each audible, none clipping,
// lengths that suit their use, and loops that join without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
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

// How often the wave crosses zero a second: twice its pitch for a plain tone.
double crossingsPerSecond(const engine::AudioClip& c, double from, double to) {
    const auto& s = c.pcm();
    auto a = static_cast<std::size_t>(from * c.sampleRate);
    auto b = std::min(s.size(), static_cast<std::size_t>(to * c.sampleRate));
    int crossings = 0;
    for (std::size_t i = a + 1; i < b; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0) ? 1 : 0;
    return b > a ? crossings * double(c.sampleRate) / double(b - a) : 0.0;
}

struct Cue {
    const char* name;
    engine::ClipPtr art::SoundBank::*clip;
    double minSeconds, maxSeconds;
};

const Cue kCues[] = {
    {"click", &art::SoundBank::click, 0.025, 0.06},
    {"countdownBeep", &art::SoundBank::countdownBeep, 0.08, 0.3},
    {"countdownGo", &art::SoundBank::countdownGo, 0.2, 0.8},
    {"tick", &art::SoundBank::tick, 0.015, 0.05},
    {"jingleComplete", &art::SoundBank::jingleComplete, 1.0, 1.5},
    {"jingleUnfinished", &art::SoundBank::jingleUnfinished, 0.8, 1.3},
    {"fanfare", &art::SoundBank::fanfare, 1.2, 1.9},
};

TEST_F(SoundTest, InterfaceAndChallengeCuesAreAudibleUnclippedAndSized) {
    // As loud as the effects they play among: within a factor of three of a typical one.
    std::vector<double> levels;
    for (int k : {2, 3, 4, 7, 8, 10, 11, 12, 14, 16, 17, 18, 19})
        levels.push_back(rms(*bank().effects[static_cast<std::size_t>(k)]));
    std::sort(levels.begin(), levels.end());
    double typical = levels[levels.size() / 2];
    for (const Cue& cue : kCues) {
        SCOPED_TRACE(cue.name);
        const engine::ClipPtr& clip = bank().*cue.clip;
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, cue.name);
        EXPECT_EQ(clip->sampleRate, 22050);
        EXPECT_GE(clip->seconds(), cue.minSeconds);
        EXPECT_LE(clip->seconds(), cue.maxSeconds);
        EXPECT_LT(peak(*clip), 32000);
        EXPECT_GT(peak(*clip), 8000);
        EXPECT_GT(rms(*clip), typical / 3);
        EXPECT_LT(rms(*clip), typical * 3);
        // Each dies away inside its clip instead of being cut off with a click.
        const auto& s = clip->pcm();
        std::size_t tail = s.size() - std::min<std::size_t>(s.size() / 10, 110);
        EXPECT_LT(rms(*clip, tail), rms(*clip) / 8);
        EXPECT_LT(std::abs(int(s.back())), 1000);
    }
}

TEST_F(SoundTest, CuesSoundLikeWhatTheyMean) {
    const engine::AudioClip& beep = *bank().countdownBeep;
    const engine::AudioClip& go = *bank().countdownGo;
    // Go is higher and longer than the beeps before it.
    EXPECT_GT(go.seconds(), beep.seconds() * 1.5);
    EXPECT_GT(crossingsPerSecond(go, 0.0, 0.1), crossingsPerSecond(beep, 0.0, 0.1) * 1.4);
    // The unfinished phrase falls: its last note sits well below its first.
    const engine::AudioClip& sad = *bank().jingleUnfinished;
    EXPECT_GT(crossingsPerSecond(sad, 0.02, 0.15), crossingsPerSecond(sad, 0.6, 0.75) * 1.2);
    // Every cue is its own sound, and none repeats an effect.
    std::vector<const engine::AudioClip*> all;
    for (const Cue& cue : kCues) all.push_back((bank().*cue.clip).get());
    for (const auto& e : bank().effects) all.push_back(e.get());
    for (std::size_t a = 0; a < std::size(kCues); ++a)
        for (std::size_t b = 0; b < all.size(); ++b)
            if (a != b) {
                EXPECT_NE(all[a]->pcm(), all[b]->pcm()) << all[a]->name << " vs " << all[b]->name;
            }
}

TEST_F(SoundTest, BuildIsDeterministic) {
    art::SoundBank again = art::buildSounds();
    ASSERT_EQ(again.effects.size(), bank().effects.size());
    for (std::size_t k = 0; k < again.effects.size(); ++k)
        EXPECT_EQ(again.effects[k]->pcm(), bank().effects[k]->pcm()) << k;
    EXPECT_EQ(again.explosion->pcm(), bank().explosion->pcm());
    EXPECT_EQ(again.steps->pcm(), bank().steps->pcm());
    EXPECT_EQ(again.tune->pcm(), bank().tune->pcm());
    for (const Cue& cue : kCues)
        EXPECT_EQ((again.*cue.clip)->pcm(), (bank().*cue.clip)->pcm()) << cue.name;
}

// Every clip of the bank, in one list.
std::vector<engine::ClipPtr> everyClip(const art::SoundBank& b) {
    std::vector<engine::ClipPtr> all = b.effects;
    for (const auto& c : {b.explosion, b.steps, b.tune, b.click, b.countdownBeep, b.countdownGo,
                          b.tick, b.jingleComplete, b.jingleUnfinished, b.fanfare})
        all.push_back(c);
    return all;
}

std::uint64_t fingerprint(const std::vector<std::int16_t>& samples) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the samples' bytes, low byte first
    for (std::int16_t sample : samples) {
        const auto u = static_cast<std::uint16_t>(sample);
        for (int shift : {0, 8}) {
            h ^= (u >> shift) & 0xFFu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

TEST(SoundBank, EverySoundHasTheSamplesItWasMadeWith) {
    // The samples as the sounds were first made, before any of them was put off to its first
    // play: making them later must not change one sample.
    struct Made {
        const char* name;
        std::size_t count;
        std::uint64_t fingerprint;
    };
    static const Made kMade[] = {
        {"click0", 1323, 0x5b2bb6f2b2f6dc12ull},
        {"click1", 1323, 0x3da4ad1663057905ull},
        {"blockPlaced", 3528, 0x76dca072b5d7a75eull},
        {"objectBroken", 6615, 0xdd2e60cb6567f528ull},
        {"eating", 11025, 0xf8d134458f89ad48ull},
        {"click5", 1323, 0x50c14da4e757af8full},
        {"click6", 1323, 0xf8794cf70c66b1beull},
        {"stoneMade", 20948, 0xbaaa84b71f7869b5ull},
        {"hurt", 6615, 0x4ce3ba68ff95aa14ull},
        {"hurt2", 6615, 0x1b85d4fb6199b970ull},
        {"chickenCall", 13671, 0xd6b06e452b19ca9full},
        {"chickenTouched", 6615, 0xdb592cac8385b9a0ull},
        {"pickup", 4410, 0xcc4afce781317ebfull},
        {"click13", 1323, 0x8dddc1b1dfefe0aeull},
        {"zombieGroan", 24255, 0xd045e8adf7681bd8ull},
        {"zombieGroan2", 27563, 0x0b40e79c9ad065d5ull},
        {"pigCall", 9261, 0x8b5274921db8ac06ull},
        {"sheepCall", 15435, 0x1e50fbe068a154faull},
        {"pigTouched", 7938, 0x92d181503ab72b04ull},
        {"swordHit", 4851, 0xf656945a0fab6aa7ull},
        {"explosion", 24255, 0x913756658f8a5fa3ull},
        {"steps", 11025, 0xb3726abf17165e01ull},
        {"tune", 330750, 0x1ccf2727a18559e5ull},
        {"click", 882, 0x453e6ee9f434bcb7ull},
        {"countdownBeep", 3528, 0x8f1070b79cfee5b7ull},
        {"countdownGo", 11025, 0x4e83b4e161959809ull},
        {"tick", 662, 0x01133e013340368bull},
        {"jingleComplete", 27563, 0x86065710573f82a4ull},
        {"jingleUnfinished", 23152, 0xec7322cba5da9309ull},
        {"fanfare", 34178, 0x12add02435a6adf2ull},
    };
    const auto all = everyClip(art::buildSounds());
    ASSERT_EQ(all.size(), std::size(kMade));
    for (std::size_t k = 0; k < all.size(); ++k) {
        SCOPED_TRACE(kMade[k].name);
        EXPECT_EQ(all[k]->name, kMade[k].name);
        EXPECT_EQ(all[k]->pcm().size(), kMade[k].count);
        EXPECT_EQ(fingerprint(all[k]->pcm()), kMade[k].fingerprint);
    }
}

TEST(SoundBank, NoSoundIsMadeBeforeItIsPlayedAndItsLengthIsKnownBefore) {
    const auto all = everyClip(art::buildSounds());
    for (const auto& clip : all) {
        SCOPED_TRACE(clip->name);
        EXPECT_TRUE(clip->samples.empty()) << "building the bank makes no samples";
        const double before = clip->seconds();
        const double made = static_cast<double>(clip->pcm().size()) / clip->sampleRate;
        // The audio source times the play by the length it reads before the samples exist.
        EXPECT_EQ(before, made);
        EXPECT_EQ(clip->seconds(), made);
    }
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
