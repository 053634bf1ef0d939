// Downloaded pictures are decoded on the engine's worker thread: frames go on while a decode runs,
// results arrive on the main loop, a decode past its time budget or of a scene left is thrown
// away, and the engine waits for the decode under way when it goes. Without threads a decode ends
// in the call that asks for it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_harness.hpp"

namespace {

using enginetest::EngineHarness;
using namespace std::chrono_literals;

// Decodes "pic" into a 2x1 picture once the test opens its gate, anything else into a refusal;
// "throw" throws. It notes every call and the thread it ran on. A closed gate gives up after a
// while, so that a decode made on the frame loop shows as a failure rather than a hang.
class GatedDecoder : public engine::PictureDecoder {
  public:
    explicit GatedDecoder(bool startOpen = false) : open_(startOpen) {}

    std::optional<engine::Picture> decode(std::string_view bytes,
                                          std::string& error) const override {
        std::unique_lock lock(mutex_);
        ++calls_;
        ++inside_;
        threads_.push_back(std::this_thread::get_id());
        changed_.notify_all();
        const bool opened = changed_.wait_for(lock, 3s, [this] { return open_; });
        --inside_;
        events_.push_back("decode returned");
        changed_.notify_all();
        if (!opened) {
            error = "the gate stayed shut";
            return std::nullopt;
        }
        if (bytes == "throw") throw std::runtime_error("the decoder threw");
        if (bytes != "pic") {
            error = "not a picture";
            return std::nullopt;
        }
        return engine::Picture{2, 1, {0xFF00FF00u, 0xFFFF0000u}};
    }

