// Animation controllers (triggers, events, next states) and audio sources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/engine_harness.hpp"
#include "engine/render.hpp"

namespace enginetest {
namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::AudioSource;
using engine::GameObject;
using engine::Scene;
using engine::SpriteRenderer;
using engine::Vec2;

// Drives the engine's animator and audio source one frame at a time through a harness and checks
// what each leaves behind. Animator tests set triggers, step frames at 60 a second and read the
// state, the sprite, the scale and the events that the probes collect. Audio tests read two
// trails: the list of plays, which grows as soon as a sound starts, and the commands the backend
// receives once a frame has run. Every expected count depends on the frames each fixture's set-up
// has already run: one for the animator, three for audio.
class EventProbe : public engine::Behaviour<EventProbe> {
  public:
    static constexpr std::string_view kTypeName = "EventProbe";
    std::vector<std::string> events;
    // Joins name and argument with a colon, so an event without an argument reads "loop:".
    void onAnimationEvent(const std::string& name, const std::string& arg) override {
        events.push_back(name + ":" + arg);
    }
};

// idle (looping, two sprite frames) --"go"--> go (0.5 s, event at 0.25 s, grows) --> idle;
// idle --"hold"--> hold (the same clip, stays on its last frame).
std::shared_ptr<AnimatorController> makeController(engine::SpriteId a, engine::SpriteId b) {
    auto c = std::make_shared<AnimatorController>();
    c->entry = "idle";
    AnimationClip idle;
    idle.name = "idle";
    idle.length = 1.0f;
    idle.loop = true;
    idle.sprites = {{0.0f, a}, {0.5f, b}};
    // An event at time 0 fires on entering the state and again at each wrap, so "loop:" marks
    // both.
    idle.events = {{0.0f, "loop", ""}};
    AnimationClip go;
    go.name = "go";
    go.length = 0.5f;
    // The scale runs evenly between its keys: halfway, at 0.25 s, it is 1.5.
    go.scale = {{0.0f, Vec2{1, 1}}, {0.5f, Vec2{2, 2}}};
    go.events = {{0.25f, "kraj", "half"}};
    c->clips = {idle, go};
    // Each state gives its name, its clip and the state that follows. "go" and "hold" play the
    // same clip and differ only in what happens at its end.
    c->states = {{"idle", "idle", ""}, {"go", "go", "idle"}, {"hold", "go", ""}};
    c->transitions = {{"", "go", "go"}, {"idle", "hold", "hold"}};
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    EngineHarness h;
    GameObject* obj = nullptr;
    Animator* anim = nullptr;
    EventProbe* first = nullptr;
    EventProbe* second = nullptr;
    engine::SpriteId spriteA = 0, spriteB = 0;

    void SetUp() override {
        spriteA = h.atlas.add({"a", 0, 0, 4, 4});
        spriteB = h.atlas.add({"b", 4, 0, 4, 4});
        // One probe goes on before the animator and one after it, so an event that reached only
        // the components on one side would be noticed. The scene owns all of these; the fixture
        // keeps plain pointers.
        h.load([&](Scene& s) {
            obj = &s.create("Sign");
            obj->addComponent<SpriteRenderer>(spriteA);
            first = &obj->addComponent<EventProbe>();
            anim = &obj->addComponent<Animator>();
            anim->controller = makeController(spriteA, spriteB);
            second = &obj->addComponent<EventProbe>();
        });
        // The first frame starts the idle clip, and clearing afterwards drops the start-up events,
        // so tests see only what they cause themselves.
        h.frames(1);
        first->events.clear();
        second->events.clear();
    }
    // Steps first and checks afterwards, so the result is at least 1 even if the condition already
    // held. Gives -1 when the limit runs out, 600 frames being ten seconds.
    int framesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            h.frames(1);
            if (done()) return i;
        }
        return -1;
    }
};

TEST_F(AnimatorTest, StartsInTheEntryStateAndStepsItsSpriteKeys) {
    EXPECT_EQ(anim->currentState(), "idle");
    auto* sr = obj->getComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sprite, spriteA);
    int n = framesUntil([&] { return sr->sprite == spriteB; });
    EXPECT_EQ(n, 29) << "at half a second";  // the first frame already played 1/60 s
    n = framesUntil([&] { return sr->sprite == spriteA; });
    EXPECT_NEAR(n, 30, 1) << "loops round (float clip time)";
    // Only the wrap shows here, since set-up cleared the event of the first entry.
    EXPECT_EQ(first->events, (std::vector<std::string>{"loop:"}));
}

