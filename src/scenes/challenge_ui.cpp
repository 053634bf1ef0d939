// The challenge's screens: countdown, clock and health panels, action buttons, end screens.
#include <functional>
#include <memory>

#include "base/numbers.hpp"
#include "control/counting_number.hpp"
#include "control/end_animation.hpp"
#include "control/live_count.hpp"
#include "engine/animator.hpp"
#include "engine/engine.hpp"
#include "hub/display.hpp"
#include "inventory/button_ui.hpp"
#include "player/stick.hpp"
#include "scenes/portrait_hud.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/scene_parts.hpp"
#include "ui/auto_pause.hpp"
#include "ui/below_banner.hpp"
#include "ui/button_row.hpp"
#include "ui/confetti.hpp"
#include "ui/game_end_button.hpp"
#include "ui/pause_button.hpp"
#include "ui/pause_menu_ui.hpp"
#include "ui/portrait_layout.hpp"
#include "ui/ui_sounds.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

using Place = portraitLayout;

const Color kGold = Color::rgba8(255, 214, 92);
// Panels are opaque: what is behind never shows through their text.
const Color kPanelTint{1, 1, 1, 1};
// An end screen's panel on a portrait screen: the landscape one is wider than the screen.
constexpr Vec2 kPortraitEndPanel{680, 760};
constexpr float kRowLabelSize = 30;
constexpr Vec2 kLiveCountSize{210, 52};
constexpr float kLiveCountGap = 4;  // under the clock panel

// One state plays a one-second clip: the number lands from 2.2 times its size, shrinks slowly and
// fades. The transition on "go" leads into that same state, so the clip can be played afresh for
// the next number.
std::shared_ptr<const engine::AnimatorController> countdownController() {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip clip;
    clip.name = "count";
    clip.length = 1.0f;
    clip.scale = {{0.0f, {2.2f, 2.2f}}, {0.22f, {1.0f, 1.0f}}, {1.0f, {0.9f, 0.9f}}};
    clip.color = {{0.0f, {1, 1, 1, 0.0f}},
                  {0.15f, {1, 1, 1, 1}},
                  {0.8f, {1, 1, 1, 1}},
                  {1.0f, {1, 1, 1, 0.2f}}};
    // Placed at the clip's full length, so the end is reported after the number has faded, not
    // while it still shows.
    clip.events = {{1.0f, "endAnimation", "kraj"}};
    c->clips.push_back(clip);
    c->states.push_back({"count", "count", ""});
    c->transitions.push_back({"", "go", "count"});
    c->entry = "count";
    return c;
}

// The shared base of the clock, health, end-screen and pause panels; callers hang their widgets on
// the returned object.
GameObject& panel(engine::Scene& s, GameObject& parent, const std::string& name, Vec2 anchor,
                  Vec2 pos, Vec2 size, const GameAssets& a) {
    GameObject& p = kit::widget(s, parent, name, anchor, pos, size);
    kit::image(p, kit::sprite(a, "ui:panel"), kPanelTint, true);
    return p;
}

// The house's count hangs under the clock panel and goes wherever the panel goes.
void buildLiveCount(engine::Scene& s, const GameAssets& a, GameObject& clock) {
    // buildBuildAids finds this child by the name "liveCount", to put the legend under it and keep
    // the legend off it.
    GameObject& view =
        kit::widget(s, clock, "liveCount", kit::kBottom, {0, -kLiveCountGap}, kLiveCountSize);
    // With the pivot at its top edge the view starts 4 units under the clock panel and its 52
    // units of height run downwards.
    view.getComponent<engine::UIRect>()->pivot = kit::kTop;
    kit::image(view, kit::sprite(a, "ui:panel"), kPanelTint, true);
    auto& icon = kit::widget(s, view, "liveCountIcon", kit::kLeft, {14, 0}, {36, 36});
    kit::image(icon, kit::sprite(a, "icon:house")).raycastTarget = false;
    auto& label = kit::widget(s, view, "liveCountText", kit::kRight, {-14, 0}, {150, 44});
    // The component sits on the clock panel, not on the view it shows: buildBuildAids looks for it
    // there to hand it the legend.
    auto& live = clock.addComponent<LiveCount>();
    live.view = &view;
    live.text = &kit::text(label, "", 30, Color::white(), engine::TextAlign::Right);
    auto& button = view.addComponent<engine::Button>();
    engine::Scene* scene = &s;
    // The click sounds on the press, ahead of the action in onClick; a scene without uiSounds
    // stays silent.
    button.onPress = [scene] {
        if (auto* u = uiSounds::of(*scene)) u->play(u->click);
    };
    auto* l = &live;
    button.onClick = [l] { l->onClick(); };
    view.setActive(false);  // shown while the clock runs
}

