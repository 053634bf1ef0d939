// The HUD and the menu hold on every screen shape: from 4:3 to 21:9 and on portrait phones no two
// controls overlap and none leaves the screen, the bag and the crafting panels fit beside the
// controls that still work while they are open, and the banner never covers the clock. A portrait
// screen keeps the controls at the size they have on the same phone held sideways, shows the
// character with sky above it, and turns back to the landscape layout as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/catalogue.hpp"
#include "engine/render.hpp"
#include "engine/ui.hpp"
#include "engine/ui_layout.hpp"
#include "hub/display.hpp"
#include "inventory/craft_inventory_ui.hpp"
#include "inventory/craft_screen.hpp"
#include "player/stick.hpp"
#include "support/game_harness.hpp"
#include "support/screen_shape.hpp"

using testing_support::GameHarness;
using testing_support::overlap;
using testing_support::Size;

namespace {

// An object under root, shown or not.
engine::GameObject* under(engine::GameObject& root, const std::string& name) {
    for (engine::GameObject* c : root.children()) {
        if (c->name == name) return c;
        if (engine::GameObject* o = under(*c, name)) return o;
    }
    return nullptr;
}

bool portrait(Size s) {
    return s.h > s.w;
}

void expectOnScreen(const engine::Rect& r, Size size, const std::string& what) {
    EXPECT_GE(r.x, -0.01f) << what;
    EXPECT_GE(r.y, -0.01f) << what;
    EXPECT_LE(r.x + r.w, static_cast<float>(size.w) + 0.01f) << what;
    EXPECT_LE(r.y + r.h, static_cast<float>(size.h) + 0.01f) << what;
}

using Named = std::vector<std::pair<std::string, engine::Rect>>;

Named rectsOfObjects(GameHarness& h, const std::vector<engine::GameObject*>& objects) {
    Named rects;
    for (auto* o : objects) rects.emplace_back(o->name, h.engine().uiScreenRect(*o));
    return rects;
}

// A UI object of the game scene, shown or not.
engine::GameObject* uiObject(GameHarness& h, const std::string& name) {
    if (auto* o = h.find(name)) return o;
    for (const char* canvas : {"HUD", "InventoryCanvas", "Screens", "Overlay"})
        if (auto* c = h.find(canvas))
            if (auto* o = under(*c, name)) return o;
    return nullptr;
}

Named rectsOf(GameHarness& h, const std::vector<std::string>& names) {
    Named rects;
    for (const auto& n : names) {
        auto* o = uiObject(h, n);
        EXPECT_NE(o, nullptr) << n;
        if (o) rects.emplace_back(n, h.engine().uiScreenRect(*o));
    }
    return rects;
}

void expectApart(const Named& rects) {
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlap(rects[i].second, rects[j].second))
                << rects[i].first << " overlaps " << rects[j].first;
}

// Each of the named elements within the container's rect.
void expectInside(GameHarness& h, const std::vector<std::string>& names,
                  const std::string& container) {
    auto* box = h.find(container);
    ASSERT_NE(box, nullptr) << container;
    engine::Rect b = h.engine().uiScreenRect(*box);
    for (const auto& n : names) {
        engine::Rect r = h.engine().uiScreenRect(*h.find(n));
        EXPECT_GE(r.x, b.x - 0.01f) << n << " in " << container;
        EXPECT_GE(r.y, b.y - 0.01f) << n << " in " << container;
        EXPECT_LE(r.x + r.w, b.x + b.w + 0.01f) << n << " in " << container;
        EXPECT_LE(r.y + r.h, b.y + b.h + 0.01f) << n << " in " << container;
    }
}

void expectApart(const Named& some, const Named& others) {
    for (const auto& [a, ra] : some)
        for (const auto& [b, rb] : others) EXPECT_FALSE(overlap(ra, rb)) << a << " overlaps " << b;
}

// Every pair of the named elements apart, and each inside the screen.
void expectApart(GameHarness& h, const std::vector<std::string>& names, Size size) {
    Named rects = rectsOf(h, names);
    for (const auto& [n, r] : rects) expectOnScreen(r, size, n);
    expectApart(rects);
}