TEST_F(AnimatorTest, ATriggerSwitchesStateAndTheClipFiresItsEventToEveryComponent) {
    anim->SetTrigger("go");
    h.frames(1);
    EXPECT_EQ(anim->currentState(), "go");
    int n = framesUntil([&] { return !first->events.empty(); });
    // 1 + 14 = 15 frames, and 15/60 = 0.25 s.
    EXPECT_EQ(n, 14) << "0.25 s after entering, the entering frame counted";
    EXPECT_EQ(first->events, (std::vector<std::string>{"kraj:half"}));
    EXPECT_EQ(second->events, (std::vector<std::string>{"kraj:half"}));
    EXPECT_NEAR(obj->localScale().x, 1.5f, 0.05f);
    // A non-looping clip moves on to its next state at its end.
    n = framesUntil([&] { return anim->currentState() == "idle"; });
    // 15 + 15 = 30 frames is the clip's 0.5 s. Idle is entered in that same frame, so its event at
    // time 0 is already in the list below.
    EXPECT_EQ(n, 15);
    EXPECT_EQ(first->events, (std::vector<std::string>{"kraj:half", "loop:"}));
}

TEST_F(AnimatorTest, WithoutANextStateTheClipHoldsItsLastFrame) {
    anim->SetTrigger("hold");
    // One second, twice the clip's length: time enough for a wrongly repeated clip to fire its
    // event again.
    h.frames(60);
    EXPECT_EQ(anim->currentState(), "hold");
    EXPECT_EQ(obj->localScale(), (Vec2{2, 2}));
    EXPECT_EQ(first->events, (std::vector<std::string>{"kraj:half"})) << "fired once";
}

TEST_F(AnimatorTest, TriggersOnlyLeaveTheirOwnStateAndWaitUntilUsed) {
    anim->SetTrigger("go");
    h.frames(1);
    anim->SetTrigger("hold");  // no way from "go"
    // 11 of the clip's 30 frames have passed, so "go" is still playing and "hold" stays pending.
    // The 30 frames that follow carry it past the end and through idle.
    h.frames(10);
    EXPECT_EQ(anim->currentState(), "go");
    h.frames(30);
    EXPECT_EQ(anim->currentState(), "hold") << "used once back in idle";
    anim->SetTrigger("go");
    // Both calls come before the next frame, so the trigger is withdrawn before the animator can
    // act on it.
    anim->ResetTrigger("go");
    h.frames(5);
    EXPECT_EQ(anim->currentState(), "hold");
}

TEST_F(AnimatorTest, ScaledAnimatorsFreezeAtTimeScaleZeroUnscaledOnesDoNot) {
    h.engine.time.timeScale = 0;
    anim->SetTrigger("go");
    h.frames(60);
    // A trigger is still taken while time stands still; only the clip's time stays at 0.
    EXPECT_EQ(anim->currentState(), "go");
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f);
    anim->unscaledTime = true;
    h.frames(60);
    EXPECT_EQ(anim->currentState(), "idle");
}

// ---- Audio ----

class AudioTest : public ::testing::Test {
  protected:
    EngineHarness h;
    std::shared_ptr<engine::AudioClip> beep = std::make_shared<engine::AudioClip>();
    std::shared_ptr<engine::AudioClip> other = std::make_shared<engine::AudioClip>();
    AudioSource* source = nullptr;
    GameObject* speaker = nullptr;

    void SetUp() override {
        beep->name = "beep";
        beep->sampleRate = 22050;
        beep->samples.assign(22050, 0);  // one second
        other->name = "other";
        // "beep" comes second so that its index is 1, which a default of 0 could not match by
        // luck.
        h.engine.audio.registerClipList({other, beep});
        h.load([&](Scene& s) {
            speaker = &s.create("Speaker");
            source = &speaker->addComponent<AudioSource>();
            source->clip = beep;
            source->volume = 0.5f;
        });
        h.frames(3);
    }
};

TEST_F(AudioTest, PlayIsRecordedAndHandedToTheBackend) {
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    // The play is on record before any frame runs; the backend hears of it only with the next one.
    ASSERT_EQ(h.engine.audio.played.size(), 1u);
    const engine::SoundRecord& r = h.engine.audio.played.front();
    EXPECT_EQ(r.frame, 3u);
    EXPECT_EQ(r.clipIndex, 1);
    EXPECT_EQ(r.clip, "beep");
    EXPECT_EQ(r.source, "Speaker");
    h.frames(1);
    ASSERT_EQ(h.backend.audio.size(), 1u);
    EXPECT_EQ(h.backend.audio[0].action, engine::AudioAction::Play);
    EXPECT_EQ(h.backend.audio[0].source, source->sourceId());
    EXPECT_EQ(h.backend.audio[0].clip, beep);
    EXPECT_FLOAT_EQ(h.backend.audio[0].volume, 0.5f);
    EXPECT_TRUE(h.engine.audio.pending.empty());
}