    void threadDone() const override {
        std::lock_guard lock(mutex_);
        doneThreads_.push_back(std::this_thread::get_id());
    }

    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits until the decoder has been entered this many times; false after a few seconds.
    bool waitForCalls(int n) const {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return calls_ >= n; });
    }
    int calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // A decode is inside, held at the gate.
    bool holding() const {
        std::lock_guard lock(mutex_);
        return inside_ > 0;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    // Where the engine told the decoder a thread was done with it.
    std::vector<std::thread::id> doneThreads() const {
        std::lock_guard lock(mutex_);
        return doneThreads_;
    }
    void note(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

  private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool open_;
    mutable int calls_ = 0;
    mutable int inside_ = 0;
    mutable std::vector<std::thread::id> threads_;
    mutable std::vector<std::thread::id> doneThreads_;
    mutable std::vector<std::string> events_;
};

// Asks for one decode when it starts and keeps it.
class PictureAsker : public engine::Behaviour<PictureAsker> {
  public:
    static constexpr std::string_view kTypeName = "PictureAsker";
    std::string bytes = "pic";
    void start() override { decoding.start(engine(), bytes); }
    engine::Decoding decoding;
};

// Waits for a routine's decode a frame at a time, as the promotion panel does.
class FrameWaiter : public engine::Behaviour<FrameWaiter> {
  public:
    static constexpr std::string_view kTypeName = "FrameWaiter";
    int framesWaited = 0;
    engine::PictureId picture = 0;
    void start() override { startRoutine(run()); }
    engine::Routine run() {
        decoding.start(engine(), "pic");
        while (decoding.result() && !decoding.result()->done()) {
            ++framesWaited;
            co_await nextFrame();
        }
        if (decoding.result() && decoding.result()->ok()) picture = decoding.result()->picture;
        decoding.reset();
    }
    engine::Decoding decoding;
};

struct PictureDecodeTest : ::testing::Test {
    std::unique_ptr<EngineHarness> h = std::make_unique<EngineHarness>();
    std::shared_ptr<GatedDecoder> decoder = std::make_shared<GatedDecoder>();
    double now = 100;  // the decode clock, moved by the tests

    PictureDecodeTest() { use(decoder); }
    void use(std::shared_ptr<GatedDecoder> d, bool onWorker = true) {
        engine::DecodeOptions options;
        options.onWorker = onWorker;
        options.budgetSeconds = 2.0;
        options.clock = [this] { return now; };
        h->engine.setPictureDecoder(std::move(d), std::move(options));
    }
    template <typename T>
    T* sceneWith(int count = 1) {
        T* first = nullptr;
        h->load([&first, count](engine::Scene& s) {
            for (int i = 0; i < count; ++i) {
                auto& c = s.create("asker" + std::to_string(i)).addComponent<T>();
                if (!first) first = &c;
            }
        });
        return first;
    }
    // Waits, without running frames, until the worker has nothing left to do.
    bool workerIdle() {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (h->engine.decodesOnWorker() > 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
};

TEST_F(PictureDecodeTest, FramesRunWhileADecodeIsUnderWayAndItsResultArrivesInAFrame) {
    auto* waiter = sceneWith<FrameWaiter>();
    ASSERT_TRUE(decoder->waitForCalls(1));
    const auto before = h->engine.time.frameCount;
    h->frames(120);
    EXPECT_EQ(h->engine.time.frameCount - before, 120u);
    EXPECT_TRUE(decoder->holding()) << "the frames waited for the decoder";
    EXPECT_GE(waiter->framesWaited, 120);
    EXPECT_EQ(h->engine.decodesPending(), 1u);

    decoder->open();
    ASSERT_TRUE(workerIdle());
    // Finished on the worker, but only a frame hands it over.
    EXPECT_EQ(h->engine.decodesPending(), 1u);
    EXPECT_EQ(h->engine.pictures().size(), 0u);
    h->frames(2);
    ASSERT_NE(waiter->picture, 0u);
    const engine::Picture* pic = h->engine.pictures().find(waiter->picture);
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->width, 2);
    EXPECT_EQ(pic->pixels, (std::vector<std::uint32_t>{0xFF00FF00u, 0xFFFF0000u}));
    ASSERT_EQ(decoder->threads().size(), 1u);
    EXPECT_NE(decoder->threads()[0], std::this_thread::get_id());
    // The worker's thread lets the decoder's library free what it kept for the thread.
    EXPECT_EQ(decoder->doneThreads(), decoder->threads());
    EXPECT_EQ(h->engine.decodesHeld(), 0u);
}

TEST_F(PictureDecodeTest, ADecodePastItsBudgetFailsAndWhatItMakesLaterIsDropped) {
    auto* asker = sceneWith<PictureAsker>();
    ASSERT_TRUE(decoder->waitForCalls(1));
    struct Step {
        double secondsSinceAsked;
        bool failed;
    };
    // The budget is 2 s of wall time from the ask.
    for (const Step& s :
         {Step{0.5, false}, Step{1.99, false}, Step{2.0, false}, Step{2.01, true}}) {
        SCOPED_TRACE(s.secondsSinceAsked);
        now = 100 + s.secondsSinceAsked;
        h->frames(1);
        ASSERT_NE(asker->decoding.result(), nullptr);
        EXPECT_EQ(asker->decoding.result()->state,
                  s.failed ? engine::DecodeState::Failed : engine::DecodeState::Pending);
    }
    EXPECT_NE(asker->decoding.result()->error.find("longer than 2 s"), std::string::npos)
        << asker->decoding.result()->error;
    EXPECT_EQ(h->engine.decodesPending(), 0u);

    decoder->open();
    ASSERT_TRUE(workerIdle());
    h->frames(2);
    EXPECT_EQ(asker->decoding.result()->state, engine::DecodeState::Failed);
    EXPECT_EQ(asker->decoding.result()->picture, 0u);
    EXPECT_EQ(h->engine.pictures().size(), 0u);
}

TEST_F(PictureDecodeTest, ADecodeQueuedBehindASlowOneCountsItsBudgetFromItsAsk) {
    auto* first = sceneWith<PictureAsker>(2);
    ASSERT_TRUE(decoder->waitForCalls(1));
    now += 2.5;
    h->frames(1);
    // Both waited too long: the second never reached the decoder and never will.
    EXPECT_EQ(first->decoding.result()->state, engine::DecodeState::Failed);
    EXPECT_EQ(h->engine.decodesPending(), 0u);
    decoder->open();
    ASSERT_TRUE(workerIdle());
    h->frames(1);
    EXPECT_EQ(decoder->calls(), 1);
    EXPECT_EQ(h->engine.pictures().size(), 0u);
}

TEST_F(PictureDecodeTest, LeavingTheSceneDropsItsDecodesUnderWayAndQueued) {
    // Asked for through the engine, with no holder to let go of them.
    sceneWith<PictureAsker>(0);
    const engine::DecodeId underWay = h->engine.decodePicture("pic");
    const engine::DecodeId queued = h->engine.decodePicture("pic");
    ASSERT_TRUE(decoder->waitForCalls(1));
    EXPECT_EQ(h->engine.decodesHeld(), 2u);
    EXPECT_EQ(h->engine.decodesOnWorker(), 2u);
    bool newSceneStarted = false;
    h->load([&newSceneStarted](engine::Scene& s) {
        s.create("next");
        newSceneStarted = true;
    });
    h->frames(1);
    ASSERT_TRUE(newSceneStarted);
    EXPECT_EQ(h->engine.decodesHeld(), 0u);
    // The queued one is gone; the one under way cannot be stopped and runs out.
    EXPECT_EQ(h->engine.decodesOnWorker(), 1u);

    decoder->open();
    ASSERT_TRUE(workerIdle());
    h->frames(2);
    EXPECT_EQ(decoder->calls(), 1);
    EXPECT_EQ(h->engine.pictures().size(), 0u);
    EXPECT_EQ(h->engine.decoded(underWay), nullptr);
    EXPECT_EQ(h->engine.decoded(queued), nullptr);
}

TEST_F(PictureDecodeTest, AHolderLetsGoOfItsDecodeWhenItGoesOrStartsAnother) {
    struct Case {
        const char* name;
        std::function<void(PictureDecodeTest&, PictureAsker&)> letGo;
    };
    const Case cases[] = {
        {"reset", [](PictureDecodeTest&, PictureAsker& a) { a.decoding.reset(); }},
        {"holder removed",
         [](PictureDecodeTest& t, PictureAsker& a) { t.h->scene().destroy(a.gameObject()); }},
        {"started again",
         [](PictureDecodeTest&, PictureAsker& a) { a.decoding.start(a.engine(), "again"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h = std::make_unique<EngineHarness>();
        decoder = std::make_shared<GatedDecoder>();
        use(decoder);
        // The first asker's decode holds the worker; the second's waits in the queue.
        sceneWith<PictureAsker>();
        ASSERT_TRUE(decoder->waitForCalls(1));
        auto* queued = &h->scene().create("second").addComponent<PictureAsker>();
        h->frames(1);  // its start asks
        ASSERT_EQ(h->engine.decodesHeld(), 2u);
        c.letGo(*this, *queued);
        h->frames(1);
        decoder->open();
        ASSERT_TRUE(workerIdle());
        h->frames(2);
        // The queued "pic" never reached the decoder; a new ask did.
        const bool restarted = std::string(c.name) == "started again";
        EXPECT_EQ(decoder->calls(), restarted ? 2 : 1);
        EXPECT_EQ(h->engine.pictures().size(), 1u);  // the first asker's
        EXPECT_EQ(h->engine.decodesHeld(), restarted ? 2u : 1u);
    }
}

TEST_F(PictureDecodeTest, FailuresCarryTheirReason) {
    struct Case {
        bool onWorker;
        const char* bytes;
        const char* error;
    };
    decoder->open();
    sceneWith<PictureAsker>(0);
    const Case cases[] = {
        {true, "junk", "not a picture"},
        {true, "throw", "the decoder threw"},
        {false, "junk", "not a picture"},
        {false, "throw", "the decoder threw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bytes) + (c.onWorker ? " on the worker" : " in the frame"));
        use(decoder, c.onWorker);
        const engine::DecodeId id = h->engine.decodePicture(c.bytes);
        ASSERT_TRUE(workerIdle());
        h->frames(1);
        const engine::PictureDecode* d = h->engine.decoded(id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->state, engine::DecodeState::Failed);
        EXPECT_EQ(d->error, c.error);
        EXPECT_EQ(d->picture, 0u);
    }
    EXPECT_EQ(h->engine.pictures().size(), 0u);
}

TEST_F(PictureDecodeTest, TheEngineWaitsForTheDecodeUnderWayWhenItGoes) {
    sceneWith<PictureAsker>(3);
    ASSERT_TRUE(decoder->waitForCalls(1));
    // The gate opens only once the engine is already going; an engine that did not wait for its
    // worker would be gone first.
    std::thread opener([d = decoder] {
        std::this_thread::sleep_for(50ms);
        d->open();
    });
    h.reset();
    decoder->note("engine gone");
    opener.join();
    EXPECT_EQ(decoder->events(), (std::vector<std::string>{"decode returned", "engine gone"}));
    // The queued ones were dropped, not decoded on the way out.
    EXPECT_EQ(decoder->calls(), 1);
    EXPECT_EQ(decoder.use_count(), 1) << "something still holds the decoder";
}

TEST_F(PictureDecodeTest, WithoutThreadsADecodeEndsInTheCallThatAsks) {
    auto open = std::make_shared<GatedDecoder>(true);
    use(open, false);
    auto* asker = sceneWith<PictureAsker>();
    const engine::PictureDecode* d = asker->decoding.result();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->ok()) << d->error;
    EXPECT_NE(h->engine.pictures().find(d->picture), nullptr);
    EXPECT_EQ(open->threads(), std::vector<std::thread::id>{std::this_thread::get_id()});
    // The main loop's thread goes on: what the library keeps for it stays.
    EXPECT_TRUE(open->doneThreads().empty());
    EXPECT_EQ(h->engine.decodesOnWorker(), 0u);
    // Its picture still belongs to its scene.
    h->load([](engine::Scene& s) { s.create("next"); });
    h->frames(1);
    EXPECT_EQ(h->engine.pictures().size(), 0u);
}

}  // namespace