// Every control that can show during play, the situational ones too.
const std::vector<std::string> kHudControls = {
    "healthPanel",    "clockPanel",   "pauseHolder",   "zoomInButton",
    "zoomOutButton",  "craftButton",  "jumpButton",    "joystick",
    "inventoryShort", "eatButton",    "throwButton",   "sleepButton",
    "lighterButton",  "attackButton", "selectionName", "heldSlot"};

// A game past its countdown, with the HUD up.
struct Game {
    GameHarness h;
    game::display* d = nullptr;
    game::stick* s = nullptr;
    Game(Size size, const std::string& platform = "desktop") : h(1, platform) {
        h.screenSize(size.w, size.h);
        h.load("Staza1");
        h.seconds(4.5);
        d = game::display::of(h.scene());
        s = d->player->getComponent<game::stick>();
    }
    // The action buttons come and go with what is chosen and where the player stands, the
    // material's name and the held slot with the choice: all of them at once, as the worst case.
    void showEverySituationalControl() {
        for (engine::GameObject* b : d->uiButtons) b->setActive(true);
        h.frames(1);
        for (engine::GameObject* b : d->uiButtons) b->setActive(true);
        engine::GameObject* bar = d->inventoryShortButtons.front()->parent();
        for (const char* n : {"selectionName", "heldSlot"}) under(*bar, n)->setActive(true);
    }
    // A chest beside the player, so that the bag shows the chest panel too.
    void chestInReach() {
        auto& c =
            h.scene().instantiate(*d->blocks[game::kind::chest], {30, 30, 0}, d->blocksFolder);
        c.setActive(true);
        h.frames(1);
        s->chestCol = &c;
    }
    void openBag() {
        ASSERT_TRUE(h.tap("inventoryButton"));
        h.frames(1);
        ASSERT_TRUE(d->longInventory->activeSelf());
    }
    engine::Rect rect(const std::string& name) {
        auto* o = uiObject(h, name);
        EXPECT_NE(o, nullptr) << name;
        return o ? h.engine().uiScreenRect(*o) : engine::Rect{};
    }
    std::vector<engine::GameObject*> bagSlots() {
        return {d->inventoryShortButtons.begin() + 10, d->inventoryShortButtons.end()};
    }
};

class Layout : public ::testing::TestWithParam<Size> {};

TEST_P(Layout, NoTwoHudControlsOverlap) {
    Game g(GetParam());
    g.showEverySituationalControl();
    expectApart(g.h, kHudControls, GetParam());
}

TEST_P(Layout, TheBagAndTheChestPanelFitBesideTheControlsThatWorkWithThemOpen) {
    const Size size = GetParam();
    Game g(size);
    g.chestInReach();
    g.openBag();
    ASSERT_TRUE(g.d->chestInventory->activeSelf());
    g.showEverySituationalControl();

    Named slots = rectsOfObjects(g.h, g.bagSlots());
    Named panels = rectsOf(g.h, {"longInventory", "chestPanel"});
    Named chestSlots;
    for (int i = 0; i < 14; ++i)
        chestSlots.emplace_back("chestSlot" + std::to_string(i),
                                g.rect("chestSlot" + std::to_string(i)));
    Named parts = rectsOf(g.h, {"longInventoryTitle", "bagCloseButton"});
    for (const Named* group : {&slots, &panels, &chestSlots, &parts})
        for (const auto& [n, r] : *group) expectOnScreen(r, size, n);
    expectApart(slots);
    expectApart(chestSlots);
    expectApart(panels);

    // Captions stand over their slots, never on one, each on one line.
    const engine::DrawList list = g.h.engine().buildDrawList();
    int captions = 0;
    for (engine::GameObject* c : g.d->longInventory->children()) {
        if (!c->name.starts_with("bagCaption") || !c->activeSelf()) continue;
        ++captions;
        engine::Rect r = g.h.engine().uiScreenRect(*c);
        expectOnScreen(r, size, c->name);
        expectApart({{c->name, r}}, slots);
        const auto* t = c->getComponent<engine::Text>();
        auto drawn = std::find_if(list.cmds.begin(), list.cmds.end(), [&](const auto& cmd) {
            return cmd.kind == engine::DrawKind::Text && cmd.rect.x == r.x && cmd.rect.y == r.y;
        });
        ASSERT_NE(drawn, list.cmds.end()) << t->text;
        EXPECT_EQ(drawn->text, t->text) << "wrapped";
    }
    EXPECT_GT(captions, 0);

    // Still at work with the bag open: the bar (slots drag between it and the bag), its held
    // slot, zoom and crafting. A portrait screen has room for pause and the material's name too;
    // on a landscape one the bag's corner reaches over the edge of pause, and the chest panel
    // sits right on the bar, over the name.
    std::vector<std::string> working = {"inventoryShort", "heldSlot", "zoomInButton",
                                        "zoomOutButton", "craftButton"};
    if (portrait(size))
        for (const char* n : {"pauseHolder", "selectionName"}) working.push_back(n);
    expectApart(panels, rectsOf(g.h, working));
}

