// The inventory screens' pieces beyond the slots: the chest panel, the moving-item marker, and
// the presses that start a drag.
#include <fmt/format.h>

#include "control/display.hpp"
#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "inventory/chest_screen.hpp"
#include "inventory/inventory_ui.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/scene_parts.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kChestSlots = 14;
constexpr int kChestColumns = 7;
constexpr float kSlot = 62.0f;
constexpr float kGap = 8.0f;
constexpr float kPad = 20.0f;
constexpr float kTitle = 110.0f;      // the panel's name sits left of the slots
constexpr float kMarkerIcon = 0.12f;  // the marker's icon at 1.35 x camera size stays ~1 cell

void pressStartsDrag(GameObject& button) {
    auto* ui = button.getComponent<inventoryUI>();
    auto* b = button.getComponent<engine::Button>();
    if (!ui || !b) return;
    b->onPress = [ui] { ui->OnButtonPressed(); };
}

GameObject& chestSlot(engine::Scene& s, const GameAssets& a, GameObject& holder, int slot) {
    int col = slot % kChestColumns, row = slot / kChestColumns;
    Vec2 pos{kPad + kTitle + static_cast<float>(col) * (kSlot + kGap),
             -(kPad + static_cast<float>(row) * (kSlot + kGap))};
    GameObject& b = kit::widget(s, holder, fmt::format("chestSlot{}", slot), kit::kTopLeft, pos,
                                {kSlot, kSlot});
    kit::image(b, kit::sprite(a, "ui:slot"));
    auto& icon = kit::widget(s, b, fmt::format("chestSlot{}Icon", slot), kit::kCentre, {0, 0},
                             {kSlot * 0.66f, kSlot * 0.66f});
    kit::image(icon, kit::sprite(a, "ui:blank")).raycastTarget = false;
    auto& count = kit::widget(s, b, fmt::format("chestSlot{}Count", slot), kit::kBottomRight,
                              {-4, 2}, {40, 24});
    kit::text(count, "", 20, Color::white(), engine::TextAlign::Right).raycastTarget = false;
    auto& ui = b.addComponent<inventoryUI>();
    ui.invNumber = slot;
    b.addComponent<engine::Button>();
    pressStartsDrag(b);
    return b;
}

}  // namespace

void buildInventoryScreens(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui) {
    d.blankTrans = kit::sprite(a, "ui:blank");
    for (GameObject* slot : d.inventoryShortButtons) pressStartsDrag(*slot);

    // The chest panel: a frame holding "ChestInventory", whose children are the 14 buttons.
    int rows = (kChestSlots + kChestColumns - 1) / kChestColumns;
    Vec2 size{2 * kPad + kTitle + kChestColumns * kSlot + (kChestColumns - 1) * kGap,
              2 * kPad + static_cast<float>(rows) * kSlot + static_cast<float>(rows - 1) * kGap};
    // Under the long inventory, above the bar.
    GameObject& panel = kit::widget(s, *ui.inventory, "chestPanel", kit::kCentre, {0, -186}, size);
    auto& backing = kit::stretch(s, panel, "chestBack", 5);
    kit::image(backing, kit::sprite(a, "ui:white"), Color::rgba8(44, 34, 28));
    kit::image(panel, kit::sprite(a, "ui:panel"), Color::white(), true);
    auto& title = kit::widget(s, panel, "chestTitle", kit::kLeft, {kPad, 0}, {kTitle, 40});
    kit::text(title, "CHEST", 30, Color::rgba8(255, 214, 92));
    GameObject& holder = kit::stretch(s, panel, std::string(inventoryUI::kChestParent));
    for (int i = 0; i < kChestSlots; ++i) chestSlot(s, a, holder, i);
    panel.setActive(false);
    d.chestInventory = &panel;

    // The moving-item marker: a world sprite drawn over the UI, following the finger.
    GameObject& marker = s.create("movObjectIndicator");
    GameObject& icon = s.create("movObjectIcon", &marker);
    icon.setLocalScale({kMarkerIcon, kMarkerIcon});
    icon.addComponent<engine::SpriteRenderer>(engine::kNoSprite, engine::kOverlaySortingOrder);
    marker.setActive(false);
    d.movObjectIndicator = &marker;

    ui.hud->addComponent<chestScreen>();
}

}  // namespace game
