// Playing on after the challenge: from the menu, a challenge is played and scored, KEEP BUILDING
// takes the end screen away, and the world goes on through the night, a sleep in the camp's bed,
// a save and a continue, all through the real screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/audio.hpp"
#include "engine/ui.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "save/game_keeper.hpp"
#include "save/stored_game.hpp"
#include "support/house_builder.hpp"

using testing_support::GameHarness;
using testing_support::HouseBuilder;

namespace {

// A day and a night each last 360 seconds at 60 frames a second.
constexpr double kDaySeconds = 360;

bool shown(GameHarness& h, const std::string& name) {
    return h.find(name) != nullptr;
}

std::string textOf(GameHarness& h, const std::string& name) {
    auto* t = h.component<engine::Text>(name);
    return t ? t->text : std::string("<none>");
}

bool isHour(const std::string& text, const char* half) {
    return std::regex_match(text, std::regex(std::string("(0?[1-9]|1[0-2]):00 ") + half));
}

class FreePlay {
  public:
    explicit FreePlay(unsigned seed = 7) : h(seed) {}

    // From the menu: PLAY, the countdown, a few blocks of the house, and the clock run out.
    void playAChallenge(int blocks = 4) {
        h.load("Menu");
        h.frames(1);
        ASSERT_TRUE(h.tap("play"));
        loadedAt = h.engine().time.time;
        h.seconds(4.3);
        grab();
        tuneVolume = tune()->volume;
        HouseBuilder b(h);
        int built = 0;
        for (const auto& c : b.cells()) {
            if (built == blocks) break;
            b.build(c);
            if (b.filled(c)) ++built;
        }
        ASSERT_EQ(built, blocks);
        for (int guard = 0; !d->finished && guard < 60 * 200; ++guard) h.frames(1);
        ASSERT_TRUE(d->finished);
        h.frames(2);
        remember();
    }

    engine::AudioSource* tune() { return d->aSource.at(1); }

    void grab() {
        d = game::display::of(h.scene());
        s = d->player->getComponent<game::stick>();
    }

    // What the end screen showed, and the counters as the score left them.
    void remember() {
        screen = d->gameCompletedUI->activeSelf() ? "gameCompletedUI" : "gameEndUI";
        percent = textOf(h, screen + "Percent");
        completed = h.settings().getInt("houseCompleted", 0);
        scored = h.settings().getInt("houseCompletedMax", 0);
    }

    // The counters as the score left them, and (in the game that was scored) its end screen's
    // texts.
    void expectTheScoreAsRecorded(bool sameScene = true) {
        EXPECT_EQ(h.settings().getInt("houseCompleted", 0), completed);
        EXPECT_EQ(h.settings().getInt("houseCompletedMax", 0), scored);
        if (!sameScene) return;
        auto& texts =
            screen == "gameCompletedUI" ? d->gameCompletedTextPercentage : d->gameEndTextPercentage;
        for (engine::Text* t : texts) EXPECT_EQ(t->text, percent);
    }

    // What free play shows: the controls back, the day and the hour on the clock panel and no
    // challenge clock, no Done, no blueprint, no end screen.
    void expectFreePlayScreen(int day) {
        EXPECT_TRUE(d->freePlay);
        EXPECT_FALSE(shown(h, "gameEndUI"));
        EXPECT_FALSE(shown(h, "gameCompletedUI"));
        EXPECT_FALSE(shown(h, "countdown"));
        for (const char* control : {"clockPanel", "healthPanel", "inventoryShort", "joystick",
                                    "jumpButton", "pauseButton"})
            EXPECT_TRUE(shown(h, control)) << control;
        EXPECT_FALSE(shown(h, "doneButton"));
        EXPECT_FALSE(shown(h, "liveCount")) << "the house's count belongs to the challenge";
        EXPECT_EQ(textOf(h, "dayText"), "DAY " + std::to_string(day));
        EXPECT_FALSE(d->blockSenkaFolder->activeInHierarchy());
        // The end screen quietened the tune; playing on, it is back as it played.
        EXPECT_FLOAT_EQ(tune()->volume, tuneVolume);
    }

    // Flies to the camp's bed and waits until the character lies against it.
    void goToTheBed() {
        engine::GameObject* bed = nullptr;
        for (engine::GameObject* c : h.find("sceneBlocks")->children())
            if (c->name == "bed(Clone)") bed = c;
        ASSERT_NE(bed, nullptr);
        HouseBuilder b(h);
        b.flyTo(bed->position().x + 1.6f, bed->position().y + 1.6f);
        for (int guard = 0; !s->bedToSleep && guard < 120; ++guard) {
            h.engine().input.scriptedAxes = engine::Vec2{0, -1};
            h.frames(1);
        }
        h.engine().input.scriptedAxes.reset();
        h.frames(2);
        ASSERT_EQ(s->bedToSleep, bed);
    }

