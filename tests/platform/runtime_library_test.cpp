// Each library the game opens on first use, pointed at a name no system has: the feature takes
// its own failure path (no sound, no picture, text by estimate, a failed request), says why once,
// and nothing crashes.
#include "platform/loader/runtime_library.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/http.hpp"
#include "engine/text_fit.hpp"
#include "platform/curl/http_client.hpp"
#include "platform/sdl/audio_mixer.hpp"
#include "platform/sdl/picture_decoder.hpp"
#include "platform/sdl/png_encoder.hpp"
#include "platform/sdl/text_measurer.hpp"
#include "support/picture_bytes.hpp"

namespace {

using platform::runtime::Library;

// Every test that needs an absent library shares this name, and the same text is looked for in the
// messages and errors.
constexpr const char* kNowhere = "libblockhouse-not-there.so.0";
// How the game says it, once for each library it cannot open.
const std::string kSaid = std::string("cannot load ") + kNowhere;

// The search resumes one character past each match, so overlapping matches would count as well.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Points one library at a missing name for the test's length, then back at the build's.
class MissingLibrary : public ::testing::Test {
  protected:
    // Call this once per test, before creating the object under test. It remembers one library for
    // TearDown, and GoogleTest allows only one stderr capture at a time.
    void miss(Library lib) {
        lib_ = lib;
        platform::runtime::useSonames(lib, kNowhere);
        ::testing::internal::CaptureStderr();
        capturing_ = true;
    }
    // What was said on stderr since miss().
    std::string said() {
        // Cleared first so that TearDown does not end the same capture a second time.
        capturing_ = false;
        return ::testing::internal::GetCapturedStderr();
    }
    void TearDown() override {
        // An ASSERT that fails before said() leaves the capture running. Ending it here lets the
        // next test start its own.
        if (capturing_) said();
        // TearDown also runs after a failed or skipped body, so the missing name does not carry
        // over to later tests in the same process.
        platform::runtime::useSonames(lib_, "");
    }

  private:
    Library lib_ = Library::Mixer;
    bool capturing_ = false;
};

TEST_F(MissingLibrary, TheMixerRunsSilent) {
    miss(Library::Mixer);
    platform::AudioMixer mixer;
    EXPECT_FALSE(mixer.isOpen());
    auto clip = std::make_shared<engine::AudioClip>();
    // The clip holds real, non-zero samples, so a voice that does not play is down to the closed
    // mixer and not to an empty clip.
    clip->samples.assign(2205, 1000);
    mixer.apply({{engine::AudioAction::Play, 1, clip, 1.0f, false}});
    EXPECT_FALSE(mixer.isPlaying(1));
    // A second mixer meets the same missing library while the capture is still running; the count
    // below shows that the message is not repeated for each object.
    platform::AudioMixer second;
    EXPECT_FALSE(second.isOpen());
    const std::string err = said();
    EXPECT_EQ(count(err, kSaid), 1) << "said once, naming the library: " << err;
    EXPECT_NE(err.find("without sound"), std::string::npos) << err;
}

TEST_F(MissingLibrary, PicturesFailToDecodeAndToEncodeWithAReason) {
    const std::string png = testing_support::pngBytes(3, 2, 0xFF336699u);  // while it is there
    ASSERT_FALSE(png.empty());
    miss(Library::Image);
    platform::SdlPictureDecoder decoder;
    // Each failed decode must give its reason to the caller, though stderr hears it once. The
    // error string is new on each pass, so the second cannot pass on text left by the first.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string error;
        EXPECT_FALSE(decoder.decode(png, error).has_value());
        EXPECT_NE(error.find(kNowhere), std::string::npos) << error;
    }
    const std::uint32_t pixels[4] = {0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu};
    EXPECT_FALSE(platform::encodePng(pixels, 2, 2).has_value());
    const std::string err = said();
    EXPECT_EQ(count(err, kSaid), 1) << err;
    EXPECT_NE(err.find("without pictures"), std::string::npos) << err;
}

TEST_F(MissingLibrary, TextIsMeasuredByTheEstimate) {
    miss(Library::Font);
    platform::TtfTextMeasurer measurer;
    // The expected widths and heights come from the estimator itself, so this test stays valid if
    // its formula is tuned.
    engine::EstimatedTextMeasurer estimate;
    EXPECT_FALSE(measurer.ok());
    EXPECT_EQ(measurer.lineWidth("PLAY", 32, true), estimate.lineWidth("PLAY", 32, true));
    EXPECT_EQ(measurer.lineSkip(32), estimate.lineSkip(32));
    EXPECT_EQ(measurer.lineHeight(20, false), estimate.lineHeight(20, false));
    EXPECT_EQ(count(said(), kSaid), 1);
}

TEST_F(MissingLibrary, ARequestFailsAtOnce) {
    miss(Library::Http);
    platform::CurlHttpClient client;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const engine::RequestId id = client.get("http://127.0.0.1:9/promo.png", 1024);
        // The result is read before any poll(), so get() itself must have recorded the failure
        // under a usable id.
        const engine::HttpResult* r = client.result(id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->state, engine::HttpState::Failed);
        // Polling with nothing in flight and cancelling a request that has already failed must
        // both be harmless.
        client.poll();
        client.cancel(id);
    }
    EXPECT_EQ(client.pendingCount(), 0u);
    const std::string err = said();
    EXPECT_EQ(count(err, kSaid), 1) << err;
    EXPECT_NE(err.find("without the network"), std::string::npos) << err;
}

TEST_F(MissingLibrary, ALaterNameThatExistsIsOpenedAgain) {
    miss(Library::Font);
    platform::TtfTextMeasurer without;
    EXPECT_FALSE(without.ok());
    // Ends the capture; the text is dropped because this test is about reopening.
    said();
    // Changing the names must also clear the remembered failure, or the second measurer would stay
    // on the estimate.
    platform::runtime::useSonames(Library::Font, "");
    platform::TtfTextMeasurer with;
    if (!with.ok()) GTEST_SKIP() << "the game's font is not installed";
    EXPECT_TRUE(platform::runtime::loaded(Library::Font));
    EXPECT_GT(with.lineWidth("PLAY", 32, false), 0);
}

TEST(RuntimeLibrary, TriesEachNameInTurn) {
    // Names are separated by spaces and tried from the left, so open() has to get past the missing
    // first one to reach the real library.
    platform::runtime::useSonames(
        Library::Font, std::string(kNowhere) + " " + platform::runtime::sonames(Library::Font));
    EXPECT_NE(platform::runtime::open(Library::Font), nullptr);
    EXPECT_NE(platform::runtime::symbol(Library::Font, "TTF_Init"), nullptr);
    EXPECT_EQ(platform::runtime::symbol(Library::Font, "TTF_NoSuchFunction"), nullptr);
    // This test has no fixture to restore the names. The checks above are EXPECTs, which carry on
    // after a failure, so this line is still reached.
    platform::runtime::useSonames(Library::Font, "");
}

}  // namespace
