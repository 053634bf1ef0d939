#pragma once
// The menu's main buttons and the new-game confirmation.
#include <string_view>

#include <vector>

#include "engine/game_object.hpp"
#include "engine/sprite_atlas.hpp"

namespace game {

class menuButtonUI : public engine::GameBehaviour<menuButtonUI> {
public:
    static constexpr std::string_view kTypeName = "menuButtonUI";
    bool haveLoadGame = false;
    engine::GameObject* newGameSure = nullptr;
    engine::GameObject* leftColorButton = nullptr;
    engine::GameObject* howTo = nullptr;

    void start() override;
    void newGame();
    void loadGame();
    void HowToPlay();
    void ExitTutorial();
    void exitGame();
    void onClickYes();
    void onClickNo();
    // Opens the confirmation panel (the menu's "new game" button).
    void showNewGameSure();
    void fields(engine::Fields& f) const override;
};

// One character button of the menu; its children are its highlight.
class selectMenuUI : public engine::GameBehaviour<selectMenuUI> {
public:
    static constexpr std::string_view kTypeName = "selectMenuUI";
    int selectedInt = 0;
    std::vector<engine::GameObject*> buttonList;

    void start() override;
    void OnClickSelect();
    void DeselectOtherButtons();
    void fields(engine::Fields& f) const override;
};

// The colour arrows and swatch.
class leftRightUI : public engine::GameBehaviour<leftRightUI> {
public:
    static constexpr std::string_view kTypeName = "leftRightUI";
    engine::GameObject* color = nullptr;
    engine::GameObject* leftButton = nullptr;
    int col = 0;

    void start() override;
    void onClickLeft();
    void onClickRight();
    static engine::Color colour(int number);
    void fields(engine::Fields& f) const override;

private:
    void paint(int number);
};

// Addition: a sound on/off switch in the menu.
class soundToggleUI : public engine::GameBehaviour<soundToggleUI> {
public:
    static constexpr std::string_view kTypeName = "soundToggleUI";
    engine::GameObject* icon = nullptr;
    engine::SpriteId onSprite = -1;
    engine::SpriteId offSprite = -1;
    void start() override { refresh(); }
    void onClickToggle();
    void refresh();
};

}  // namespace game