    std::filesystem::path worldFile() const { return h.dataDir() / "world.json"; }

    GameHarness h;
    game::display* d = nullptr;
    game::stick* s = nullptr;
    double loadedAt = 0;
    float tuneVolume = -1;
    std::string screen, percent;
    int completed = 0, scored = 0;
};

}  // namespace

TEST(FreePlaySlow, KeepBuildingIntoTheNightAndSleepInTheCampBed) {
    FreePlay g;
    g.playAChallenge();
    ASSERT_EQ(g.scored, 1);
    ASSERT_TRUE(shown(g.h, "keepBuildingButton"));
    ASSERT_NE(g.percent, "0%") << "the few blocks built count";

    ASSERT_TRUE(g.h.tap("keepBuildingButton"));
    g.expectFreePlayScreen(1);
    EXPECT_TRUE(isHour(textOf(g.h, "clockText"), "PM")) << textOf(g.h, "clockText");
    g.expectTheScoreAsRecorded();

    // The day goes on to its end, 360 s after the game began: night falls and it is day 2.
    while (g.d->dan && g.h.engine().time.time - g.loadedAt < kDaySeconds + 5) g.h.frames(1);
    ASSERT_FALSE(g.d->dan);
    EXPECT_NEAR(g.h.engine().time.time - g.loadedAt, kDaySeconds, 1.0);
    EXPECT_EQ(g.d->dayCount, 2);
    EXPECT_EQ(textOf(g.h, "dayText"), "DAY 2");
    g.h.frames(3);
    EXPECT_EQ(textOf(g.h, "clockText"), "01:00 AM");

    ASSERT_NO_FATAL_FAILURE(g.goToTheBed());
    ASSERT_TRUE(shown(g.h, "sleepButton"));
    ASSERT_TRUE(g.h.tap("sleepButton"));
    EXPECT_TRUE(g.s->sleep);
    EXPECT_TRUE(shown(g.h, "fadeSleep"));
    g.h.seconds(4.2);
    EXPECT_FALSE(g.s->sleep);
    EXPECT_TRUE(g.d->dan);
    // Asleep early in the night: the morning of the day that began at dusk.
    EXPECT_EQ(g.d->dayCount, 2);
    EXPECT_EQ(textOf(g.h, "dayText"), "DAY 2");
    EXPECT_EQ(textOf(g.h, "clockText"), "01:00 PM");
    g.expectTheScoreAsRecorded();
    EXPECT_TRUE(g.s->live);
}

