// The challenge clock, the finish check and the action buttons for the selected item.
#include <fmt/format.h>

#include <cmath>

#include "base/numbers.hpp"
#include "base/settings_keys.hpp"
#include "engine/engine.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"
#include "ui/ui_sounds.hpp"
#include "world/block_senka_checker.hpp"

namespace game {

namespace {
// The percentage is floored before it is compared: 17 right cells of 21 make 80.95, which counts
// as 80 and falls short.
constexpr int kCompletedPercent = 81;
constexpr float kFinishedTuneVolume = 0.1f;
constexpr int kLastSeconds = 10;  // ticked, with the clock in red
const engine::Color kClockRed = engine::Color::rgba8(255, 84, 64);
constexpr double kJingleAfterFanfare = 1.4;

void showParent(engine::GameObject* child, bool on) {
    if (child && child->parent()) child->parent()->setActive(on);
}
}  // namespace

int HouseCount::percent() const {
    if (cells <= 0) return 0;  // an empty blueprint scores 0 rather than dividing by zero
    return static_cast<int>(
        std::floor(static_cast<float>(right) / static_cast<float>(cells) * 100.0f));
}

// Counts down from the timerCount already set; the first second comes off a second later. Call it
// once per challenge: each call starts its own chain of steps on the same counter.
void display::SetTimerCount() {
    clockRunning = true;
    startRoutine(TimerCount());
}

// One step of the clock: it waits a second, then starts a new routine for the next one. State is
// read after the wait, since the character may have died or the challenge been finished meanwhile.
// Zero stays on show for a second: the step that takes 1 to 0 starts another, and that one finds 0
// and scores.
engine::Routine display::TimerCount() {
    co_await wait(1.0);
    // A dead character's challenge is over: it is not scored when the clock runs out.
    if (auto* s = player ? player->getComponent<stick>() : nullptr; s && !s->live) {
        clockRunning = false;
        co_return;
    }
    // Free play began within the second after a Done: the clock's last step has nothing to show.
    if (freePlay) {
        clockRunning = false;
        co_return;
    }
    if (timerCount <= 0) {
        if (!finished) CheckFinish();
        clockRunning = false;
        co_return;
    }
    --timerCount;
    showTimerText();
    if (timerCount > 0 && timerCount <= kLastSeconds)
        if (auto* u = uiSounds::of(scene())) u->play(u->tick);
    // If the challenge was finished during the wait, this step still took its second, but no
    // further one is started.
    if (!finished)
        startRoutine(TimerCount());
    else
        clockRunning = false;
}

void display::showTimerText() {
    if (!dayText) return;
    // 125 seconds give m = 2 and s = 5, shown as 02:05s. The first 0 is fixed text, so the layout
    // holds for times under ten minutes.
    int m = timerCount / 60;
    int s = timerCount - 60 * m;
    dayText->text = fmt::format("0{}:{:02}s", m, s);
    if (timerCount > 0 && timerCount <= kLastSeconds) dayText->color = kClockRed;
}

const HouseCount& display::countHouse() {
    houseCount = {};
    if (!blockSenkaFolder) return houseCount;
    for (auto* child : blockSenkaFolder->children())
        if (auto* checker = child->getComponent<BlockSenkaChecker>();
            checker && checker->ReturnCol())
            ++houseCount.right;
    // Every child is a cell, even one without a checker, which then never counts as right.
    houseCount.cells = blockSenkaFolder->childCount();
    return houseCount;
}

// Scores the house and swaps the playing controls for a result panel. finished is set first, so a
// clock step still waiting will not score again. Without a blueprint folder it stops there, with
// no score, panel or totals.
void display::CheckFinish() {
    finished = true;
    clockRunning = false;
    if (!blockSenkaFolder) return;
    blockSenkaFolder->setActive(true);
    int p = countHouse().percent();
    engine::Settings& st = engine().settings;
    std::string label = std::to_string(p) + "%";
    uiSounds* sounds = uiSounds::of(scene());
    if (p >= kCompletedPercent) {
        for (engine::Text* t : gameCompletedTextPercentage)
            if (t) t->text = label;
        if (gameCompletedUI) gameCompletedUI->setActive(true);
        countUp(st, keys::houseCompleted);
        if (sounds) {
            sounds->play(sounds->fanfare);
            sounds->playAfter(sounds->jingleComplete, kJingleAfterFanfare);
        }
    } else {
        for (engine::Text* t : gameEndTextPercentage)
            if (t) t->text = label;
        if (gameEndUI) gameEndUI->setActive(true);
        if (sounds) sounds->play(sounds->jingleUnfinished);
    }
    if (aSource.size() > 1) aSource[1]->setVolume(kFinishedTuneVolume);
    // Goes up for completed and unfinished houses alike, whereas houseCompleted goes up only in
    // the branch above; the menu shows the two as done/scored.
    countUp(st, keys::houseCompletedMax);
    auto* s = player ? player->getComponent<stick>() : nullptr;
    // What is hidden from here on is what startFreePlay() shows again for a living character.
    if (s) showParent(s->healthBar, false);
    if (clockText) showParent(&clockText->gameObject(), false);
    if (!inventoryShortButtons.empty()) showParent(inventoryShortButtons[0], false);
    if (s && s->joy) s->joy->gameObject().setActive(false);
    offerKeepBuilding(s && s->live);
}

void display::setActiveUIButtons() {
    auto* s = player ? player->getComponent<stick>() : nullptr;
    // uiButtons must reach action::kCount before it is indexed by action, and the selected slot
    // must lie in the inventory; otherwise the buttons stay as they were.
    if (!s || uiButtons.size() < action::kCount || globalItemSelected < 0 ||
        globalItemSelected >= Inventory::kSlots)
        return;
    const std::string& name = s->inventory.itemName[static_cast<std::size_t>(globalItemSelected)];
    engine::GameObject* eat = uiButtons[action::eat];
    engine::GameObject* attack = uiButtons[action::attack];
    if (name == "apple" || name == "carrot" || name == "chickenEat" || name == "appleGolden" ||
        name == "bread") {
        eat->setActive(true);
        attack->setActive(false);
    } else if (name == "egg") {
        eat->setActive(true);
    } else if (name == "woodSword" || name == "stoneSword") {
        eat->setActive(false);
        attack->setActive(true);
    } else {
        eat->setActive(false);
        attack->setActive(false);
    }
}

void display::EncodeDataVoidTimer(float time, bool roomMenu) {
    startRoutine(WaitAndEncode(time, roomMenu));
}

engine::Routine display::WaitAndEncode(float time, bool roomMenu) {
    co_await waitRealtime(time);
    if (!roomMenu) co_return;
    // The time scale belongs to the engine, not the scene, so it is set back to normal before the
    // menu loads.
    engine().time.timeScale = 1.0f;
    engine().loadScene("Menu");
}

}  // namespace game
