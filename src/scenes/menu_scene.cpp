// The menu scene "Menu": title, house counter, main buttons, character and colour choice,
// how-to-play panel, new-game confirmation, sound switch.
#include <fmt/format.h>

#include "ads/load_picture.hpp"
#include "base/settings_keys.hpp"
#include "control/sky_cover.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "save/stored_game.hpp"
#include "scenes/character_look.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/scene_kit.hpp"
#include "ui/auto_pause.hpp"
#include "ui/left_right_ui.hpp"
#include "ui/menu_button_ui.hpp"
#include "ui/select_menu_ui.hpp"
#include "ui/sound_toggle_ui.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The inventory title in player_setup.cpp spells out the same three values, so change both if the
// two headings should keep matching.
const Color kGold = Color::rgba8(255, 214, 92);

// The menu's characters wear the chosen colour.
class menuCharacterArt : public engine::Behaviour<menuCharacterArt> {
  public:
    static constexpr std::string_view kTypeName = "menuCharacterArt";
    // Numbered from 1, like the n that buildMenuScene passes; together with the colour it picks
    // the picture through characterSprite().
    int character = 1;
    // Reads the colour setting again on each update, so whatever changes the setting needs no link
    // to the characters. The early return keeps this cheap: the sprite is looked up only when the
    // colour differs from the one last shown.
    void update() override {
        int colour = readInRange(engine().settings, keys::stickColor, keys::kDefaultColor, 1,
                                 keys::kColours);
        if (colour == shown_) return;
        // Stored before the image is looked for, so an object without an Image does not repeat the
        // search on each update.
        shown_ = colour;
        if (auto* img = gameObject().getComponent<engine::Image>())
            img->sprite = engine().sprite(characterSprite(character, colour, "idle"));
    }

  private:
    // Starts at 0, below the range 1 to kColours asked for in update(), so the first update counts
    // as a change and replaces the colour 1 picture that buildMenuScene put in.
    int shown_ = 0;  // the colour the picture shows
};

// Lays the world out on a grid of 1.6 units. The ground is 29 columns, from x = -22.4 to 22.4,
// each with one grass top at y = -4 and 14 dirt blocks under it, the lowest at -4 - 14 * 1.6 =
// -26.4.
void backdrop(engine::Scene& s, const GameAssets& a) {
    GameObject& sky = s.create("bg");
    // Order -100 keeps the sky behind the ground and the props, which are all drawn at order 0.
    sky.addComponent<engine::SpriteRenderer>(kit::sprite(a, "sky"), -100);
    sky.setLocalScale({160, 4.5f});
    sky.addComponent<skyCover>();  // a tall (portrait) screen sees more sky
    // A strip of the world under the menu, deep enough for a tall screen.
    for (int c = -14; c <= 14; ++c) {
        auto& top = s.create("menuGround");
        top.addComponent<engine::SpriteRenderer>(kit::sprite(a, "block:grassSurface"), 0);
        top.setPosition(static_cast<float>(c) * 1.6f, -4.0f);
        for (int r = 1; r <= 14; ++r) {
            auto& dirt = s.create("menuGround");
            dirt.addComponent<engine::SpriteRenderer>(kit::sprite(a, "block:grass"), 0);
            dirt.setPosition(static_cast<float>(c) * 1.6f, -4.0f - static_cast<float>(r) * 1.6f);
        }
    }
    struct Prop {
        const char* sprite;
        float x, y;
    };
    // Each x is a multiple of 1.6 and y is -4 + 1.6 = -2.4, so a prop stands exactly one cell
    // above a grass top. Keep to these steps when adding one.
    const Prop props[] = {{"block:trava", -1.6f, -2.4f}, {"block:trava", 3.2f, -2.4f},
                          {"block:grana", 0.0f, -2.4f},  {"block:trava", -11.2f, -2.4f},
                          {"block:carrot", 1.6f, -2.4f}, {"block:psenica", -3.2f, -2.4f}};
    for (const auto& p : props) {
        auto& o = s.create("menuProp");
        o.addComponent<engine::SpriteRenderer>(kit::sprite(a, p.sprite), 0);
        o.setPosition(p.x, p.y);
    }
}

