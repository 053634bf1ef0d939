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

    void start() override;
    void newGame();
    void loadGame();
    void HowToPlay();
    void exitGame();
    void onClickYes();
    void onClickNo();
    // Opens the confirmation panel (the menu's "new game" button).
    void showNewGameSure();
    void fields(engine::Fields& f) const override;
};

}  // namespace game