TEST_P(Layout, TheCraftingPanelsFitBetweenTheClockAndTheBar) {
    const Size size = GetParam();
    Game g(size);
    const Named around = rectsOf(g.h, {"clockPanel", "inventoryShort"});
    for (engine::GameObject* panel :
         {g.d->craftingInventory.get(), g.s->craftingInventorySelf.get()}) {
        ASSERT_NE(panel, nullptr);
        const std::string name = panel->name;
        panel->setActive(true);
        const engine::Rect box = g.rect(name);
        expectOnScreen(box, size, name);
        expectApart({{name, box}}, around);
        // The table's recipes lie in a grid inside the panel, the hand's on the panel itself.
        engine::GameObject* grid = under(*g.d->craftingInventory, "craftPanelRecipes");
        ASSERT_NE(grid, nullptr);
        std::vector<engine::GameObject*> recipes;
        for (engine::GameObject* o :
             panel == g.d->craftingInventory ? grid->children() : panel->children())
            if (o->getComponent<game::craftInventoryUI>()) recipes.push_back(o);
        EXPECT_EQ(recipes.size(), panel == g.d->craftingInventory ? 28u : 2u) << name;
        Named rects = rectsOfObjects(g.h, recipes);
        engine::GameObject* close = nullptr;
        for (engine::GameObject* o : panel->children())
            if (o->name.ends_with("Close")) close = o;
        ASSERT_NE(close, nullptr) << name;
        rects.emplace_back(close->name, g.h.engine().uiScreenRect(*close));
        for (const auto& [n, r] : rects) {
            EXPECT_TRUE(r.x >= box.x && r.y >= box.y && r.x + r.w <= box.x + box.w + 0.01f &&
                        r.y + r.h <= box.y + box.h + 0.01f)
                << n << " outside " << name;
        }
        expectApart(rects);
        panel->setActive(false);
    }
}

TEST_P(Layout, TheBagsDimmingCoversTheWholeScreenUnderTheControlsThatStillWork) {
    const Size size = GetParam();
    Game g(size);
    g.openBag();
    engine::GameObject* dimmer = g.h.find("bagDimmer");
    ASSERT_NE(dimmer, nullptr);
    ASSERT_TRUE(dimmer->activeInHierarchy());
    // Every point of the screen lies under a picture of the dimming layer: no part is left bright.
    std::vector<engine::Rect> shade;
    std::vector<engine::GameObject*> todo{dimmer};
    while (!todo.empty()) {
        engine::GameObject* o = todo.back();
        todo.pop_back();
        if (!o->activeInHierarchy()) continue;
        if (o->getComponent<engine::Image>()) shade.push_back(g.h.engine().uiScreenRect(*o));
        for (engine::GameObject* c : o->children()) todo.push_back(c);
    }
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j) {
            float x = std::min(static_cast<float>(size.w) * static_cast<float>(i) / 16.0f,
                               static_cast<float>(size.w) - 0.5f);
            float y = std::min(static_cast<float>(size.h) * static_cast<float>(j) / 16.0f,
                               static_cast<float>(size.h) - 0.5f);
            bool dimmed = std::any_of(shade.begin(), shade.end(),
                                      [&](const engine::Rect& r) { return r.contains(x, y); });
            EXPECT_TRUE(dimmed) << "(" << x << ", " << y << ") is left bright";
        }
    // Drawn over it: the controls that work with the bag open; under it, the rest of the HUD.
    std::vector<engine::GameObject*> order;
    engine::collectUi(g.h.scene(), order);
    auto at = [&](const std::string& n) {
        auto it = std::find(order.begin(), order.end(), g.h.find(n));
        EXPECT_NE(it, order.end()) << n;
        return it - order.begin();
    };
    for (const char* n : {"inventoryShort", "pauseHolder", "zoomInButton", "zoomOutButton",
                          "craftButton", "longInventory"})
        EXPECT_GT(at(n), at("bagDimmer")) << n << " is under the dimming";
    for (const char* n : {"joystick", "jumpButton", "throwButton", "clockPanel", "healthPanel"})
        EXPECT_LT(at(n), at("bagDimmer")) << n << " is over the dimming";
}