// Makes one main button and hands its menuButtonUI back through ui, a reference to the caller's
// own pointer. The click handler is left empty because it needs that component, which exists only
// once the button does; the caller sets onClick afterwards.
GameObject& menuButton(engine::Scene& s, GameObject& parent, const std::string& name, float y,
                       const GameAssets& a, const std::string& icon, const std::string& label,
                       menuButtonUI*& ui) {
    GameObject& b =
        kit::button(s, parent, name, kit::kLeft, {60, y}, {420, 86}, a, icon, label, {});
    ui = &b.addComponent<menuButtonUI>();
    return b;
}

// Builds the help panel hidden and returns its shade, the object to switch on and off: the backing
// and the panel are its children and go with it.
GameObject& howToPanel(engine::Scene& s, GameObject& canvas, const GameAssets& a) {
    GameObject& shade = kit::stretch(s, canvas, "howTo");
    kit::image(shade, kit::sprite(a, "ui:white"), {0.02f, 0.03f, 0.06f, 0.8f});
    // Made before the panel so that it lies behind it, and 20 units smaller each way, so its plain
    // colour stays 10 units inside the panel's edge on every side.
    GameObject& backing = kit::widget(s, shade, "howToBacking", kit::kCentre, {0, 0}, {980, 580});
    kit::image(backing, kit::sprite(a, "ui:white"), Color::rgba8(44, 34, 28));
    GameObject& panel = kit::widget(s, shade, "howToPanel", kit::kCentre, {0, 0}, {1000, 600});
    kit::image(panel, kit::sprite(a, "ui:panel"), Color::white(), true);
    auto& title = kit::widget(s, panel, "howToTitle", kit::kTop, {0, -24}, {900, 70});
    kit::text(title, "HOW TO PLAY", 52, kGold);
    // The box ends 110 + 370 = 480 units below the panel's top, and the button starts at 600 - 24
    // - 80 = 496, so longer text has only 16 units to grow into.
    auto& body = kit::widget(s, panel, "howToText", kit::kTop, {0, -110}, {880, 370});
    // The time, the percentage and the number of materials are typed into the text, so a change to
    // those rules in the game has to be made here too.
    kit::text(body,
              // Paragraphs only: the text flows to fit its box on every screen.
              "A house blueprint blinks over the world as see-through blocks. Fill each "
              "shadow block with a block of the same kind before the 170 seconds run out, or "
              "tap the tick when you are done. 81% or more completes the house.\n"
              "\n"
              "Touch: steer with the stick, tap the world to break or place, pick a material "
              "in the bar, open the bag for all 40.\n"
              "Desktop: arrows or WASD to fly, Space to jump, click to build, right-click a "
              "shadow block to pick its material, Esc to pause, F11 for full screen.",
              26, Color::white(), engine::TextAlign::Left);
    GameObject& close = kit::button(s, panel, "howToClose", kit::kBottom, {0, 24}, {260, 80}, a,
                                    "icon:done", "GOT IT", {});
    auto* closeUi = &close.addComponent<menuButtonUI>();
    // Relies on the exact nesting. With one more widget between button and panel, two steps up
    // would reach only the panel, and the shade would stay over the menu.
    close.getComponent<engine::Button>()->onClick = [closeUi] {
        // The button's parent is the panel; the panel's parent is the shade.
        closeUi->gameObject().parent()->parent()->setActive(false);
    };
    shade.setActive(false);
    return shade;
}

// A yes-or-no dialog: the shade over the whole menu takes every tap outside the panel.
struct Question {
    // The first five fields become object names in the scene; only text is shown to the player.
    // The callers fill the struct by position, so the order of the fields matters.
    const char* shade;
    const char* panel;
    const char* question;
    const char* yes;
    const char* no;
    const char* text;
};