TEST(FreePlay, TheFreePlayGameIsSavedAndContinued) {
    FreePlay g;
    g.playAChallenge();
    ASSERT_TRUE(g.h.tap("keepBuildingButton"));
    g.h.seconds(30);
    g.d->player->setPosition(-6.0f, 9.5f);
    g.h.frames(2);

    // The pause saves; its panel offers NEXT besides CONTINUE and MENU.
    ASSERT_TRUE(g.h.tap("pauseButton"));
    for (const char* b : {"continueButton", "pauseNextButton", "backButton"})
        EXPECT_TRUE(shown(g.h, b)) << b;
    game::StoredGame::of(g.h.engine()).flush();
    g.h.frames(1);
    ASSERT_TRUE(std::filesystem::exists(g.worldFile()));
    const int day = g.d->dayCount;
    const float weather = g.d->weatherTime;
    const engine::Vec3 at = g.d->player->position();
    ASSERT_TRUE(g.h.tap("backButton"));
    ASSERT_EQ(g.h.scene().name(), "Menu");

    // Another run of the game: CONTINUE brings back the game in free play.
    g.h.restart(3);
    g.h.load("Menu");
    g.h.frames(1);
    ASSERT_TRUE(g.h.tap("loadGame"));
    ASSERT_EQ(g.h.scene().name(), "Staza1");
    g.h.frames(2);
    g.grab();
    EXPECT_TRUE(g.h.component<game::gameKeeper>("gameKeeper")->continued);
    EXPECT_TRUE(g.d->finished);
    g.expectFreePlayScreen(day);
    EXPECT_EQ(g.d->dayCount, day);
    EXPECT_NEAR(g.d->weatherTime, weather, 0.05);
    EXPECT_NEAR(g.d->player->position().x, at.x, 0.05);
    g.expectTheScoreAsRecorded(false);
    // No countdown and no challenge clock come back: seconds later the panel still shows the day.
    g.h.seconds(6);
    EXPECT_EQ(textOf(g.h, "dayText"), "DAY " + std::to_string(day));
    EXPECT_FALSE(shown(g.h, "countdown"));
    g.expectTheScoreAsRecorded(false);

    // NEXT from the pause panel: a new challenge, with its countdown and its clock.
    ASSERT_TRUE(g.h.tap("pauseButton"));
    ASSERT_TRUE(g.h.tap("pauseNextButton"));
    g.h.frames(6);
    ASSERT_EQ(g.h.scene().name(), "Staza1");
    g.grab();
    EXPECT_FALSE(g.d->finished);
    EXPECT_FALSE(g.d->freePlay);
    EXPECT_FALSE(g.h.component<game::gameKeeper>("gameKeeper")->continued);
    EXPECT_EQ(g.h.settings().getInt("loadGame", 0), 0);
    EXPECT_TRUE(shown(g.h, "countdown"));
    EXPECT_EQ(g.h.engine().time.timeScale, 1.0f);
    g.h.seconds(5.5);
    EXPECT_TRUE(shown(g.h, "doneButton"));
    EXPECT_TRUE(shown(g.h, "liveCount")) << "a new challenge counts its house";
    EXPECT_TRUE(std::regex_match(textOf(g.h, "dayText"), std::regex("02:[0-9][0-9]s")))
        << textOf(g.h, "dayText");
    // Paused, the challenge's panel has no NEXT.
    ASSERT_TRUE(g.h.tap("pauseButton"));
    EXPECT_FALSE(shown(g.h, "pauseNextButton"));
    EXPECT_TRUE(shown(g.h, "continueButton"));
    EXPECT_TRUE(shown(g.h, "backButton"));
}

TEST(FreePlay, PlayFromTheMenuOverAStoredFreePlayGameStartsAChallenge) {
    FreePlay g;
    g.playAChallenge(1);
    ASSERT_TRUE(g.h.tap("keepBuildingButton"));
    g.h.seconds(11);  // saved by then
    ASSERT_TRUE(g.h.tap("pauseButton"));
    ASSERT_TRUE(g.h.tap("backButton"));
    g.h.frames(1);
    ASSERT_TRUE(g.h.tap("play"));
    ASSERT_TRUE(g.h.tap("replaceYesButton")) << "PLAY asks before the stored game goes";
    g.h.frames(1);
    ASSERT_EQ(g.h.scene().name(), "Staza1");
    g.grab();
    EXPECT_FALSE(g.d->freePlay);
    EXPECT_FALSE(g.d->finished);
    EXPECT_TRUE(shown(g.h, "countdown"));
}

TEST(FreePlay, DoneThenKeepBuildingAtOnceScoresOnlyOnce) {
    // Done while the clock still has a step to come, and KEEP BUILDING before it comes: that
    // step shows nothing, and no later step scores again.
    FreePlay g;
    g.h.load("Menu");
    g.h.frames(1);
    ASSERT_TRUE(g.h.tap("play"));
    g.h.seconds(4.6);
    g.grab();
    ASSERT_TRUE(g.h.tap("doneButton"));
    ASSERT_TRUE(g.d->finished);
    g.remember();
    ASSERT_EQ(g.scored, 1);
    ASSERT_TRUE(g.h.tap("keepBuildingButton"));
    g.h.seconds(1.5);
    EXPECT_EQ(textOf(g.h, "dayText"), "DAY 1");
    g.h.seconds(180);  // past where the clock would have run out
    EXPECT_EQ(textOf(g.h, "dayText"), "DAY 1");
    g.expectTheScoreAsRecorded();
    EXPECT_FALSE(shown(g.h, "gameEndUI"));
    EXPECT_FALSE(shown(g.h, "gameCompletedUI"));
}

TEST(FreePlay, TheBuilderBuildsAndBreaksWithNoBlueprint) {
    FreePlay g;
    g.playAChallenge(1);
    ASSERT_TRUE(g.h.tap("keepBuildingButton"));
    g.h.frames(2);
    // Stone on the ground where the house was to stand, whatever the blueprint wanted there, and
    // broken again.
    HouseBuilder b(g.h);
    const float x = 5 * 1.6f, y = 3 * 1.6f;
    b.flyTo(x + 2.6f, 6.4f);
    b.select(game::kind::stone);
    auto stoneAt = [&] {
        for (const auto& hit : g.h.scene().physics().overlapPointAll({x, y}))
            if (hit.object->name == "stone(Clone)") return true;
        return false;
    };
    // A grass tuft in the cell goes with the first tap.
    for (int tries = 0; tries < 2 && !stoneAt(); ++tries) g.h.touchWorld(x, y);
    EXPECT_TRUE(stoneAt());
    g.h.touchWorld(x, y);
    EXPECT_FALSE(stoneAt());
    g.expectTheScoreAsRecorded();
}