TEST_P(Layout, TheBlueprintsLegendStaysOnTheScreenThroughTheCountdown) {
    const Size size = GetParam();
    GameHarness h(3);  // a house of eight kinds: a long legend
    h.screenSize(size.w, size.h);
    h.load("Staza1");
    h.seconds(1.5);
    engine::GameObject* legend = h.find("blueprintLegend");
    ASSERT_NE(legend, nullptr);
    int kinds = 0;
    for (engine::GameObject* c : legend->children()) kinds += c->name.starts_with("legendIcon_");
    ASSERT_EQ(kinds, 8);
    const engine::Rect r = h.engine().uiScreenRect(*legend);
    expectOnScreen(r, size, "the legend");
    // A portrait screen has the second row for it, under pause and zoom.
    if (portrait(size))
        expectApart({{"the legend", r}},
                    rectsOf(h, {"healthPanel", "pauseHolder", "zoomInButton", "zoomOutButton"}));
}

TEST_P(Layout, ZoomAndCraftingTakeTapsWithTheBagOpen) {
    {
        Game g(GetParam());
        g.openBag();
        float size = g.h.scene().mainCamera()->getComponent<engine::Camera>()->orthographicSize;
        ASSERT_TRUE(g.h.tap("zoomOutButton"));
        g.h.frames(20);
        EXPECT_GT(g.h.scene().mainCamera()->getComponent<engine::Camera>()->orthographicSize, size);
        EXPECT_TRUE(g.d->longInventory->activeSelf());
    }
    {
        Game g(GetParam());
        g.openBag();
        ASSERT_TRUE(g.h.tap("craftButton"));
        EXPECT_TRUE(g.s->craftingInventorySelf->activeSelf()) << "hand crafting, away from a table";
        EXPECT_TRUE(g.d->longInventory->activeSelf());
    }
}

TEST_P(Layout, NothingOnTheMenuOverlaps) {
    GameHarness h;
    h.screenSize(GetParam().w, GetParam().h);
    h.load("Menu");
    h.frames(2);
    expectApart(h,
                {"title", "averageHouse", "soundToggle", "play", "loadGame", "newGameButton",
                 "howToPlayButton", "exitButton", "characterChoice", "promoPanel"},
                GetParam());
}

