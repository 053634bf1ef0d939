#include "ui/menu_button_ui.hpp"

#include "control/game_settings.hpp"
#include "engine/engine.hpp"
#include "engine/ui.hpp"

namespace game {

namespace {
constexpr int kGameScene = 1;

void setChildrenActive(engine::GameObject& obj, bool on) {
    for (auto* c : obj.children()) c->setActive(on);
}
}  // namespace

// ---- menuButtonUI ----

void menuButtonUI::start() {
    haveLoadGame = false;
    bool saved = !engine().settings.getString(keys::save1, "").empty();
    if (gameObject().name == "loadGame") {
        if (!saved) {
            if (auto* img = gameObject().getComponent<engine::Image>()) img->color = {1, 1, 1, 0.5f};
            return;
        }
        haveLoadGame = true;
    }
    if (gameObject().name == "play" && saved) haveLoadGame = true;
}

void menuButtonUI::newGame() { engine().loadScene(kGameScene); }

void menuButtonUI::loadGame() {
    if (!haveLoadGame) return;
    engine().settings.setInt(keys::loadGame, 1);
    engine().loadScene(kGameScene);
}

void menuButtonUI::HowToPlay() {
    if (howTo) howTo->setActive(true);
}

void menuButtonUI::ExitTutorial() {
    if (auto* p = gameObject().parent()) p->setActive(false);
}

void menuButtonUI::exitGame() { engine().platform.quit(); }

void menuButtonUI::onClickYes() {
    engine::Settings& s = engine().settings;
    wipeSettings(s);
    s.setInt(keys::loadGame, 0);
    engine().loadScene(kGameScene);
}

void menuButtonUI::onClickNo() {
    if (auto* p = gameObject().parent()) p->setActive(false);
}

void menuButtonUI::showNewGameSure() {
    if (newGameSure) newGameSure->setActive(true);
}

void menuButtonUI::fields(engine::Fields& f) const {
    f("haveLoadGame", haveLoadGame);
    f("newGameSure", newGameSure);
    f("howTo", howTo);
}

// ---- selectMenuUI ----

void selectMenuUI::start() {
    if (engine().settings.getInt(keys::globalSelected, keys::kDefaultSelected) == selectedInt)
        setChildrenActive(gameObject(), true);
}

void selectMenuUI::OnClickSelect() {
    DeselectOtherButtons();
    setChildrenActive(gameObject(), true);
    engine().settings.setInt(keys::globalSelected, selectedInt);
}

void selectMenuUI::DeselectOtherButtons() {
    for (auto* b : buttonList)
        if (b) setChildrenActive(*b, false);
}

void selectMenuUI::fields(engine::Fields& f) const {
    f("selectedInt", selectedInt);
    f("buttonList", buttonList);
}

// ---- leftRightUI ----

engine::Color leftRightUI::colour(int number) {
    switch (number) {
        case 1: return {0.8980392f, 0.0f, 0.2039216f, 1.0f};
        case 2: return {0.9150943f, 0.9086604f, 0.0f, 1.0f};
        case 3: return {0.0f, 0.5851579f, 0.8962264f, 1.0f};
        case 4: return {0.0f, 0.754717f, 0.02088997f, 1.0f};
        default: return engine::Color::white();
    }
}

void leftRightUI::paint(int number) {
    if (!color) return;
    if (auto* img = color->getComponent<engine::Image>()) img->color = colour(number);
}

void leftRightUI::start() {
    if (gameObject().name != "Left") return;
    int stored = engine().settings.getInt(keys::stickColor, keys::kDefaultColor);
    if (stored < 1 || stored > 4) return;
    paint(stored);
    col = stored;
}

void leftRightUI::onClickLeft() {
    int stored = engine().settings.getInt(keys::stickColor, keys::kDefaultColor);
    if (stored < 1 || stored > 4) return;
    int next = stored == 1 ? 4 : stored - 1;
    engine().settings.setInt(keys::stickColor, next);
    col = next;
    paint(next);
}

void leftRightUI::onClickRight() {
    int stored = engine().settings.getInt(keys::stickColor, keys::kDefaultColor);
    if (stored < 1 || stored > 4) return;
    int next = stored == 4 ? 1 : stored + 1;
    engine().settings.setInt(keys::stickColor, next);
    if (leftButton)
        if (auto* l = leftButton->getComponent<leftRightUI>()) l->col = next;
    paint(next);
}

void leftRightUI::fields(engine::Fields& f) const {
    f("col", col);
    f("color", color);
    f("leftButton", leftButton);
}

// ---- soundToggleUI ----

void soundToggleUI::onClickToggle() {
    bool on = engine().settings.getInt(keys::globalSound, keys::kDefaultSound) == 1;
    engine().settings.setInt(keys::globalSound, on ? 0 : 1);
    refresh();
}

void soundToggleUI::refresh() {
    bool on = engine().settings.getInt(keys::globalSound, keys::kDefaultSound) == 1;
    if (icon)
        if (auto* img = icon->getComponent<engine::Image>()) img->sprite = on ? onSprite : offSprite;
}

}  // namespace game
