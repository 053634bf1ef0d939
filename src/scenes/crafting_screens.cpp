// The crafting screens: the craft button in the HUD, the crafting-table panel (28 recipes), the
// hand-crafting panel (2 recipes) and the shade that closes them on a tap elsewhere.
#include <fmt/format.h>

#include <array>
#include <string>

#include "engine/engine.hpp"
#include "hub/display.hpp"
#include "inventory/craft_inventory_ui.hpp"
#include "inventory/craft_screen.hpp"
#include "player/stick.hpp"
#include "scenes/portrait_hud.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/scene_parts.hpp"
#include "ui/portrait_layout.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Units of its material one craft needs, per recipe in button order. The starting inventory
// carries one unit of every material but psenica and barut: the recipes of one unit are on offer
// from the start, the bigger pieces need more than that. The swords, which the player meets the
// zombies with, are of the first kind.
constexpr std::array<int, crafting::kTableRecipes> kTableNeeds{
    2,  // door
    2,  // chest
    1,  // craftingTable
    1,  // torch
    1,  // wood2
    3,  // bread
    2,  // merdevine
    1,  // stepenice
    3,  // bookshelf
    1,  // sign
    3,  // bed
    2,  // noteblock
    1,  // tnt
    3,  // anvil
    1,  // sandBlock
    2,  // seno
    1,  // fence
    1,  // stoneFence
    4,  // ironBlock
    1,  // goldBlock
    2,  // diamondBlock
    1,  // stoneBlock
    1,  // ironBar
    2,  // trapdoor
    1,  // stoneSword
    3,  // stonePickaxe
    1,  // woodSword
    3,  // woodPickaxe
};
constexpr std::array<int, crafting::kHandRecipes> kHandNeeds{
    2,  // chest
    1,  // craftingTable
};

const Color kGold = Color::rgba8(255, 214, 92);

// Recipe buttons, canvas units.
constexpr float kRecipe = 104.0f;
constexpr float kRecipeGap = 8.0f;
constexpr float kResultIcon = 56.0f;
constexpr float kCostIcon = 22.0f;
constexpr float kRowHeight = 26.0f;
constexpr float kInset = 7.0f;
// The table panel: seven columns, four rows, the title above.
constexpr int kColumns = 7;
constexpr float kPad = 20.0f;
constexpr float kTitle = 58.0f;
constexpr float kClose = 48.0f;
// The craft button, in the column of the zoom buttons, one step under them.
constexpr float kHudButton = 84.0f;
constexpr Vec2 kCraftButtonPos{-24, -208};

GameObject& recipeButton(engine::Scene& s, const GameAssets& a, GameObject& parent,
                         craftScreen& screen, const std::string& prefix, int index,
                         const Recipe& recipe, int units, Vec2 anchor, Vec2 pos) {
    GameObject& b =
        kit::widget(s, parent, std::string(recipe.button), anchor, pos, {kRecipe, kRecipe});
    kit::image(b, kit::sprite(a, "ui:button"), Color::white(), true);
    std::string part = fmt::format("{}{}", prefix, index);
    // Child 0: what it makes.
    auto& icon = kit::widget(s, b, part + "Icon", kit::kTop, {0, -10}, {kResultIcon, kResultIcon});
    auto& img = kit::image(icon, kit::sprite(a, "item:" + std::string(recipe.result)));
    img.raycastTarget = false;
    img.preserveAspect = true;
    // Child 1: how many times it can be made.
    auto& count = kit::widget(s, b, part + "Count", kit::kBottomRight, {-kInset, kInset - 2},
                              {kRecipe / 2 - kInset, kRowHeight});
    kit::text(count, "", 22, kGold, engine::TextAlign::Right);
    // Child 2: what one craft costs, the units beside the material's icon.
    auto& cost = kit::widget(s, b, part + "Cost", kit::kBottomLeft, {kInset, kInset - 2},
                             {kRecipe / 2 - kInset, kRowHeight});
    auto& unitsText =
        kit::widget(s, cost, part + "CostUnits", kit::kLeft, {0, 0}, {18, kRowHeight});
    kit::text(unitsText, std::to_string(units), 20, Color::white(), engine::TextAlign::Right);
    auto& material =
        kit::widget(s, cost, part + "CostIcon", kit::kLeft, {21, 0}, {kCostIcon, kCostIcon});
    auto& mimg = kit::image(material, kit::sprite(a, "item:" + std::string(recipe.material)));
    mimg.raycastTarget = false;
    mimg.preserveAspect = true;
    // Child 3: the light of a craft that went through.
    auto& flash = kit::stretch(s, b, part + "Flash", 3);
    kit::image(flash, kit::sprite(a, "ui:white"), Color::rgba8(255, 240, 170, 110)).raycastTarget =
        false;
    flash.setActive(false);

    auto& ui = b.addComponent<craftInventoryUI>();
    ui.needItem = recipe.material;
    ui.needValue = units;
    ui.costRow = &cost;
    ui.flash = &flash;
    ui.screen = &screen;
    return b;
}

