#pragma once
// The game controller on the main camera: the hub of a game.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/routine.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/ui.hpp"

namespace game {

// A count of the house blueprint: how many of its shadow blocks hold their right block.
struct HouseCount {
    int right = 0;  // shadow blocks with a block of their own kind in them
    int cells = 0;  // shadow blocks of the blueprint
    bool operator==(const HouseCount&) const = default;
    // The finish check's percentage: right / cells × 100 in single precision, floored; 0 for a
    // blueprint without cells.
    int percent() const;
};

class display : public engine::GameBehaviour<display> {
  public:
    static constexpr std::string_view kTypeName = "display";

    engine::ObjectRef blocksFolder;
    engine::ObjectRef blockSenkaFolder;
    engine::ObjectRef player;
    // The templates the scene's chickens and zombies are copied from (a stored game puts its own
    // back from them).
    engine::ObjectRef chickenTemplate;
    engine::ObjectRef zombieTemplate;
    std::vector<engine::ObjectRef> items;
    std::vector<engine::ObjectRef> blocks;
    std::vector<engine::ObjectRef> inventoryShortButtons;
    engine::ObjectRef invSelect;
    engine::SpriteId blankTrans = engine::kNoSprite;
    engine::ObjectRef longInventory;
    engine::ObjectRef chestInventory;
    engine::ObjectRef craftingInventory;
    int globalItemSelected = 0;
    float timerWeather = 0;
    int timerCount = 0;
    float weatherTime = 0;
    bool dan = true;  // day: from dawn to dusk
    int zombiesCount = 0;
    int movObjectIndex = -1;
    engine::ObjectRef movObjectButton;
    engine::ObjectRef movObjectIndicator;
    std::vector<engine::ObjectRef> uiButtons;
    engine::ObjectRef jumpButton;
    engine::ObjectRef pauseUI;
    engine::ObjectRef gameEndUI;
    engine::ObjectRef gameCompletedUI;
    // KEEP BUILDING on each end screen: offered when the challenge is scored, not after a death.
    std::vector<engine::ObjectRef> keepBuildingButtons;
    // The pause panel's NEXT, there in free play (the end screens that had it are gone).
    engine::ObjectRef pauseNextButton;
    // The countdown's panel, which a continued free-play game never shows.
    engine::ObjectRef countdownPanel;
    // Done on the clock panel, which free play has no use for.
    engine::ObjectRef doneButton;
    // The unfinished-house screen's title and hint, which a death rewrites, and its line that
    // only a death shows: what the death's wipe reset.
    engine::Ref<engine::Text> gameEndTitle;
    engine::Ref<engine::Text> gameEndHint;
    engine::Ref<engine::Text> gameEndReset;
    engine::ObjectRef fadeSleep;
    std::vector<engine::Ref<engine::Text>> gameEndTextPercentage;
    std::vector<engine::Ref<engine::Text>> gameCompletedTextPercentage;
    engine::ObjectRef bg;
    engine::ObjectRef effects;
    bool createdChestStuff = false;
    int dayCount = 0;
    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::Text> clockText;
    int woodCountInInventory = 0;
    int psenicaCountInInventory = 0;
    int barutCountInInventory = 0;
    int ironCountInInventory = 0;
    int sandCountInInventory = 0;
    int stoneCountInInventory = 0;
    int goldCountInInventory = 0;
    int diamondCountInInventory = 0;
    int coalCountInInventory = 0;
    float adTimer = 0;
    bool adReady = false;
    std::vector<engine::SpriteId> doorSprite;
    std::vector<engine::SpriteId> carrotSprite;
    std::vector<engine::SpriteId> psenicaSprite;
    std::vector<engine::SpriteId> trapdoorSprite;
    std::vector<engine::SpriteId> swordsSprite;
    std::vector<engine::ClipPtr> soundClips;
    std::vector<engine::Ref<engine::AudioSource>> aSource;
    engine::ObjectRef blockError;
    std::vector<engine::ObjectRef> characters;
    engine::ObjectRef selectedCharacter;
    // A continued game's builder (1..3), chosen over the menu's current choice; 0 for none.
    int storedCharacter = 0;
    int middleVisinaSpawning = 0;  // the surface row at the middle column
    bool globalSound = false;
    std::string globalGame;
    bool zoomIn = false;
    bool zoomOut = false;
    bool finished = false;
    // The challenge was scored and the player went on with KEEP BUILDING: the world lives on,
    // the clock panel shows the day and the hour, and nothing is scored again. The HUD's parts
    // that belong to the challenge alone read it to stay hidden.
    bool freePlay = false;
    // The challenge clock ticks: from the end of the countdown until it stops.
    bool clockRunning = false;
    // The blueprint as last counted, by the finish check or, while the clock runs, the live
    // count on the HUD: both count by the same rule (countHouse).
    HouseCount houseCount;
    engine::Ref<engine::Text> averageHouseText;
    float orthSize = 0;

