// Requests a scene starts: polled once a frame, read through the engine, let go of with their
// holder, and cancelled when the scene is left. Pictures decoded at run time go with their scene.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "engine/engine_harness.hpp"
#include "engine/ui.hpp"

namespace {

using enginetest::EngineHarness;

// A client whose requests finish when the test says so; it records polls and cancels.
class ScriptedHttp : public engine::HttpClient {
  public:
    // Ids count up from 1 in the order requests are made, so a test whose scene makes one fetch
    // can name it as request 1. The size argument is ignored. The entry stays Pending until
    // finish() replaces it or cancel() erases it.
    engine::RequestId get(const std::string& url, std::size_t) override {
        engine::RequestId id = next_++;
        requests_[id].state = engine::HttpState::Pending;
        urls[id] = url;
        return id;
    }
    void poll() override { ++polls; }
    // The pointer leads into the map, whose nodes do not move when other requests are added, so it
    // stays good until that id is cancelled. An unknown or cancelled id gives null.
    const engine::HttpResult* result(engine::RequestId id) const override {
        auto it = requests_.find(id);
        return it == requests_.end() ? nullptr : &it->second;
    }
    void cancel(engine::RequestId id) override {
        // erase returns 0 for an id that is not held, so cancelling the same request twice records
        // it once. The tests compare the whole list and would notice a request given up under the
        // wrong id.
        if (requests_.erase(id)) cancelled.push_back(id);
    }
    std::size_t pendingCount() const override {
        std::size_t n = 0;
        // The comparison adds 1 for a pending request and 0 otherwise. Finished requests stay in
        // the map until cancelled, but do not count here.
        for (const auto& [id, r] : requests_) n += r.state == engine::HttpState::Pending;
        return n;
    }
    void finish(engine::RequestId id, std::string body) {
        // Overwrites the entry in place, so a pointer obtained earlier from result() sees the new
        // state. operator[] would create an entry for an unknown id, so pass one that get()
        // returned and that was not cancelled.
        requests_[id] = {engine::HttpState::Ok, 200, std::move(body), engine::HttpError::None, ""};
    }
    int polls = 0;
    std::vector<engine::RequestId> cancelled;
    std::map<engine::RequestId, std::string> urls;