GameObject& closeButton(engine::Scene& s, const GameAssets& a, GameObject& panel,
                        const std::string& name, craftScreen& screen) {
    auto* sc = &screen;
    return kit::button(s, panel, name, kit::kTopRight, {-10, -8}, {kClose, kClose}, a, "icon:close",
                       "", [sc] { sc->close(); });
}

// The recipes' grid for so many columns, and the panel around it.
struct TableGrid {
    int columns;
    static constexpr float step() { return kRecipe + kRecipeGap; }
    int rows() const { return (crafting::kTableRecipes + columns - 1) / columns; }
    Vec2 grid() const {
        return {static_cast<float>(columns) * step() - kRecipeGap,
                static_cast<float>(rows()) * step() - kRecipeGap};
    }
    Vec2 panel() const { return {2 * kPad + grid().x, kTitle + grid().y + kPad}; }
    Vec2 at(int i) const {
        return {static_cast<float>(i % columns) * step(),
                -static_cast<float>(i / columns) * step()};
    }
};

// The crafting-table panel: a back (child 0), the body (child 1) whose child 0 holds the 28
// recipe buttons, then the title and the close button. A portrait screen takes it narrower and
// taller, with fewer recipes a row.
GameObject& buildTablePanel(engine::Scene& s, const GameAssets& a, GameObject& canvas,
                            craftScreen& screen, portraitLayout& layout) {
    const TableGrid wide{kColumns}, tall{portrait::kCraftColumns};
    Vec2 grid = wide.grid();
    Vec2 size = wide.panel();
    // Between the clock panel and the inventory bar.
    GameObject& panel = kit::widget(s, canvas, "craftPanel", kit::kCentre, {0, -10}, size);
    layout.add(panel, portraitLayout::at(kit::kCentre, {0, -10}, tall.panel()));
    kit::image(panel, kit::sprite(a, "ui:panel"), Color::white(), true);
    auto& back = kit::stretch(s, panel, "craftPanelBack", 5);
    kit::image(back, kit::sprite(a, "ui:white"), Color::rgba8(46, 33, 24)).raycastTarget = false;
    GameObject& body = kit::stretch(s, panel, "craftPanelBody");
    GameObject& holder =
        kit::widget(s, body, "craftPanelRecipes", kit::kTopLeft, {kPad, -kTitle}, grid);
    layout.add(holder, portraitLayout::at(kit::kTopLeft, {kPad, -kTitle}, tall.grid()));
    for (int i = 0; i < crafting::kTableRecipes; ++i) {
        GameObject& b = recipeButton(
            s, a, holder, screen, "craftRecipe", i, crafting::kTable[static_cast<std::size_t>(i)],
            kTableNeeds[static_cast<std::size_t>(i)], kit::kTopLeft, wide.at(i));
        layout.add(b, portraitLayout::at(kit::kTopLeft, tall.at(i)));
        auto* ui = b.getComponent<craftInventoryUI>();
        b.addComponent<engine::Button>().onClick = [ui] { ui->onClickCraftItem(); };
    }
    auto& title = kit::widget(s, panel, "craftPanelTitle", kit::kTop, {0, -12}, {500, 40});
    kit::text(title, "CRAFTING TABLE", 30, kGold);
    closeButton(s, a, panel, "craftPanelClose", screen);
    panel.setActive(false);
    return panel;
}