// Fills d.dayText, d.clockText and d.doneButton. Both texts must stay direct children of the
// panel: buildPause reaches it as the parent of dayText, buildBuildAids as the parent of
// clockText.
void buildClockPanel(engine::Scene& s, const GameAssets& a, display& d, GameObject& hud,
                     buttonUI& b, portraitLayout& layout) {
    // Icon, the challenge clock (or the day), the hour, and Done at the right end.
    GameObject& clock = panel(s, hud, "clockPanel", kit::kTop, {0, -14}, {500, 78}, a);
    auto& icon = kit::widget(s, clock, "clockIcon", kit::kLeft, {18, 0}, {44, 44});
    kit::image(icon, kit::sprite(a, "icon:clock")).raycastTarget = false;
    auto& day = kit::widget(s, clock, "dayText", kit::kLeft, {70, 0}, {180, 60});
    d.dayText = &kit::text(day, "DAY 1", 40, kGold, engine::TextAlign::Left);
    auto& hour = kit::widget(s, clock, "clockText", kit::kLeft, {256, 0}, {150, 50});
    d.clockText = &kit::text(hour, "", 28, Color::rgba8(214, 226, 255), engine::TextAlign::Left);
    // The handler outlives this function, so it holds a copied pointer to the component and not
    // the local reference. The other builders here do the same.
    auto* bp = &b;
    d.doneButton = &kit::button(s, clock, "doneButton", kit::kRight, {-10, 0}, {66, 60}, a,
                                "icon:done", "", [bp] { bp->OnClickDone(); });
    buildLiveCount(s, a, clock);
    clock.addComponent<belowBanner>();
    clock.setActive(false);
    // The second row, under health; what sits beside the panel has the rest of the row.
    layout.add(clock, Place::at(kit::kTopLeft, {portrait::kEdge, -portrait::kSecondRow}));
}

// Needs d.characters filled beforehand: each character gets its pointer to the bar here, and one
// added later would have none.
void buildHealthPanel(engine::Scene& s, const GameAssets& a, display& d, GameObject& hud,
                      portraitLayout& layout) {
    GameObject& health = panel(s, hud, "healthPanel", kit::kTopLeft, {16, -14}, {330, 64}, a);
    auto& heart = kit::widget(s, health, "heart", kit::kLeft, {14, 0}, {40, 40});
    kit::image(heart, kit::sprite(a, "ui:heart")).raycastTarget = false;
    auto& back = kit::widget(s, health, "healthBack", kit::kLeft, {64, 0}, {246, 26});
    kit::image(back, kit::sprite(a, "ui:white"), Color::rgba8(40, 20, 20, 220)).raycastTarget =
        false;
    auto& bar = kit::widget(s, health, "healthBar", kit::kLeft, {64, 0}, {246, 26});
    // The pivot at the left middle keeps the left end in place when the bar gets shorter, so the
    // dark back appears from the right.
    bar.getComponent<engine::UIRect>()->pivot = {0, 0.5f};
    kit::image(bar, kit::sprite(a, "ui:white"), Color::rgba8(226, 54, 54)).raycastTarget = false;
    // All characters share the one bar, whichever of them is played.
    for (GameObject* c : d.characters)
        if (auto* st = c->getComponent<stick>()) st->healthBar = &bar;
    health.addComponent<belowBanner>();
    health.setActive(false);
    // The top row, centred on its buttons.
    const float down = portrait::kTopRow + (portrait::kCornerButton - portrait::kHealthSize.y) / 2;
    layout.add(health, Place::at(kit::kTopLeft, {portrait::kEdge, -down}, portrait::kHealthSize));
    for (GameObject* o : {&back, &bar})
        layout.add(*o, Place::at(kit::kLeft, {64, 0}, Vec2{portrait::kHealthBarWidth, 26}));
}