TEST_P(Layout, TheEndScreensHoldMenuKeepBuildingAndNext) {
    GameHarness h;
    h.screenSize(GetParam().w, GetParam().h);
    h.load("Staza1");
    h.seconds(4.5);
    auto* d = game::display::of(h.scene());
    for (const std::string screen : {"gameEndUI", "gameCompletedUI"}) {
        SCOPED_TRACE(screen);
        d->gameEndUI->setActive(screen == "gameEndUI");
        d->gameCompletedUI->setActive(screen == "gameCompletedUI");
        d->offerKeepBuilding(true);
        h.frames(1);
        const std::vector<std::string> parts = {screen + "Title",     screen + "Percent",
                                                screen + "Hint",      screen + "MenuButton",
                                                "keepBuildingButton", "nextButton"};
        expectApart(h, parts, GetParam());
        expectInside(h, parts, screen + "Panel");

        // Without KEEP BUILDING (after a death) MENU and NEXT close up around the middle.
        d->offerKeepBuilding(false);
        h.frames(1);
        engine::Rect panel = h.engine().uiScreenRect(*h.find(screen + "Panel"));
        engine::Rect menu = h.engine().uiScreenRect(*h.find(screen + "MenuButton"));
        engine::Rect next = h.engine().uiScreenRect(*h.find("nextButton"));
        EXPECT_FALSE(overlap(menu, next));
        EXPECT_NEAR((menu.x + next.x + next.w) / 2, panel.x + panel.w / 2, 1.0f);
        EXPECT_LT(next.x - (menu.x + menu.w), menu.w / 2) << "no hole between them";
    }
}

TEST_P(Layout, TheFreePlayPausePanelHoldsContinueNextAndMenu) {
    GameHarness h;
    h.screenSize(GetParam().w, GetParam().h);
    h.load("Staza1");
    h.seconds(4.5);
    game::display::of(h.scene())->startFreePlay();
    ASSERT_TRUE(h.tap("pauseButton"));
    h.frames(1);
    const std::vector<std::string> parts = {"pauseTitle", "continueButton", "pauseNextButton",
                                            "backButton"};
    expectApart(h, parts, GetParam());
    expectInside(h, parts, "pauseUI");
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout,
                         ::testing::Values(Size{1280, 720}, Size{960, 720}, Size{2400, 1080},
                                           Size{720, 1280}, Size{1024, 768}, Size{2560, 1080}));
// More portrait screens: tall phones, a tablet held upright, a nearly square one.
const Size kPortraitScreens[] = {{720, 1280}, {1080, 2400}, {1080, 1920}, {768, 1024}, {900, 1000}};
INSTANTIATE_TEST_SUITE_P(Portrait, Layout,
                         ::testing::Values(Size{1080, 2400}, Size{1080, 1920}, Size{768, 1024},
                                           Size{900, 1000}));

// ---- Portrait screens ----

// Every control a thumb presses on a portrait phone is at least as large as on the same phone
// held sideways (where a bar slot is 58 pixels).
TEST(PortraitControls, AreAtLeastAsLargeAsOnTheSamePhoneHeldSideways) {
    std::vector<std::string> controls = {
        "inventoryButton", "doneButton",    "pauseButton",  "zoomInButton",   "zoomOutButton",
        "craftButton",     "jumpButton",    "joystick",     "eatButton",      "throwButton",
        "sleepButton",     "lighterButton", "attackButton", "bagCloseButton", "heldSlot"};
    for (int slot = 0; slot < 40; ++slot) controls.push_back("invSlot" + std::to_string(slot));
    for (int slot = 0; slot < 14; ++slot) controls.push_back("chestSlot" + std::to_string(slot));
    auto measure = [&](Size size) {
        Game g(size);
        g.chestInReach();
        g.openBag();
        g.showEverySituationalControl();
        std::map<std::string, engine::Rect> rects;
        for (const auto& n : controls) rects[n] = g.rect(n);
        // The panels' buttons, each open in turn.
        for (engine::GameObject* p :
             {g.d->craftingInventory.get(), g.s->craftingInventorySelf.get(), g.d->pauseUI.get(),
              g.d->gameEndUI.get()}) {
            const std::string panel = p->name;
            p->setActive(true);
            std::vector<engine::GameObject*> todo{p};
            while (!todo.empty()) {
                engine::GameObject* o = todo.back();
                todo.pop_back();
                if (o->getComponent<engine::Button>())
                    rects[std::string(panel) + "/" + o->name] = g.h.engine().uiScreenRect(*o);
                for (engine::GameObject* c : o->children()) todo.push_back(c);
            }
            p->setActive(false);
        }
        return rects;
    };
    // And the bag's captions, drawn no smaller.
    auto captionSizes = [](Size size) {
        Game g(size);
        g.openBag();
        std::map<std::string, float> px;
        const engine::DrawList list = g.h.engine().buildDrawList();
        for (engine::GameObject* c : g.d->longInventory->children()) {
            if (!c->name.starts_with("bagCaption") || !c->activeSelf()) continue;
            engine::Rect r = g.h.engine().uiScreenRect(*c);
            for (const auto& cmd : list.cmds)
                if (cmd.kind == engine::DrawKind::Text && cmd.rect.x == r.x && cmd.rect.y == r.y)
                    px[c->getComponent<engine::Text>()->text] = cmd.fontPx;
        }
        return px;
    };
    const auto wideCaptions = captionSizes({1280, 720});
    const auto tallCaptions = captionSizes({720, 1280});
    EXPECT_FALSE(wideCaptions.empty());
    for (const auto& [caption, px] : wideCaptions) {
        ASSERT_TRUE(tallCaptions.count(caption)) << caption;
        EXPECT_GE(tallCaptions.at(caption), px - 0.01f) << caption;
    }

    const auto sideways = measure({1280, 720});
    const auto upright = measure({720, 1280});
    ASSERT_EQ(sideways.size(), upright.size());
    EXPECT_GT(sideways.size(), controls.size() + 28 + 2 + 2 + 2);
    for (const auto& [name, wide] : sideways) {
        const engine::Rect& tall = upright.at(name);
        EXPECT_GE(tall.w, wide.w - 0.01f) << name << " is narrower on a portrait screen";
        EXPECT_GE(tall.h, wide.h - 0.01f) << name << " is lower on a portrait screen";
    }
    for (int slot = 0; slot < 10; ++slot) {
        const engine::Rect& r = upright.at("invSlot" + std::to_string(slot));
        EXPECT_GE(r.w, 58.0f - 0.01f) << slot;
        EXPECT_GE(r.h, 58.0f - 0.01f) << slot;
    }
}

