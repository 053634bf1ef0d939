#pragma once
// Pausing, the pause panel and the end screens' Next button.
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/routine.hpp"

namespace game {

class pauseButton : public engine::GameBehaviour<pauseButton> {
public:
    static constexpr std::string_view kTypeName = "pauseButton";
    engine::GameObject* pauseButton2 = nullptr;
    engine::GameObject* dayCount = nullptr;
    void onClickPause();
    void fields(engine::Fields& f) const override;
};

class PauseMenuUI : public engine::GameBehaviour<PauseMenuUI> {
public:
    static constexpr std::string_view kTypeName = "PauseMenuUI";
    engine::GameObject* savingBlock = nullptr;
    engine::GameObject* pauseButton = nullptr;
    engine::GameObject* dayCount = nullptr;
    engine::GameObject* backButtonPause = nullptr;
    void OnClickContinue();
    void OnClickBack();
    void fields(engine::Fields& f) const override;
};

class gameEndButton : public engine::GameBehaviour<gameEndButton> {
public:
    static constexpr std::string_view kTypeName = "gameEndButton";
    static constexpr double kNextDelay = 0.05;
    void OnClickNext();
    engine::Routine WaitAndNextRoom(int room);
};

// Addition: leaving the app or the window mid-game pauses it, as the pause button would;
// Escape on desktop pauses and continues.
class autoPause : public engine::GameBehaviour<autoPause> {
public:
    static constexpr std::string_view kTypeName = "autoPause";
    pauseButton* button = nullptr;     // the HUD's pause button
    PauseMenuUI* resume = nullptr;     // the pause panel's Continue button
    void update() override;

private:
    bool playing() const;
    bool typedLastFrame_ = false;  // Escape that closed the keyboard is not a pause
};

}  // namespace game
