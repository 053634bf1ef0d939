// The menu while its promotion panel waits on a server that never answers, against the menu with
// no network: a frame must cost the same, since no frame ever waits for the network. And the menu
// while the server sends a hostile picture: how long until it is refused, and the longest frame
// meanwhile (a picture is decoded off the frame loop, so no frame waits for that either).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "../tests/platform/local_http_server.hpp"
#include "../tests/support/picture_bytes.hpp"
#include "ads/load_picture.hpp"
#include "game_fixture.hpp"
#include "platform/curl/http_client.hpp"
#include "platform/sdl/picture_decoder.hpp"

namespace {

void menuFrames(benchmark::State& state, bool stalledServer) {
    testing_http::LocalHttpServer server;
    server.on("/promo.txt", testing_http::Reply::stall());
    bench::Game g;
    if (stalledServer) {
        g.engine.setHttpClient(std::make_shared<platform::CurlHttpClient>());
        g.assets.promoTextAndroid = server.url("/promo.txt");
    }
    g.engine.loadScene("Menu");
    for (int i = 0; i < 10; ++i) g.engine.frame();
    for (auto _ : state) {
        // 600 frames: ten seconds of menu at 60 a second.
        for (int i = 0; i < 600; ++i) g.engine.frame();
    }
    // The panel's request is still on its way after all those frames.
    state.counters["pending"] = static_cast<double>(g.engine.http().pendingCount());
}

void BM_Menu600FramesOffline(benchmark::State& state) {
    menuFrames(state, false);
}
void BM_Menu600FramesPromotionServerStalled(benchmark::State& state) {
    menuFrames(state, true);
}

// Menus started against a server sending this picture, each run until the panel shows or gives
// up (at most 30 s). Counters: milliseconds from the menu's start to that, the longest frame,
// frames a second of real time meanwhile, and whether the panel showed.
void menuReceiving(benchmark::State& state, const std::string& picture) {
    using Clock = std::chrono::steady_clock;
    testing_http::LocalHttpServer server;
    server.on("/picture", testing_http::Reply::text(200, picture));
    server.on("/promo.txt",
              testing_http::Reply::text(
                  200, "POCETAK!!!" + server.url("/store") + "KRAJ!!!POCETAK2!!!" +
                           server.url("/picture") + "KRAJ2!!!POCETAK3!!!" + server.url("/store") +
                           "KRAJ3!!!POCETAK4!!!" + server.url("/picture") + "KRAJ4!!!"));
    double settledMs = 0, longestMs = 0, frames = 0, shown = 0;
    for (auto _ : state) {
        bench::Game g;
        g.engine.setHttpClient(std::make_shared<platform::CurlHttpClient>());
        g.engine.setPictureDecoder(std::make_shared<platform::SdlPictureDecoder>());
        g.assets.promoTextAndroid = server.url("/promo.txt");
        g.engine.loadScene("Menu");
        auto* loader = g.scene().find("promoPicture")->getComponent<game::loadPicture>();
        const auto start = Clock::now();
        while (!loader->loadedImg && loader->failure.empty() &&
               Clock::now() - start < std::chrono::seconds(30)) {
            const auto before = Clock::now();
            g.engine.frame();
            const auto after = Clock::now();
            longestMs = std::max(longestMs,
                                 std::chrono::duration<double, std::milli>(after - before).count());
            ++frames;
            // Paced a little, as a display would: the network and the worker get the time.
            std::this_thread::sleep_until(before + std::chrono::microseconds(1000));
        }
        settledMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        shown += loader->loadedImg ? 1 : 0;
        if (!loader->loadedImg && loader->failure.empty()) state.SkipWithError("never settled");
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["settledMs"] = settledMs / runs;
    state.counters["longestFrameMs"] = longestMs;
    state.counters["framesPerSecond"] = frames / (settledMs / 1000.0);
    state.counters["shown"] = shown / runs;
    state.counters["kilobytes"] = static_cast<double>(picture.size()) / 1024.0;
}

void BM_MenuReceivingA2048PngForReference(benchmark::State& state) {
    menuReceiving(state, testing_support::pngBytes(2048, 2048, 0xFF3366CCu));
}
void BM_MenuReceivingAJpegOf10000Scans(benchmark::State& state) {
    // 2048x2048, 160 KB of scans.
    menuReceiving(state, testing_support::withExtraScans(
                             testing_support::progressiveJpegBytes(2048, 2048, 0xFFC86432u), 9995));
}
void BM_MenuReceivingA4MbJpegOfScans(benchmark::State& state) {
    // As many 16-byte scans as fit in the largest picture the panel downloads.
    const std::string jpeg = testing_support::progressiveJpegBytes(2048, 2048, 0xFFC86432u);
    const long extra =
        (static_cast<long>(game::loadPicture::kMaxPictureBytes) - static_cast<long>(jpeg.size())) /
        16;
    menuReceiving(state, testing_support::withExtraScans(jpeg, extra));
    state.counters["scans"] = static_cast<double>(extra + 5);
}
void BM_MenuReceivingA56ByteGifOf4Gb(benchmark::State& state) {
    menuReceiving(state, testing_support::fourGigabyteGif());
}

}  // namespace

BENCHMARK(BM_MenuReceivingA2048PngForReference)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MenuReceivingAJpegOf10000Scans)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MenuReceivingA4MbJpegOfScans)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MenuReceivingA56ByteGifOf4Gb)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Menu600FramesOffline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Menu600FramesPromotionServerStalled)->Unit(benchmark::kMillisecond);