void buildActionButtons(engine::Scene& s, const GameAssets& a, display& d, GameObject& hud,
                        buttonUI& b, portraitLayout& layout) {
    struct Action {
        const char* name;
        const char* icon;
        Vec2 pos;
        Vec2 portraitPos;  // two columns over the jump button, throwing beside it
    };
    constexpr float kJumpUp = portrait::kOverHeld;
    // The steps leave gaps of 10 units: the jump button is 150 high, so the first row starts 160
    // above its foot, and the 96-unit buttons stand 106 apart. Throwing, at -190, clears the jump
    // button's 30 + 150 by the same 10.
    constexpr float kRow1 = kJumpUp + 160, kRow2 = kRow1 + 106;
    // Index order is the game's: 0 eat, 1 throw, 2 sleep, 3 TNT, 4 attack.
    const Action kActions[] = {{"eatButton", "icon:eat", {-200, 250}, {-136, kRow1}},
                               {"throwButton", "icon:throw", {-310, 150}, {-190, kJumpUp}},
                               {"sleepButton", "icon:sleep", {-200, 360}, {-136, kRow2}},
                               {"lighterButton", "icon:lighter", {-310, 260}, {-30, kRow2}},
                               {"attackButton", "icon:attack", {-90, 250}, {-30, kRow1}}};
    for (const auto& act : kActions) {
        GameObject& btn = kit::button(s, hud, act.name, kit::kBottomRight, act.pos, {96, 96}, a,
                                      act.icon, "", {});
        // Hidden at first; the throw button is shown again after the loop.
        btn.setActive(false);
        d.uiButtons.push_back(&btn);
        layout.add(btn, Place::at(kit::kBottomRight, act.portraitPos));
    }
    // Throwing works with whatever is chosen (an egg flies, anything else is dropped): the
    // button stays up through play, like jumping.
    d.uiButtons[static_cast<std::size_t>(action::throwItem)]->setActive(true);
    auto* bp = &b;
    // Replaces the empty handler each button was made with. The rows of kActions and the action
    // constants have to agree: with two rows swapped, one button's icon would carry the other's
    // action.
    auto bind = [&](int index, std::function<void()> onClick) {
        d.uiButtons[static_cast<std::size_t>(index)]->getComponent<engine::Button>()->onClick =
            std::move(onClick);
    };
    bind(action::eat, [bp] { bp->onClickEat(); });
    bind(action::sleep, [bp] { bp->onClickSleep(); });
    bind(action::attack, [bp] { bp->onClickAttack(); });
    bind(action::throwItem, [bp] { bp->onClickThrow(); });
    bind(action::lighter, [bp] { bp->onClickLighter(); });
    // Wooden sword at index 0, stone sword at index 1.
    d.swordsSprite = {kit::sprite(a, "item:woodSword"), kit::sprite(a, "item:stoneSword")};
    GameObject& jump = kit::button(s, hud, "jumpButton", kit::kBottomRight, {-40, 40}, {150, 150},
                                   a, "icon:jump", "", [bp] { bp->onClickJump(); });
    // Jumping is kept apart from uiButtons, so it has no action index and is not hidden here.
    d.jumpButton = &jump;
    layout.add(jump, Place::at(kit::kBottomRight, {-30, kJumpUp}));
}