TEST_F(AudioTest, IsPlayingForTheClipsLengthInUnscaledTime) {
    h.engine.time.timeScale = 0;  // a paused game still hears its sounds end
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    h.frames(30);
    EXPECT_TRUE(source->isPlaying());
    // 58 frames are 0.97 s, just short of the one-second clip; three more make 1.02 s, just past
    // it.
    h.frames(28);
    EXPECT_TRUE(source->isPlaying());
    h.frames(3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayingAgainRestartsTheClip) {
    source->Play();
    h.frames(50);
    source->Play();
    // 100 frames after the first play the clip would be over, but only 50 (0.83 s) have passed
    // since the second.
    h.frames(50);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(h.engine.audio.played.size(), 2u);
}

TEST_F(AudioTest, StopEndsItAndIsSentOnce) {
    source->Play();
    h.frames(1);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->Stop();
    h.frames(1);
    // One Play and one Stop: the second call to Stop adds no command.
    ASSERT_EQ(h.backend.audio.size(), 2u);
    EXPECT_EQ(h.backend.audio[1].action, engine::AudioAction::Stop);
    EXPECT_EQ(h.backend.audio[1].source, source->sourceId());
}

TEST_F(AudioTest, LoopingPlaysOnUntilStopped) {
    source->loop = true;
    source->Play();
    // 200 frames are 3.3 s, more than three lengths of the clip.
    h.frames(200);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(h.backend.audio.front().loop);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, HidingTheObjectStopsItsSound) {
    source->loop = true;
    source->Play();
    speaker->setActive(false);
    // Silent at once, without waiting for a frame; the backend gets its Stop in the next one.
    EXPECT_FALSE(source->isPlaying());
    h.frames(1);
    EXPECT_EQ(h.backend.audio.back().action, engine::AudioAction::Stop);
}

TEST_F(AudioTest, PlayOnAwakeAndClipsOutsideTheList) {
    auto loose = std::make_shared<engine::AudioClip>();
    loose->name = "loose";
    loose->samples.assign(100, 0);
    GameObject& o = h.scene().create("Jukebox");
    // Hidden first, so that the clip and the flag are in place before the object wakes; showing it
    // is what starts the sound.
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();
    s.clip = loose;
    s.playOnAwake = true;
    EXPECT_TRUE(h.engine.audio.played.empty());
    o.setActive(true);
    ASSERT_EQ(h.engine.audio.played.size(), 1u);
    // -1 marks a clip that is not in the registered list; it plays and is recorded all the same.
    EXPECT_EQ(h.engine.audio.played[0].clipIndex, -1);
    EXPECT_EQ(h.engine.audio.played[0].source, "Jukebox");
    EXPECT_NE(s.sourceId(), source->sourceId());
}

TEST_F(AudioTest, TheRecordOfPlaysStaysBoundedAndKeepsTheNewest) {
    // An hour of a sound every frame.
    for (int i = 0; i < 60 * 60 * 60; ++i) source->Play();
    // The loop makes 216,000 plays, so old records must have been dropped to stay within 10,000.
    EXPECT_LE(h.engine.audio.played.size(), 10000u);
    EXPECT_GE(h.engine.audio.played.size(), 1000u) << "recent plays stay for tests and dumps";
    EXPECT_EQ(h.engine.audio.played.back().frame, h.engine.time.frameCount);
    // All the plays in the loop share one frame number, so they cannot show which is newest. A
    // play in a later frame can: it must be last even in a trimmed list.
    h.frames(1);
    source->Play();
    EXPECT_EQ(h.engine.audio.played.back().frame, h.engine.time.frameCount);
}

TEST_F(AudioTest, NoClipNoSound) {
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(h.engine.audio.played.empty());
}

TEST_F(AudioTest, RemovingAPlayingSourceStopsIt) {
    source->loop = true;
    source->Play();
    h.frames(1);
    // From here on the test looks only at the backend and no longer uses the pointer to the
    // removed source.
    speaker->removeComponent(source);
    h.frames(1);
    ASSERT_EQ(h.backend.audio.size(), 2u);
    EXPECT_EQ(h.backend.audio.back().action, engine::AudioAction::Stop);
}

}  // namespace
}  // namespace enginetest