// The view a portrait game starts with: the character on screen, clear of the HUD, standing on
// the surface with sky over it, and at most a third of the screen underground.
TEST(PortraitStart, ShowsTheCharacterWithSkyAboveAndAtMostAThirdUnderground) {
    // The top of the surface row (row 2, cells of 1.6 centred on their row) is 4.0 high.
    constexpr float kSurfaceTop = 2 * 1.6f + 0.8f;
    for (Size size : kPortraitScreens) {
        std::string at = std::to_string(size.w) + "x" + std::to_string(size.h);
        Game g(size);
        g.showEverySituationalControl();
        auto* cam = g.h.scene().mainCamera()->getComponent<engine::Camera>();
        const auto H = static_cast<float>(size.h);
        const float surface = cam->worldToScreen({0, kSurfaceTop}).y;
        EXPECT_LE((H - surface) / H, 1.0f / 3.0f + 1e-4f) << at << ": underground";

        const engine::SpriteId look = g.d->player->getComponent<engine::SpriteRenderer>()->sprite;
        const engine::DrawList list = g.h.engine().buildDrawList();
        auto drawn = std::find_if(list.cmds.begin(), list.cmds.end(), [&](const auto& c) {
            return c.kind == engine::DrawKind::Sprite && c.sprite == look;
        });
        ASSERT_NE(drawn, list.cmds.end()) << at << ": the character is not drawn";
        const engine::Rect body = drawn->rect;
        expectOnScreen(body, size, at + ": the character");
        EXPECT_LE(body.y + body.h, surface + 2.0f) << at << ": the character is underground";
        EXPECT_GE(body.y, H / 2) << at << ": the sky over the character takes half the screen";
        expectApart({{"the character", body}}, rectsOf(g.h, kHudControls));
    }
}