// Builds one end screen, hidden, and hands its title and hint back through the pointers. Both are
// overwritten by the next call, so the caller has to store them in between. Most child names start
// with the screen's name, and deathResetLine finds the panel by it.
GameObject& endScreen(engine::Scene& s, const GameAssets& a, display& d, GameObject& screens,
                      const std::string& name, const std::string& title, const std::string& hint,
                      Color titleColor, std::vector<engine::Ref<engine::Text>>& percentages,
                      engine::Text*& titleOut, engine::Text*& hintOut, portraitLayout& layout) {
    GameObject& root = kit::stretch(s, screens, name);
    kit::image(root, kit::sprite(a, "ui:white"), {0.02f, 0.03f, 0.06f, 0.72f});
    GameObject& box = panel(s, root, name + "Panel", kit::kCentre, {0, 0}, {860, 520}, a);
    auto& t = kit::widget(s, box, name + "Title", kit::kTop, {0, -30}, {600, 80});
    titleOut = &kit::text(t, title, 54, titleColor);
    auto& big = kit::widget(s, box, name + "Percent", kit::kCentre, {0, 60}, {400, 150});
    // The large figure goes in first and the small one in the caption second, so each screen's
    // list holds the same percentage twice, in that order.
    percentages.push_back(&kit::text(big, "0%", 130, Color::white()));
    auto& caption = kit::widget(s, box, name + "Caption", kit::kCentre, {-60, -40}, {300, 44});
    kit::text(caption, "HOUSE BUILT:", 30, Color::rgba8(200, 200, 200));
    auto& small = kit::widget(s, box, name + "Percent2", kit::kCentre, {110, -40}, {120, 44});
    percentages.push_back(&kit::text(small, "0%", 34, kGold));
    auto& h = kit::widget(s, box, name + "Hint", kit::kCentre, {0, -92}, {600, 40});
    hintOut = &kit::text(h, hint, 24, Color::rgba8(220, 220, 220));
    // MENU, KEEP BUILDING and NEXT in a row that closes up when KEEP BUILDING is not offered.
    GameObject& row = kit::widget(s, box, name + "Buttons", kit::kBottom, {0, 26}, {800, 86});
    auto& rowLayout = row.addComponent<buttonRow>();
    // With all three buttons the row takes 200 + 350 + 200 and two gaps of 20: 790 of its 800
    // units.
    rowLayout.gap = 20;
    // Back to the menu, as the pause menu's MENU goes (with its ad chance).
    GameObject& menu = kit::button(s, row, name + "MenuButton", kit::kCentre, {0, 0}, {200, 86}, a,
                                   "icon:exit", "MENU", {});
    // The button is made without a handler because PauseMenuUI can only be added once the button
    // exists.
    auto* mb = &menu.addComponent<PauseMenuUI>();
    menu.getComponent<engine::Button>()->onClick = [mb] { mb->OnClickBack(); };
    auto* dp = &d;
    GameObject& keep = kit::button(s, row, "keepBuildingButton", kit::kCentre, {0, 0}, {350, 86}, a,
                                   "icon:craft", "KEEP BUILDING", [dp] { dp->KeepBuilding(); });
    // Both end screens add their button, so the list ends up with one for each.
    d.keepBuildingButtons.push_back(&keep);
    GameObject& next = kit::button(s, row, "nextButton", kit::kCentre, {0, 0}, {200, 86}, a,
                                   "icon:play", "NEXT", {});
    // One size for the three labels, the longest on one line.
    for (GameObject* b : {&menu, &keep, &next})
        if (GameObject* label = b->findChild(b->name + "Label"))
            label->getComponent<engine::Text>()->fontSize = kRowLabelSize;
    auto* nb = &next.addComponent<gameEndButton>();
    next.getComponent<engine::Button>()->onClick = [nb] { nb->OnClickNext(); };
    rowLayout.arrange();
    // Upright, the three buttons stand one above another in a narrower, taller panel, and the
    // rest follows the title down from the top.
    layout.add(box, Place::at(kit::kCentre, {0, 0}, Vec2{kPortraitEndPanel}));
    layout.add(big, Place::at(kit::kTop, {0, -120}));
    layout.add(caption, Place::at(kit::kTop, {-60, -290}));
    layout.add(small, Place::at(kit::kTop, {110, -290}));
    layout.add(h, Place::at(kit::kTop, {0, -345}));
    // The width is that of KEEP BUILDING, the widest button. Three buttons of 86 and two gaps of
    // 20 make 298, so a row starting 430 down ends at 728 of the panel's 760.
    layout.add(row, Place::at(kit::kTop, {0, -430}, Vec2{350, 3 * 86 + 2 * 20}));
    // The layout keeps the callback, so it holds a Ref and not a plain pointer: when the row is
    // gone it does nothing.
    engine::Ref<buttonRow> rowRef = &rowLayout;
    layout.onTurn([rowRef](bool portrait) {
        buttonRow* r = rowRef;
        if (!r) return;
        // The direction is only a setting; the buttons move when arrange runs after it.
        r->vertical = portrait;
        r->arrange();
    });
    // The confetti depends on the exact screen name passed by buildChallengeUi.
    if (name == "gameCompletedUI")
        root.addComponent<confettiBurst>().piece = kit::sprite(a, "fx:confetti");
    root.setActive(false);
    return root;
}

// Under the hint of the unfinished-house screen, shown only after a death.
engine::Text& deathResetLine(engine::Scene& s, GameObject& screen) {
    // Falls back to the whole screen when the panel is not found under its name.
    GameObject* box = screen.findChild(screen.name + "Panel");
    // The line fits between the hint and the buttons: measured from the panel's middle, the hint
    // ends at -112, this line spans -111 to -141 and the row begins at -148.
    auto& line = kit::widget(s, box ? *box : screen, screen.name + "Reset", kit::kCentre, {0, -126},
                             {600, 30});
    auto& text = kit::text(line, "", 22, Color::rgba8(255, 190, 150));
    line.setActive(false);
    return text;
}

