#pragma once
// The menu's main buttons and the new-game confirmation.
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/types.hpp"

namespace game {

class menuButtonUI : public engine::GameBehaviour<menuButtonUI> {
  public:
    static constexpr std::string_view kTypeName = "menuButtonUI";
    bool haveLoadGame = false;
    engine::ObjectRef newGameSure;
    engine::ObjectRef leftColorButton;
    engine::ObjectRef howTo;
    // Asked before PLAY replaces a stored game.
    engine::ObjectRef replaceSavedSure;

    void start() override;
    void newGame();
    void loadGame();
    void HowToPlay();
    void exitGame();
    void onClickYes();
    void onClickNo();
    // Opens the confirmation panel (the menu's "new game" button).
    void showNewGameSure();
    // PLAY: a new challenge, after asking when it would replace a stored game.
    void play();
    // The replace question's yes: the stored game ends and a new challenge starts.
    void replaceSavedGame();
    void fields(engine::Fields& f) const override;
};

}  // namespace game