// Builds a hidden dialog and returns its shade. onYes runs on the YES button's own menuButtonUI,
// which does not get the panel links that buildMenuScene gives the five main buttons, so a method
// passed here must not count on them.
GameObject& questionPanel(engine::Scene& s, GameObject& canvas, const GameAssets& a,
                          const Question& q, void (menuButtonUI::*onYes)()) {
    GameObject& shade = kit::stretch(s, canvas, q.shade);
    kit::image(shade, kit::sprite(a, "ui:white"), {0.02f, 0.03f, 0.06f, 0.7f});
    GameObject& panel = kit::widget(s, shade, q.panel, kit::kCentre, {0, 0}, {700, 320});
    kit::image(panel, kit::sprite(a, "ui:panel"), Color::white(), true);
    auto& line = kit::widget(s, panel, q.question, kit::kTop, {0, -30}, {640, 140});
    kit::text(line, q.text, 32);
    GameObject& yes = kit::button(s, panel, q.yes, kit::kBottomLeft, {50, 36}, {260, 88}, a,
                                  "icon:done", "YES", {});
    auto* yesUi = &yes.addComponent<menuButtonUI>();
    yes.getComponent<engine::Button>()->onClick = [yesUi, onYes] { (yesUi->*onYes)(); };
    GameObject& no = kit::button(s, panel, q.no, kit::kBottomRight, {-50, 36}, {260, 88}, a,
                                 "icon:close", "NO", {});
    auto* noUi = &no.addComponent<menuButtonUI>();
    // Both dialogs use this field, so in the replace-save dialog it holds that dialog's shade in
    // spite of its name.
    noUi->newGameSure = &shade;  // the panel NO closes
    no.getComponent<engine::Button>()->onClick = [noUi] { noUi->onClickNo(); };
    shade.setActive(false);
    return shade;
}

GameObject& newGamePanel(engine::Scene& s, GameObject& canvas, const GameAssets& a) {
    return questionPanel(
        s, canvas, a,
        {"newGameSure", "newGameSurePanel", "newGameQuestion", "yesButton", "noButton",
         "Start a new game?\nYour colour and house counter are reset."},
        &menuButtonUI::onClickYes);
}

// Asked before PLAY starts a new challenge over a stored game.
GameObject& replaceSavedPanel(engine::Scene& s, GameObject& canvas, const GameAssets& a) {
    return questionPanel(
        s, canvas, a,
        {"replaceSavedSure", "replaceSavedPanel", "replaceSavedQuestion", "replaceYesButton",
         "replaceNoButton", "Start a new challenge?\nYour saved house will be replaced."},
        &menuButtonUI::replaceSavedGame);
}