// Has to run after buildClockPanel, since the clock panel is found through d.dayText. Links the
// pause button, the shade, the panel's three buttons and the automatic pause to one another.
void buildPause(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui) {
    GameObject* clock = d.dayText->gameObject().parent();
    // The button sits in a holder of its own. The menu buttons are given the holder, not the
    // button, and buildBuildAids looks it up by this name to keep the legend off it.
    GameObject& holder =
        kit::widget(s, *ui.hud, "pauseHolder", kit::kTopRight, {-120, -24}, {84, 84});
    // The top row's left end, before crafting and zoom.
    ui.portrait->add(
        holder, Place::at(kit::kTopRight, {-24 - 3 * portrait::kCornerStep, -portrait::kTopRow}));
    GameObject& pauseObj = kit::button(s, holder, "pauseButton", kit::kCentre, {0, 0}, {84, 84}, a,
                                       "icon:pause", "", {});
    auto* pb = &pauseObj.addComponent<pauseButton>();
    pauseObj.getComponent<engine::Button>()->onClick = [pb] { pb->onClickPause(); };

    GameObject& shade = kit::stretch(s, *ui.screens, "pauseShade");
    kit::image(shade, kit::sprite(a, "ui:white"), {0.02f, 0.03f, 0.06f, 0.6f});
    shade.setActive(false);
    GameObject& panelObj = panel(s, *ui.screens, "pauseUI", kit::kCentre, {0, 0}, {520, 470}, a);
    auto& title = kit::widget(s, panelObj, "pauseTitle", kit::kTop, {0, -30}, {480, 80});
    kit::text(title, "PAUSED", 64, kGold);
    // CONTINUE and MENU under the title; NEXT between them in free play, where no end screen
    // offers it.
    auto& rows = panelObj.addComponent<buttonRow>();
    rows.vertical = true;
    rows.gap = 16;
    // Three 90-unit buttons with gaps of 16 take 302 units. Centred 50 below the panel's middle
    // they reach from 101 down to -201, clear of the title, which ends at 125.
    rows.centre = {0, -50};
    GameObject& cont = kit::button(s, panelObj, "continueButton", kit::kCentre, {0, 0}, {360, 90},
                                   a, "icon:play", "CONTINUE", {});
    GameObject& next = kit::button(s, panelObj, "pauseNextButton", kit::kCentre, {0, 0}, {360, 90},
                                   a, "icon:house", "NEXT", {});
    GameObject& back = kit::button(s, panelObj, "backButton", kit::kCentre, {0, 0}, {360, 90}, a,
                                   "icon:exit", "MENU", {});
    next.addComponent<gameEndButton>();
    // Hidden before rows.arrange, so that the first layout closes up CONTINUE and MENU.
    next.setActive(false);
    rows.arrange();
    // Kept in d so that NEXT can be shown later, in free play.
    d.pauseNextButton = &next;
    // Each of the three buttons gets its own PauseMenuUI with the same links. Despite their names,
    // dayCount holds the whole clock panel and backButtonPause the shade.
    for (GameObject* b : {&cont, &next, &back}) {
        auto& m = b->addComponent<PauseMenuUI>();
        m.pauseButton = &holder;
        m.dayCount = clock;
        m.backButtonPause = &shade;
    }
    // The handlers can be set only now, as the components they call were added in the loop above.
    auto* cm = cont.getComponent<PauseMenuUI>();
    auto* bm = back.getComponent<PauseMenuUI>();
    auto* nm = next.getComponent<PauseMenuUI>();
    cont.getComponent<engine::Button>()->onClick = [cm] { cm->OnClickContinue(); };
    next.getComponent<engine::Button>()->onClick = [nm] { nm->OnClickNext(); };
    back.getComponent<engine::Button>()->onClick = [bm] { bm->OnClickBack(); };
    panelObj.setActive(false);
    d.pauseUI = &panelObj;
    // pauseButton2 is the shade too: the pause button and the menu buttons have to work on the
    // same object.
    pb->pauseButton2 = &shade;
    pb->dayCount = clock;
    auto& autoP = s.requireMainCamera().addComponent<autoPause>();
    // The automatic pause gets both ways: the pause button to stop the game and CONTINUE's
    // component to resume it. It also serves as the canvases' escape handler.
    autoP.button = pb;
    autoP.resume = cm;
    ui.escape = &autoP;
}