// The hand-crafting panel: its children 0 and 1 are the two recipe buttons, then the title, a
// hint and the close button.
GameObject& buildHandPanel(engine::Scene& s, const GameAssets& a, GameObject& canvas,
                           craftScreen& screen) {
    constexpr float kHint = 40.0f;
    constexpr float kWidth = 440.0f;
    constexpr Vec2 kAt{0, 20};
    Vec2 size{kWidth, kTitle + kRecipe + kHint + kPad};
    // The panel's children begin with its buttons, so its opaque back lies on the shade, which
    // shows whenever a panel does (the larger table panel covers it).
    auto& back = kit::widget(s, *screen.shade, "craftSelfPanelBack", kit::kCentre, kAt,
                             {size.x - 10, size.y - 10});
    kit::image(back, kit::sprite(a, "ui:white"), Color::rgba8(46, 33, 24)).raycastTarget = false;
    GameObject& panel = kit::widget(s, canvas, "craftSelfPanel", kit::kCentre, kAt, size);
    kit::image(panel, kit::sprite(a, "ui:panel"), Color::white(), true);
    float row = 2 * kRecipe + kRecipeGap;
    for (int i = 0; i < crafting::kHandRecipes; ++i) {
        Vec2 pos{(kWidth - row) / 2 + static_cast<float>(i) * (kRecipe + kRecipeGap), -kTitle};
        GameObject& b = recipeButton(s, a, panel, screen, "craftSelfRecipe", i,
                                     crafting::kHand[static_cast<std::size_t>(i)],
                                     kHandNeeds[static_cast<std::size_t>(i)], kit::kTopLeft, pos);
        auto* ui = b.getComponent<craftInventoryUI>();
        b.addComponent<engine::Button>().onClick = [ui] { ui->onClickCraftItemSelf(); };
    }
    auto& title = kit::widget(s, panel, "craftSelfPanelTitle", kit::kTop, {0, -12}, {340, 40});
    kit::text(title, "HAND CRAFTING", 30, kGold);
    auto& hint =
        kit::widget(s, panel, "craftSelfPanelHint", kit::kBottom, {0, 14}, {kWidth - 2 * kPad, 30});
    kit::text(hint, "More recipes at a crafting table", 20, Color::rgba8(220, 220, 220));
    closeButton(s, a, panel, "craftSelfPanelClose", screen);
    panel.setActive(false);
    return panel;
}

}  // namespace

void buildCraftingScreens(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui) {
    auto& screen = ui.hud->addComponent<craftScreen>();
    auto* sc = &screen;

    // Behind the panels, over the rest of the game: a tap anywhere else closes the open panel.
    GameObject& shade = kit::stretch(s, *ui.inventory, "craftShade");
    kit::image(shade, kit::sprite(a, "ui:white"), {0.02f, 0.03f, 0.06f, 0.55f});
    shade.addComponent<engine::Button>().onClick = [sc] { sc->close(); };
    shade.setActive(false);
    screen.shade = &shade;

    d.craftingInventory = &buildTablePanel(s, a, *ui.inventory, screen, *ui.portrait);
    GameObject& hand = buildHandPanel(s, a, *ui.inventory, screen);
    for (GameObject* c : d.characters)
        if (auto* st = c->getComponent<stick>()) st->craftingInventorySelf = &hand;

    GameObject& button =
        kit::button(s, *ui.hud, "craftButton", kit::kTopRight, kCraftButtonPos,
                    {kHudButton, kHudButton}, a, "icon:craft", "", [sc] { sc->onClickCraft(); });
    button.setActive(false);  // shown with the inventory bar
    screen.craftButton = &button;
    // The top row, after pause.
    ui.portrait->add(button, portraitLayout::at(kit::kTopRight, {-24 - 2 * portrait::kCornerStep,
                                                                 -portrait::kTopRow}));
}

}  // namespace game