// The promotion panel, under the builder choice: a strip that stays hidden until a picture has
// come down. It reads as an advertisement (the AD tag) and covers none of the menu's buttons.
void promotionPanel(engine::Scene& s, GameObject& canvas, const GameAssets& a) {
    // Right-aligned under the builder choice and narrow enough to stay clear of the buttons down
    // the left on a 4:3 screen too.
    GameObject& panel =
        kit::widget(s, canvas, "promoPanel", kit::kBottomRight, {-50, 8}, {420, 84});
    // Made first among the panel's parts, so the rest is drawn over it.
    GameObject& bg = kit::widget(s, panel, "promoBg", kit::kCentre, {0, 0}, {420, 84});
    // The decorations ignore taps; the button sits on the picture, whose own image is the one left
    // to receive them.
    kit::image(bg, kit::sprite(a, "ui:panel"), Color::white(), true).raycastTarget = false;
    bg.setActive(false);

    GameObject& picture = kit::widget(s, panel, "promoPicture", kit::kLeft, {10, 0}, {150, 68});
    engine::Image& area = kit::image(picture, kit::sprite(a, "ui:white"), Color::rgba8(20, 16, 14));
    // Only the image is switched off. The object stays active because it also carries the loader
    // and the button added below.
    area.enabled = false;
    // Two units smaller than the picture area on each side, which leaves a thin dark border;
    // preserveAspect keeps a picture of another shape from being stretched.
    GameObject& shown = kit::widget(s, picture, "promoImage", kit::kCentre, {0, 0}, {146, 64});
    engine::Image& img = kit::image(shown, engine::kNoSprite);
    img.preserveAspect = true;
    img.raycastTarget = false;
    img.enabled = false;

    // Spans x = 4 to 166 around the picture's 10 to 160, so the frame shows 6 units outside it on
    // every side.
    GameObject& frame = kit::widget(s, panel, "promoFrame", kit::kLeft, {4, 0}, {162, 80});
    kit::image(frame, kit::sprite(a, "ui:slotSelected"), Color::white(), true).raycastTarget =
        false;
    frame.setActive(false);

    // The title ends at 178 + 180 = 358, just short of the AD tag, which starts at 420 - 8 - 46 =
    // 366. The second line sits below the tag and can therefore run on to 410.
    GameObject& title = kit::widget(s, panel, "promoText", kit::kTopLeft, {178, -10}, {180, 34});
    kit::text(title, "MORE GAMES", 23, kGold, engine::TextAlign::Left).enabled = false;
    GameObject& line = kit::widget(s, panel, "promoText2", kit::kBottomLeft, {178, 10}, {232, 30});
    kit::text(line, "Tap to take a look", 21, Color::white(), engine::TextAlign::Left).enabled =
        false;

    GameObject& tag = kit::widget(s, panel, "promoAdLabel", kit::kTopRight, {-8, -8}, {46, 26});
    kit::image(tag, kit::sprite(a, "ui:white"), Color::rgba8(236, 196, 64)).raycastTarget = false;
    kit::text(tag, "AD", 18, Color::rgba8(40, 28, 10)).outline = false;
    tag.setActive(false);

    auto& loader = picture.addComponent<loadPicture>();
    loader.imageToDisplay = &shown;
    loader.text = &title;
    loader.text2 = &line;
    loader.adLabel = &tag;
    loader.okvir = &frame;
    loader.bg = &bg;
    loader.url2 = a.promoTextAndroid;
    loader.iosUrl = a.promoTextIos;
    // The capture refers to the component itself and not to a local copy, so it stays valid after
    // this function returns, for as long as the component exists.
    picture.addComponent<engine::Button>().onClick = [&loader] { loader.onPictureUrlClick(); };
}

}  // namespace