  private:
    engine::RequestId next_ = 1;
    std::map<engine::RequestId, engine::HttpResult> requests_;
};

// Holds one fetch for as long as it lives.
class Fetcher : public engine::Behaviour<Fetcher> {
  public:
    static constexpr std::string_view kTypeName = "Fetcher";
    std::string url = "http://127.0.0.1/a";
    void start() override { fetch.start(engine(), url, 1024); }
    engine::Fetch fetch;
};

// Accepts the exact bytes "pic" and gives a single pixel for them; anything else fails with a
// fixed message the tests compare word for word. decode() keeps no state, which matters because it
// runs on the engine's worker thread.
class PassThroughDecoder : public engine::PictureDecoder {
  public:
    std::optional<engine::Picture> decode(std::string_view bytes, std::string& error) const override {
        if (bytes != "pic") {
            error = "not a picture";
            return std::nullopt;
        }
        return engine::Picture{1, 1, {0xFF00FF00u}};
    }
};

struct FetchTest : ::testing::Test {
    EngineHarness h;
    std::shared_ptr<ScriptedHttp> http = std::make_shared<ScriptedHttp>();
    // The client is set before any scene is loaded, so a Fetcher finds it when its start hook
    // runs. The test keeps its own pointer to read the polls and cancels.
    FetchTest() { h.engine.setHttpClient(http); }
    // Runs frames until the decode has a result, for at most a few seconds: it is made on the
    // engine's worker thread.
    bool decoded(engine::DecodeId id) {
        // A steady clock is used so that a change of the system time can neither cut the wait
        // short nor stretch it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < until) {
            h.frames(1);
            // Looked up afresh after each frame rather than kept across frames. Null means the
            // engine holds no such decode, so waiting longer would be pointless.
            const engine::PictureDecode* d = h.engine.decoded(id);
            if (!d) return false;
            if (d->done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    Fetcher* fetcherScene() {
        Fetcher* f = nullptr;
        // The builder writes to a local variable by reference, which works because the first load
        // of a harness builds the scene before load() returns. Called while a scene is running,
        // this would return null and leave the builder with a dangling reference.
        h.load([&f](engine::Scene& s) { f = &s.create("fetcher").addComponent<Fetcher>(); });
        return f;
    }
};

TEST_F(FetchTest, TheClientIsPolledOnceAFrame) {
    fetcherScene();
    // Counted from here so that polls made while loading, if any, do not disturb the count of
    // five.
    int before = http->polls;
    h.frames(5);
    EXPECT_EQ(http->polls - before, 5);
}

TEST_F(FetchTest, ALoadedResultIsReadThroughTheHolder) {
    Fetcher* f = fetcherScene();
    ASSERT_NE(f->fetch.result(), nullptr);
    EXPECT_FALSE(f->fetch.result()->done());
    http->finish(1, "body");
    h.frames(1);
    ASSERT_TRUE(f->fetch.result()->ok());
    EXPECT_EQ(f->fetch.result()->body, "body");
}

TEST_F(FetchTest, LeavingTheSceneCancelsWhatItStillHolds) {
    fetcherScene();
    EXPECT_EQ(h.engine.requestsHeld(), 1u);
    h.load([](engine::Scene& s) { s.create("empty"); });
    h.frames(1);  // the load happens at the end of the frame
    EXPECT_EQ(http->cancelled, std::vector<engine::RequestId>{1});
    EXPECT_EQ(h.engine.requestsHeld(), 0u);
    EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(FetchTest, RemovingTheHolderLetsGoOfItsRequest) {
    Fetcher* f = fetcherScene();
    h.frames(1);
    // The Fetch is a member of the component, so its request is given up when the component is
    // freed, not by any call in the test.
    h.scene().destroy(f->gameObject());
    h.frames(2);
    EXPECT_EQ(http->cancelled, std::vector<engine::RequestId>{1});
    EXPECT_EQ(h.engine.requestsHeld(), 0u);
}

TEST_F(FetchTest, StartingAgainLetsGoOfTheFirstRequest) {
    Fetcher* f = fetcherScene();
    // Request 1 is dropped and request 2 takes its place, so the number held stays at 1 instead of
    // growing to 2.
    f->fetch.start(h.engine, "http://127.0.0.1/b", 10);
    EXPECT_EQ(http->cancelled, std::vector<engine::RequestId>{1});
    EXPECT_EQ(h.engine.requestsHeld(), 1u);
}

TEST_F(FetchTest, WithoutAClientEveryFetchFailsAtOnce) {
    // The client is taken away before the scene loads, so the fetch meets no client in its start
    // hook. It still gets a result to read, already failed, instead of a null pointer.
    h.engine.setHttpClient(nullptr);
    Fetcher* f = fetcherScene();
    const engine::HttpResult* r = f->fetch.result();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->state, engine::HttpState::Failed);
    EXPECT_EQ(r->error, engine::HttpError::NoNetwork);
}

TEST_F(FetchTest, PicturesGoWithTheSceneThatMadeThem) {
    h.engine.setPictureDecoder(std::make_shared<PassThroughDecoder>());
    fetcherScene();
    const engine::DecodeId good = h.engine.decodePicture("pic");
    const engine::DecodeId junk = h.engine.decodePicture("junk");
    ASSERT_TRUE(decoded(good) && decoded(junk));
    const engine::PictureId id = h.engine.decoded(good)->picture;
    // Id 0 stands for no picture, as the failed decode below shows.
    ASSERT_NE(id, 0u);
    EXPECT_NE(h.engine.pictures().find(id), nullptr);
    EXPECT_EQ(h.engine.decoded(junk)->state, engine::DecodeState::Failed);
    EXPECT_EQ(h.engine.decoded(junk)->picture, 0u);
    EXPECT_EQ(h.engine.decoded(junk)->error, "not a picture");
    h.load([](engine::Scene& s) { s.create("empty"); });
    h.frames(1);
    EXPECT_EQ(h.engine.pictures().find(id), nullptr);
    EXPECT_EQ(h.engine.pictures().size(), 0u);
    EXPECT_EQ(h.engine.decodesHeld(), 0u);
}

TEST_F(FetchTest, WithoutADecoderNoPictureIsMade) {
    // No frame is run here: without a decoder the failure can be read straight away, with an error
    // text.
    const engine::DecodeId id = h.engine.decodePicture("pic");
    const engine::PictureDecode* d = h.engine.decoded(id);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->state, engine::DecodeState::Failed);
    EXPECT_EQ(d->picture, 0u);
    EXPECT_FALSE(d->error.empty());
}

TEST_F(FetchTest, AnImageShowsItsPictureWhileTheEngineHoldsIt) {
    h.engine.setPictureDecoder(std::make_shared<PassThroughDecoder>());
    engine::Image* img = nullptr;
    h.load([&img](engine::Scene& s) {
        auto& canvas = s.create("canvas");
        canvas.addComponent<engine::Canvas>();
        auto& o = s.create("pic", &canvas);
        auto& r = o.addComponent<engine::UIRect>();
        r.anchorMin = r.anchorMax = {0.5f, 0.5f};
        r.size = {100, 50};
        img = &o.addComponent<engine::Image>();
    });
    // Decoded after the load, because pictures go with the scene that was running when they were
    // made.
    const engine::DecodeId id = h.engine.decodePicture("pic");
    ASSERT_TRUE(decoded(id));
    img->picture = h.engine.decoded(id)->picture;
    auto list = h.engine.buildDrawList();
    int pictures = 0;
    // The list may hold other commands, so only picture commands are checked, and the count below
    // proves that exactly one was drawn.
    for (const auto& c : list.cmds)
        if (c.kind == engine::DrawKind::Picture) {
            ++pictures;
            EXPECT_EQ(c.pictureId, img->picture);
            ASSERT_NE(c.picture, nullptr);
            EXPECT_EQ(c.picture->pixels.front(), 0xFF00FF00u);
        }
    EXPECT_EQ(pictures, 1);
}

}  // namespace
