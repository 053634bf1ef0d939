/*
 * Serves several menu buttons with one class. start uses the object's name and the stored game to
 * set haveLoadGame, which play and loadGame later act on. Scene changes happen in newGame,
 * loadGame and onClickYes, each of which loads kGame.
 */
#include "ui/menu_button_ui.hpp"

#include "base/numbers.hpp"
#include "base/settings_keys.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"
#include "save/stored_game.hpp"

namespace game {

void menuButtonUI::start() {
    haveLoadGame = false;
    // The marker says a game is stored; the menu's check has read the file this run.
    bool saved = !engine().settings.getString(keys::save1, "").empty() &&
                 StoredGame::of(engine()).continuable();
    if (gameObject().name == "loadGame") {
        if (!saved) {
            if (auto* img = gameObject().getComponent<engine::Image>())
                img->color = {1, 1, 1, 0.5f};
            // Switched off, so that it looks it from its frame to its label.
            if (auto* b = gameObject().getComponent<engine::Button>()) b->interactable = false;
            // haveLoadGame stays false here, so loadGame does nothing even if it is called on the
            // dimmed button.
            return;
        }
        haveLoadGame = true;
    }
    // On the play button the flag means that there is a game to lose, which makes play ask first.
    if (gameObject().name == "play" && saved) haveLoadGame = true;
}

void menuButtonUI::newGame() {
    engine().loadScene(scenes::kGame);
}

void menuButtonUI::play() {
    // Without a replaceSavedSure panel there is nothing to ask with, and the new game starts at
    // once.
    if (haveLoadGame && replaceSavedSure) {
        replaceSavedSure->setActive(true);
        return;
    }
    newGame();
}

void menuButtonUI::replaceSavedGame() {
    StoredGame::of(engine()).end();
    newGame();
}

void menuButtonUI::loadGame() {
    if (!haveLoadGame) return;
    // Set before the scene loads, so the setting is already in place when the game scene starts.
    engine().settings.setInt(keys::loadGame, 1);
    engine().loadScene(scenes::kGame);
}

void menuButtonUI::HowToPlay() {
    if (howTo) howTo->setActive(true);
}

void menuButtonUI::exitGame() {
    engine().platform.quit();
}

void menuButtonUI::onClickYes() {
    engine::Settings& s = engine().settings;
    // The stored game goes with the settings.
    StoredGame::of(engine()).end();
    wipeSettings(s);
    // Written after the wipe, so the wipe cannot take this value away again.
    s.setInt(keys::loadGame, 0);
    engine().loadScene(scenes::kGame);
}

void menuButtonUI::onClickNo() {
    // Closes newGameSure when it is set, and otherwise the parent that holds this button.
    if (newGameSure) {
        newGameSure->setActive(false);
    } else if (auto* p = gameObject().parent()) {
        p->setActive(false);
    }
}

void menuButtonUI::showNewGameSure() {
    if (newGameSure) newGameSure->setActive(true);
}

void menuButtonUI::fields(engine::Fields& f) const {
    f("haveLoadGame", haveLoadGame);
    f("newGameSure", newGameSure);
    f("howTo", howTo);
    f("replaceSavedSure", replaceSavedSure);
}

}  // namespace game