// The screen darkens over three seconds as the character falls asleep and clears on waking.
std::shared_ptr<const engine::AnimatorController> sleepFadeController() {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimationClip in;
    in.name = "fadeIn";
    in.length = 2.4f;
    const Color night = Color::rgba8(6, 8, 24);
    // Only the opacity changes over the fade; the night colour stays the same in all keys.
    auto shade = [&](float alpha) { return Color{night.r, night.g, night.b, alpha}; };
    in.color = {{0.0f, shade(0)}, {2.4f, shade(1)}};
    engine::AnimationClip out;
    out.name = "fadeOut";
    out.length = 1.0f;
    out.color = {{0.0f, shade(1)}, {1.0f, shade(0)}};
    // Reported at the clip's end, when the shade is fully clear again. fadeIn has no such event:
    // the screen stays dark until "fadeOut" is triggered.
    out.events = {{1.0f, "endAnimation", "disable"}};
    c->clips = {in, out};
    c->states = {{"fadeIn", "fadeIn", ""}, {"fadeOut", "fadeOut", ""}};
    c->transitions = {{"", "fadeOut", "fadeOut"}};
    c->entry = "fadeIn";
    return c;
}

void buildSleepFade(engine::Scene& s, const GameAssets& a, display& d, GameObject& screens) {
    GameObject& fade = kit::stretch(s, screens, "fadeSleep");
    // The same night colour as in the clips, fully clear, so nothing flashes before the first key.
    // It takes no taps, so the controls beneath still get them.
    kit::image(fade, kit::sprite(a, "ui:white"), Color::rgba8(6, 8, 24, 0)).raycastTarget = false;
    fade.addComponent<engine::Animator>().controller = sleepFadeController();
    fade.addComponent<EndAnimation>();
    fade.setActive(false);
    d.fadeSleep = &fade;
}

// Unlike the other screens the countdown is not hidden after it is made. buildBuildAids finds it
// by the name "countdown" and ties the legend to it.
void buildCountdown(engine::Scene& s, display& d, GameObject& screens) {
    GameObject& panelObj = kit::stretch(s, screens, "countdown");
    d.countdownPanel = &panelObj;
    // Above the character (the camera keeps it at the middle of the screen), not over it.
    auto& number = kit::widget(s, panelObj, "countingNumber", kit::kCentre, {0, 190}, {400, 200});
    kit::text(number, "3", 170, kGold);
    number.addComponent<engine::Animator>().controller = countdownController();
    number.addComponent<CountingNumber>();
}

}  // namespace

// The order matters: the clock panel and the action buttons need buttonUI, the death line needs
// the unfinished-house screen, and the pause menu needs the clock panel. The HUD, the screens
// canvas, the portrait layout and the characters have to exist already.
void buildChallengeUi(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui) {
    auto& b = ui.hud->addComponent<buttonUI>();
    buildClockPanel(s, a, d, *ui.hud, b, *ui.portrait);
    buildHealthPanel(s, a, d, *ui.hud, *ui.portrait);
    buildActionButtons(s, a, d, *ui.hud, b, *ui.portrait);
    engine::Text* title = nullptr;
    engine::Text* hint = nullptr;
    d.gameEndUI = &endScreen(s, a, d, *ui.screens, "gameEndUI", "HOUSE NOT FINISHED",
                             "81% or more completes a house", Color::rgba8(255, 150, 110),
                             d.gameEndTextPercentage, title, hint, *ui.portrait);
    // Stored before the second endScreen call, which reuses both pointers; the completed screen's
    // title and hint are not kept.
    d.gameEndTitle = title;
    d.gameEndHint = hint;
    d.gameEndReset = &deathResetLine(s, *d.gameEndUI);
    // Upright, the line starts at 390, just under the hint's end at 385, and ends at 420, above
    // the buttons at 430.
    ui.portrait->add(d.gameEndReset->gameObject(), Place::at(kit::kTop, {0, -390}));
    d.gameCompletedUI = &endScreen(s, a, d, *ui.screens, "gameCompletedUI", "HOUSE COMPLETED!",
                                   "Well built! One more house on your street.", kGold,
                                   d.gameCompletedTextPercentage, title, hint, *ui.portrait);
    buildSleepFade(s, a, d, *ui.screens);
    buildCountdown(s, d, *ui.screens);
    buildPause(s, a, d, ui);
}

}  // namespace game