// A death does in free play what it does in a challenge: the settings wiped but the builder,
// the stored game gone, the controls hidden and the end screen with YOU DIED and no KEEP
// BUILDING.
class DeathIn : public ::testing::TestWithParam<bool> {};

TEST_P(DeathIn, TheSameWipeAndTheSameScreen) {
    const bool freePlay = GetParam();
    FreePlay g;
    g.h.settings().setInt("globalSelected", 2);
    if (freePlay) {
        g.playAChallenge(1);
        ASSERT_TRUE(g.h.tap("keepBuildingButton"));
    } else {
        g.h.load("Menu");
        g.h.frames(1);
        ASSERT_TRUE(g.h.tap("play"));
        g.h.seconds(4.5);
        g.grab();
    }
    g.h.seconds(11);  // a save has been made
    ASSERT_TRUE(std::filesystem::exists(g.worldFile()));
    // Worn out: the next drain of health is the last.
    g.s->health = 0.2f;
    for (int guard = 0; g.s->live && guard < 60 * 12; ++guard) g.h.frames(1);
    ASSERT_FALSE(g.s->live);
    g.h.frames(2);
    EXPECT_TRUE(shown(g.h, "gameEndUI"));
    EXPECT_EQ(textOf(g.h, "gameEndUITitle"), "YOU DIED");
    EXPECT_FALSE(shown(g.h, "keepBuildingButton"));
    EXPECT_TRUE(shown(g.h, "nextButton"));
    EXPECT_TRUE(shown(g.h, "gameEndUIMenuButton"));
    for (const char* control : {"clockPanel", "healthPanel", "inventoryShort", "joystick"})
        EXPECT_FALSE(shown(g.h, control)) << control;
    EXPECT_EQ(g.h.settings().getInt("globalSelected", 0), 2);
    EXPECT_FALSE(g.h.settings().hasKey("houseCompletedMax"));
    EXPECT_FALSE(g.h.settings().hasKey("save1"));
    EXPECT_FALSE(std::filesystem::exists(g.worldFile()));
    // Tapping where KEEP BUILDING would be brings nothing back.
    g.d->KeepBuilding();
    EXPECT_TRUE(shown(g.h, "gameEndUI"));
}

INSTANTIATE_TEST_SUITE_P(ChallengeAndFreePlay, DeathIn, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FreePlay" : "Challenge"; });

TEST(FreePlay, AGameStoredWithoutTheFreePlayMarkIsAChallenge) {
    // Stored games written before free play existed have no mark: they go on as the challenge.
    FreePlay g;
    g.h.load("Menu");
    g.h.frames(1);
    ASSERT_TRUE(g.h.tap("play"));
    g.h.seconds(20);
    g.grab();
    ASSERT_TRUE(g.h.tap("pauseButton"));
    game::StoredGame::of(g.h.engine()).flush();
    const int left = g.d->timerCount;
    ASSERT_TRUE(g.h.tap("backButton"));
    g.h.restart();
    nlohmann::json world;
    {
        std::ifstream in(g.worldFile());
        world = nlohmann::json::parse(in);
    }
    ASSERT_TRUE(world["play"].contains("freePlay"));
    EXPECT_FALSE(world["play"]["freePlay"].get<bool>());
    world["play"].erase("freePlay");
    std::ofstream(g.worldFile()) << world.dump();

    g.h.load("Menu");
    g.h.frames(1);
    ASSERT_TRUE(g.h.tap("loadGame"));
    g.h.frames(2);
    g.grab();
    EXPECT_EQ(g.h.component<game::gameKeeper>("gameKeeper")->skipped, 0);
    EXPECT_FALSE(g.d->freePlay);
    EXPECT_FALSE(g.d->finished);
    EXPECT_TRUE(shown(g.h, "countdown"));
    g.h.seconds(5.5);
    EXPECT_TRUE(shown(g.h, "doneButton"));
    EXPECT_TRUE(shown(g.h, "liveCount")) << "a new challenge counts its house";
    EXPECT_LT(g.d->timerCount, left) << "the clock runs on from where it was";
}