    // Engine steps.
    void awake() override;
    void start() override;
    void update() override;

    // Operations other components call.
    void showAd();
    // The ad chance every moment of the ad table goes through: shows the pending interstitial
    // when one is due and loaded. True when an ad was shown.
    bool adChance();
    void setActiveUIButtons();
    void BlockPostError(const std::string& message);
    void SetTimerCount();
    // The challenge clock's text for timerCount, red in the last seconds.
    void showTimerText();
    engine::Routine TimerCount();
    void CheckFinish();
    // The scored challenge's end screen is up and the game goes no further: finished and not
    // played on.
    bool playOver() const { return finished && !freePlay; }
    // Shows or hides KEEP BUILDING on both end screens.
    void offerKeepBuilding(bool on);
    // KEEP BUILDING: the end screen goes and the world goes on in free play.
    void KeepBuilding();
    // What free play looks like, from a scored challenge or a stored free-play game: the
    // controls back, the clock panel with the day and the hour, no blueprint, no countdown, the
    // tune at its playing volume, NEXT on the pause panel.
    void startFreePlay();
    // Asks every shadow block whether its right block stands in it (the finish check's count)
    // and keeps the result in houseCount.
    const HouseCount& countHouse();
    void EncodeDataVoidTimer(float time, bool roomMenu);
    engine::Routine WaitAndEncode(float time, bool roomMenu);
    void playSound(int k);
    // The icon of item number index (its item template's sprite); blankTrans for none.
    engine::SpriteId itemSprite(int index) const;
    void zoomStep();
    void adTimerStep();
    void movingItemMarker();
    void dayNightStep();
    // Sleep: the screen fades, the clock jumps to morning, the sleeper wakes.
    void StartPlayerSleep();
    engine::Routine sleepRoutine();
    void touchStep();
    // A tap on the world at this point, as a finger's: the one way the world is touched (a
    // finger, or the pad's trigger on its cursor).
    void touchWorld(engine::Vec2 point);
    // Centre of the grid cell under a world point (halves go to the even cell).
    static engine::Vec2 cellOf(engine::Vec2 worldPoint);

    void fields(engine::Fields& f) const override;

    // The main camera's game controller, asked for each time.
    static display* of(engine::Scene& scene);

    static constexpr int kChallengeSeconds = 170;
    // The day cycle: the clock's units per second, how much must gather before a step, the
    // length of a day and a night, and hours per unit.
    static constexpr float kCycleRate = 0.25f;
    static constexpr float kCycleThreshold = 0.01f;
    static constexpr float kDayLength = 30.0f;
    static constexpr float kHourFactor = 0.36f;
    static constexpr float kDayZeroLimit = 22.5f;
    static constexpr float kNightZeroLimit = 7.5f;
    static constexpr float kSleepFade = 3.0f;
    static constexpr float kSleepWake = 1.0f;
    static constexpr float kAdInterval = 50.0f;

  private:
    bool inGameScene() const;
    int clockShown_ = -1;  // the hour, prefix and half of day last written to clockText
    engine::Color dayColour_{1, 1, 1, 1};  // the day text's own colour (the clock reddens it)
    float tuneVolume_ = -1;                // the tune's playing volume, -1 before the start
};

}  // namespace game
