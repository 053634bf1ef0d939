// The menu while its promotion panel waits on a server that never answers, against the menu with
// no network: a frame must cost the same, since no frame ever waits for the network.
#include <benchmark/benchmark.h>

#include "../tests/platform/local_http_server.hpp"
#include "game_fixture.hpp"
#include "platform/curl/http_client.hpp"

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

}  // namespace

BENCHMARK(BM_Menu600FramesOffline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Menu600FramesPromotionServerStalled)->Unit(benchmark::kMillisecond);