// A phone turned during a game takes the portrait layout at once, the same as a game started in
// portrait, and turned back it is laid out exactly as before, the ad banner's lowering included.
TEST(PortraitTurn, RearrangesAtOnceAndTurnsBackToTheSameLayout) {
    std::vector<std::string> names = kHudControls;
    for (const char* n : {"longInventory", "bagCloseButton", "invSelect", "chestPanel",
                          "craftPanel", "craftRecipe0Icon", "blockError", "saveNotice"})
        names.push_back(n);
    for (int slot = 0; slot < 40; ++slot) names.push_back("invSlot" + std::to_string(slot));
    for (int slot = 0; slot < 10; ++slot)
        names.push_back("invSlot" + std::to_string(slot) + "Back");
    auto layoutOf = [&](Game& g) {
        std::map<std::string, engine::Rect> rects;
        for (const auto& n : names) rects[n] = g.rect(n);
        return rects;
    };
    auto expectSame = [](const auto& got, const auto& want, const std::string& when) {
        for (const auto& [n, r] : want) {
            const engine::Rect& o = got.at(n);
            EXPECT_TRUE(std::abs(o.x - r.x) < 0.01f && std::abs(o.y - r.y) < 0.01f &&
                        std::abs(o.w - r.w) < 0.01f && std::abs(o.h - r.h) < 0.01f)
                << when << ": " << n << " at " << o.x << "," << o.y << " " << o.w << "x" << o.h
                << ", not " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
    };
    // Opened bags with their banner (a phone platform), the selection in the bag.
    auto prepare = [](Game& g) {
        g.chestInReach();
        g.openBag();
        ASSERT_TRUE(g.h.tap("invSlot25"));
        g.showEverySituationalControl();
        g.h.frames(1);
    };
    Game upright({720, 1280}, "android");
    prepare(upright);
    ASSERT_TRUE(upright.h.ads().bannerShowing());
    const auto portraitLayout = layoutOf(upright);

    Game g({1280, 720}, "android");
    prepare(g);
    const auto before = layoutOf(g);
    g.h.screenSize(720, 1280);
    g.h.frames(1);
    expectSame(layoutOf(g), portraitLayout, "turned upright");
    g.h.screenSize(1280, 720);
    g.h.frames(1);
    expectSame(layoutOf(g), before, "turned back");
}

// On a portrait phone the ad banner along the top covers none of the top rows or the bag, and
// nothing moves out of its way.
TEST(PortraitBanner, CoversNothingAndMovesNothing) {
    Game g({720, 1280}, "android");
    const std::vector<std::string> top = {"healthPanel",  "clockPanel",    "pauseHolder",
                                          "zoomInButton", "zoomOutButton", "craftButton"};
    const Named before = rectsOf(g.h, top);
    g.openBag();
    ASSERT_TRUE(g.h.ads().bannerShowing());
    g.h.frames(2);
    engine::GameObject* strip = g.h.find("bannerAdStrip");
    ASSERT_NE(strip, nullptr);
    const engine::Rect banner = g.h.engine().uiScreenRect(*strip);
    EXPECT_GT(banner.w, 0.0f);
    const Named after = rectsOf(g.h, top);
    expectApart({{"banner", banner}}, after);
    expectApart({{"banner", banner}}, rectsOf(g.h, {"longInventory", "longInventoryTitle"}));
    for (std::size_t i = 0; i < top.size(); ++i)
        EXPECT_EQ(after[i].second.y, before[i].second.y) << top[i] << " moved";
}

TEST(Layout, TheClockAndHealthMoveBelowTheBannerWhileItShows) {
    GameHarness h(1, "android");
    h.load("Staza1");
    h.seconds(4.5);
    ASSERT_TRUE(h.tap("inventoryButton"));  // the bag brings the banner up
    h.seconds(0.2);
    auto* strip = h.find("bannerAdStrip");
    ASSERT_NE(strip, nullptr);
    engine::Rect banner = h.engine().uiScreenRect(*strip);
    for (const char* n : {"clockPanel", "healthPanel"})
        EXPECT_FALSE(overlap(banner, h.engine().uiScreenRect(*h.find(n)))) << n;
    ASSERT_TRUE(h.tap("inventoryButton"));
    h.seconds(0.2);
    ASSERT_EQ(h.find("bannerAdStrip"), nullptr);
    // Back at the top once it has gone.
    EXPECT_LT(h.engine().uiScreenRect(*h.find("clockPanel")).y, banner.h);
}

}  // namespace