// Builds the scene in one pass and joins its parts by pointers, so the order matters: a panel or
// button must exist before another part can be given its address. Links to things made later are
// filled in by a second loop or assignment.
void buildMenuScene(engine::Scene& s, const GameAssets& a) {
    GameObject& cam = s.create("Main Camera");
    cam.tag = "MainCamera";
    cam.setPosition(Vec3{0, 0, -10});
    cam.addComponent<engine::Camera>().orthographicSize = 6.5f;
    // player_setup.cpp fills display's characters and inventory; here only averageHouseText is
    // set, so in the menu the other fields keep their defaults.
    auto& d = cam.addComponent<display>();
    // Before the buttons start: whether there is a stored game to continue.
    auto& check = cam.addComponent<savedGameCheck>();
    kit::uiSoundsOf(s, a);
    backdrop(s, a);

    GameObject& ui = kit::canvas(s, "MenuCanvas");
    auto& title = kit::widget(s, ui, "title", kit::kTop, {0, -24}, {720, 120});
    kit::text(title, "BLOCKHOUSE", 92, kGold);

    auto& counter = kit::widget(s, ui, "averageHouse", kit::kTopLeft, {24, -24}, {230, 70});
    kit::image(counter, kit::sprite(a, "ui:panel"), Color::white(), true).raycastTarget = false;
    auto& icon = kit::widget(s, counter, "houseIcon", kit::kLeft, {20, 0}, {44, 44});
    kit::image(icon, kit::sprite(a, "icon:house")).raycastTarget = false;
    auto& label = kit::widget(s, counter, "averageHouseText", kit::kRight, {-20, 0}, {150, 60});
    d.averageHouseText = &kit::text(label, "0/0", 40, Color::white(), engine::TextAlign::Right);

    // Main buttons down the left.
    GameObject& howTo = howToPanel(s, ui, a);
    GameObject& sure = newGamePanel(s, ui, a);
    GameObject& replace = replaceSavedPanel(s, ui, a);
    // These five stay null until the loop over entries fills them through the addresses held in
    // the table. The loops that use them must come after it.
    menuButtonUI* play = nullptr;
    menuButtonUI* load = nullptr;
    menuButtonUI* fresh = nullptr;
    menuButtonUI* help = nullptr;
    menuButtonUI* exit = nullptr;
    struct Entry {
        const char* name;
        float y;
        const char* icon;
        const char* label;
        menuButtonUI** ui;
        void (menuButtonUI::*action)();
    };
    // The buttons are 98 units apart and 86 high, which leaves gaps of 12; the next one down would
    // go at -340.
    const Entry entries[] = {
        {"play", 150, "icon:play", "PLAY", &play, &menuButtonUI::play},
        {"loadGame", 52, "icon:load", "CONTINUE", &load, &menuButtonUI::loadGame},
        {"newGameButton", -46, "icon:house", "NEW GAME", &fresh, &menuButtonUI::showNewGameSure},
        {"howToPlayButton", -144, "icon:help", "HOW TO PLAY", &help, &menuButtonUI::HowToPlay},
        {"exitButton", -242, "icon:exit", "EXIT", &exit, &menuButtonUI::exitGame},
    };
    for (const auto& e : entries) {
        GameObject& b = menuButton(s, ui, e.name, e.y, a, e.icon, e.label, *e.ui);
        // The handler outlives this function but the table does not, so the component and the
        // action are copied out instead of capturing e.
        menuButtonUI* m = *e.ui;
        auto action = e.action;
        b.getComponent<engine::Button>()->onClick = [m, action] { (m->*action)(); };
    }
    // Every button gets all three panels, so an action can be moved to another button without new
    // wiring.
    for (auto* m : {play, load, fresh, help, exit}) {
        m->howTo = &howTo;
        m->newGameSure = &sure;
        m->replaceSavedSure = &replace;
    }

    // Said when the stored game is there but cannot be read this run.
    auto& said = kit::widget(s, ui, "saveNotice", kit::kBottom, {0, 20}, {1000, 44});
    // savedGameCheck was added before the canvas existed, so its notice can only be linked here.
    check.notice = &kit::text(said, "", 26, engine::Color::rgba8(255, 120, 96));
    said.setActive(false);

    // Character choice on the right.
    GameObject& choice = kit::widget(s, ui, "characterChoice", kit::kRight, {-50, -40}, {560, 440});
    // Solid: the backdrop's bushes and grass never show through between the builders.
    kit::image(choice, kit::sprite(a, "ui:panelSolid"), Color::white(), true);
    auto& pick = kit::widget(s, choice, "chooseTitle", kit::kTop, {0, -16}, {500, 50});
    kit::text(pick, "CHOOSE YOUR BUILDER", 30, kGold);
    // Gathered during the loop because each builder must know the other two, and the later ones do
    // not exist yet while the first is being made.
    std::vector<GameObject*> buttons;
    std::vector<selectMenuUI*> selects;
    for (int n = 1; n <= 3; ++n) {
        // The offsets are -165, 0 and 165. The highlights are 150 wide, so neighbouring ones stay
        // 15 units apart.
        GameObject& b = kit::widget(s, choice, fmt::format("character{}", n), kit::kTop,
                                    {static_cast<float>(n - 2) * 165.0f, -86}, {120, 220});
        // Colour 1 is only a starting picture; menuCharacterArt puts in the chosen colour on its
        // first update.
        kit::image(b, kit::sprite(a, characterSprite(n, 1, "idle"))).preserveAspect = true;
        b.addComponent<engine::Button>();
        b.addComponent<menuCharacterArt>().character = n;
        auto& frame = kit::widget(s, b, fmt::format("character{}Highlight", n), kit::kCentre,
                                  {0, 0}, {150, 240});
        kit::image(frame, kit::sprite(a, "ui:slotSelected"), Color::white(), true).raycastTarget =
            false;
        frame.setActive(false);
        auto* sel = &b.addComponent<selectMenuUI>();
        sel->selectedInt = n;
        b.getComponent<engine::Button>()->onClick = [sel] { sel->OnClickSelect(); };
        buttons.push_back(&b);
        selects.push_back(sel);
    }
    // Gives each builder the buttons of the others but not its own: character1 gets character2 and
    // character3.
    for (std::size_t i = 0; i < selects.size(); ++i)
        for (std::size_t j = 0; j < buttons.size(); ++j)
            if (i != j) selects[i]->buttonList.push_back(buttons[j]);

    // Colour arrows and swatch.
    auto& swatch = kit::widget(s, choice, "colorSwatch", kit::kBottom, {0, 36}, {120, 64});
    kit::image(swatch, kit::sprite(a, "ui:white"), leftRightUI::colour(1));
    GameObject& left =
        kit::button(s, choice, "Left", kit::kBottom, {-130, 30}, {84, 76}, a, "icon:left", "", {});
    GameObject& right =
        kit::button(s, choice, "Right", kit::kBottom, {130, 30}, {84, 76}, a, "icon:right", "", {});
    // Each arrow has its own leftRightUI, but both point to the same swatch and to the Left
    // button. A value kept in one component is not seen by the other.
    auto* l = &left.addComponent<leftRightUI>();
    auto* r = &right.addComponent<leftRightUI>();
    l->color = r->color = &swatch;
    l->leftButton = r->leftButton = &left;
    left.getComponent<engine::Button>()->onClick = [l] { l->onClickLeft(); };
    right.getComponent<engine::Button>()->onClick = [r] { r->onClickRight(); };
    // Done apart from the earlier loop over these buttons because the Left arrow did not exist
    // then.
    for (auto* m : {play, load, fresh, help, exit}) m->leftColorButton = &left;

    // Sound switch.
    GameObject& sound = kit::button(s, ui, "soundToggle", kit::kTopRight, {-24, -24}, {84, 84}, a,
                                    "icon:soundOn", "", {});
    auto* toggle = &sound.addComponent<soundToggleUI>();
    // Found by name, the button's name followed by "Icon", so renaming the button means changing
    // this string as well. The music switch below works the same way.
    toggle->icon = sound.findChild("soundToggleIcon");
    toggle->onSprite = kit::sprite(a, "icon:soundOn");
    toggle->offSprite = kit::sprite(a, "icon:soundOff");
    sound.getComponent<engine::Button>()->onClick = [toggle] { toggle->onClickToggle(); };
    // Music beside it, switched on its own, crossed out when off as the sound is.
    GameObject& music = kit::button(s, ui, "musicToggle", kit::kTopRight, {-120, -24}, {84, 84}, a,
                                    "icon:musicOn", "", {});
    auto* musicToggle = &music.addComponent<soundToggleUI>();
    // Sets this switch apart from the sound one, which keeps soundToggleUI's default key.
    musicToggle->key = keys::globalMusic;
    musicToggle->icon = music.findChild("musicToggleIcon");
    musicToggle->onSprite = kit::sprite(a, "icon:musicOn");
    musicToggle->offSprite = kit::sprite(a, "icon:musicOff");
    music.getComponent<engine::Button>()->onClick = [musicToggle] { musicToggle->onClickToggle(); };

    // Added before the panels are moved to the end, so an open shade covers the promotion as well.
    promotionPanel(s, ui, a);

    // Panels go last so that they cover the buttons.
    howTo.setAsLastSibling();
    // Each call puts its panel above the one before, so replace ends on top, then sure, then
    // howTo. The closers below list them in the opposite order to these calls, topmost first.
    sure.setAsLastSibling();
    replace.setAsLastSibling();
    // Escape (Back) closes the topmost open panel.
    auto& escape = ui.addComponent<escapeClosesPanels>();
    // Makes a function that hides the panel and returns true only if it was open. With just howTo
    // open, the closers for replace and sure return false and change nothing, and the third closes
    // it. The reference is tested before use, so a panel that is gone counts as closed.
    auto closer = [](GameObject* panel) {
        engine::ObjectRef ref = panel;
        return [ref] {
            engine::GameObject* p = ref;
            if (!p || !p->activeSelf()) return false;
            p->setActive(false);
            return true;
        };
    };
    escape.closers = {closer(&replace), closer(&sure), closer(&howTo)};
}

}  // namespace game
