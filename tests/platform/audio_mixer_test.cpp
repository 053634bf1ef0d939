// Runs on SDL's dummy audio driver (set by CTest), which mixes in real time into nothing.
#include "platform/sdl/audio_mixer.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::AudioAction;
using engine::AudioCommand;

// Builds a square wave that flips every 20 samples, a period of 40, which is about 551 Hz at the
// default rate. Half a second at 22050 Hz gives 11025 samples.
engine::ClipPtr makeClip(double seconds, int rate = 22050) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "tone";
    clip->sampleRate = rate;
    clip->samples.resize(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = static_cast<std::int16_t>((i / 20) % 2 ? 8000 : -8000);
    }
    return clip;
}

// Opens a new mixer for each test, so channels and cached clips start out empty. Without an audio
// device the tests are skipped rather than failed.
class AudioMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!mixer.isOpen()) GTEST_SKIP() << "no audio device (set SDL_AUDIODRIVER=dummy)";
    }
    platform::AudioMixer mixer;
    // The mixer runs in real time, so the clip lasts 30 seconds to be still playing when a test
    // looks at it.
    engine::ClipPtr longClip = makeClip(30);
};

TEST_F(AudioMixerTest, EachSourcePlaysOnItsOwnChannel) {
    mixer.apply({{AudioAction::Play, 1, longClip, 1.0f, false},
                 {AudioAction::Play, 2, longClip, 1.0f, true}});
    EXPECT_GE(mixer.channelOf(1), 0);
    EXPECT_GE(mixer.channelOf(2), 0);
    EXPECT_NE(mixer.channelOf(1), mixer.channelOf(2));
    EXPECT_TRUE(mixer.isPlaying(1));
    EXPECT_TRUE(mixer.isPlaying(2));
    EXPECT_EQ(mixer.cachedClips(), 1u);  // converted once for both
    EXPECT_EQ(mixer.channelOf(3), -1);
}

// The second clip differs in length and sample rate, so it needs a conversion of its own and the
// cache grows to two.
TEST_F(AudioMixerTest, PlayAgainReplacesOnTheSameChannel) {
    const engine::ClipPtr other = makeClip(20, 11025);
    mixer.apply({{AudioAction::Play, 7, longClip, 1.0f, false}});
    const int channel = mixer.channelOf(7);
    // Mix_GetChunk gives the chunk last put on the channel. A changed pointer shows that the sound
    // was replaced even though the channel number stayed the same.
    const Mix_Chunk* first = Mix_GetChunk(channel);
    mixer.apply({{AudioAction::Play, 7, other, 1.0f, false}});
    EXPECT_EQ(mixer.channelOf(7), channel);
    EXPECT_NE(Mix_GetChunk(channel), first);
    EXPECT_TRUE(mixer.isPlaying(7));
    EXPECT_EQ(mixer.cachedClips(), 2u);
}

TEST_F(AudioMixerTest, StopHaltsOnlyThatSource) {
    mixer.apply({{AudioAction::Play, 1, longClip, 1.0f, true},
                 {AudioAction::Play, 2, longClip, 1.0f, true}});
    // Both sources share one clip, so a stop that went by clip instead of by source would silence
    // source 2 as well.
    mixer.apply({{AudioAction::Stop, 1, longClip, 1.0f, true}});
    EXPECT_FALSE(mixer.isPlaying(1));
    EXPECT_TRUE(mixer.isPlaying(2));
    mixer.apply({{AudioAction::Stop, 99, nullptr, 1.0f, false}});  // never played: no effect
    EXPECT_TRUE(mixer.isPlaying(2));
}

TEST_F(AudioMixerTest, VolumeFollowsTheSource) {
    mixer.apply({{AudioAction::Play, 4, longClip, 0.5f, false}});
    const int channel = mixer.channelOf(4);
    // Passing -1 makes Mix_Volume report the level without changing it. Half of the 128-step range
    // is 64, and a quarter is 32.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    mixer.apply({{AudioAction::Volume, 4, longClip, 0.25f, false}});
    EXPECT_EQ(Mix_Volume(channel, -1), 32);
    mixer.apply({{AudioAction::Play, 4, longClip, 1.0f, false}});
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
}

TEST_F(AudioMixerTest, QuietChannelsAreReusedByNewSources) {
    mixer.apply({{AudioAction::Play, 1, longClip, 1.0f, false}});
    const int channel = mixer.channelOf(1);
    // Commands take effect in list order: the stop frees the channel before the play in the same
    // batch asks for one.
    mixer.apply({{AudioAction::Stop, 1, nullptr, 1.0f, false},
                 {AudioAction::Play, 2, longClip, 1.0f, false}});
    EXPECT_EQ(mixer.channelOf(2), channel);
    EXPECT_EQ(mixer.channelOf(1), -1);
    // Many sources at once get as many channels.
    std::vector<AudioCommand> many;
    for (std::uint64_t s = 10; s < 30; ++s)
        many.push_back({AudioAction::Play, s, longClip, 1.0f, true});
    mixer.apply(many);
    // Twenty new sources plus source 2, which is still playing, need 21 channels. Passing -1 only
    // asks for the current number.
    EXPECT_GE(Mix_AllocateChannels(-1), 21);
    for (std::uint64_t s = 10; s < 30; ++s) EXPECT_TRUE(mixer.isPlaying(s)) << s;
}

// Neither a clip without samples nor a null clip may start a channel or leave an entry in the
// cache.
TEST_F(AudioMixerTest, IgnoresEmptyClips) {
    auto empty = std::make_shared<engine::AudioClip>();
    mixer.apply(
        {{AudioAction::Play, 1, empty, 1.0f, false}, {AudioAction::Play, 2, nullptr, 1.0f, false}});
    EXPECT_FALSE(mixer.isPlaying(1));
    EXPECT_FALSE(mixer.isPlaying(2));
    EXPECT_EQ(mixer.cachedClips(), 0u);
}

// Scales to 0 through 128 and clamps outside that: 2.0 gives 128 and -1.0 gives 0.
TEST(AudioMixerVolume, MapsToMixerRange) {
    const std::pair<float, int> cases[] = {
        {0.0f, 0}, {0.5f, 64}, {1.0f, 128}, {2.0f, 128}, {-1.0f, 0}};
    for (auto [volume, expected] : cases)
        EXPECT_EQ(platform::AudioMixer::mixVolume(volume), expected) << volume;
}

}  // namespace
