// The inventory screens' pieces beyond the slots: the bag's grouped layout, close button and
// dimming layer, the chosen slot's name and held slot on the bar, the chest panel, the
// moving-item marker, and the presses that start a drag.
#include <fmt/format.h>

#include <string_view>

#include "engine/engine.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "inventory/bag_order.hpp"
#include "inventory/bag_view.hpp"
#include "inventory/chest_screen.hpp"
#include "inventory/inventory_ui.hpp"
#include "inventory/selection_view.hpp"
#include "scenes/portrait_hud.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/scene_parts.hpp"
#include "ui/clear_of_banner.hpp"
#include "ui/portrait_layout.hpp"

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
// Above and below the slots: tight, so that the bag lowered under an ad banner still clears it.
constexpr float kPadY = 12.0f;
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
             -(kPadY + static_cast<float>(row) * (kSlot + kGap))};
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

// The bag's bottom edge, from the canvas centre: just over the chest panel, whose centre is
// here (its bottom on the bar's top, 88 over the canvas's bottom at 720 high).
constexpr float kBagBottom = -92.0f;
constexpr float kChestCentre = -194.0f;
// A lighter square under each slot's icon, so that see-through icons (glass) read on the slot.
const Color kSlotBacking = Color::rgba8(172, 180, 194);
const Color kDimmer{0.02f, 0.03f, 0.06f, 0.55f};
constexpr std::string_view kDimmerName = "bagDimmer";
// The HUD's controls that work with the bag open, drawn over its dimming layer.
constexpr std::string_view kOverDimmer[] = {"inventoryShort", "pauseHolder", "zoomInButton",
                                            "zoomOutButton", "craftButton"};
constexpr float kHeldGap = 8.0f;
constexpr Vec2 kNameSize{340, 40};
constexpr float kNameRise = 8.0f;  // above the bar's top edge

GameObject* findIn(GameObject& parent, const std::string& name) {
    for (GameObject* c : parent.children())
        if (c->name == name) return c;
    return nullptr;
}

// A backing square under a slot button, made before it so that it is drawn first.
GameObject& slotBacking(engine::Scene& s, const GameAssets& a, GameObject& parent,
                        const std::string& name, float size) {
    GameObject& back = kit::widget(s, parent, name, kit::kCentre, {0, 0}, {size, size});
    kit::image(back, kit::sprite(a, "ui:white"), kSlotBacking).raycastTarget = false;
    return back;
}

// Copies a slot button's place to its backing.
void underSlot(GameObject& backing, const GameObject& button) {
    auto* to = backing.getComponent<engine::UIRect>();
    auto* from = button.getComponent<engine::UIRect>();
    if (!to || !from) return;
    to->placeAs(*from);
}

// The bar: a backing under every slot, the chosen material's name above it, and the held slot
// beside the bag button.
void dressBar(engine::Scene& s, const GameAssets& a, display& d, GameObject& bar,
              portraitLayout& layout) {
    std::vector<GameObject*> slots;
    for (GameObject* b : d.inventoryShortButtons)
        if (b->parent() == &bar) slots.push_back(b);
    std::vector<GameObject*> after(bar.children().begin(), bar.children().end());
    std::vector<std::pair<engine::ObjectRef, engine::ObjectRef>> backs;  // backing, slot
    for (GameObject* b : slots) {
        float size = b->getComponent<engine::UIRect>()->size.x;
        GameObject& back = slotBacking(s, a, bar, b->name + "Back", size * bagView::kBackingShare);
        underSlot(back, *b);
        backs.emplace_back(&back, b);
    }
    for (GameObject* o : after) o->setAsLastSibling();  // slots, frame and button over the backs

    auto& view = bar.addComponent<selectionView>();
    float height = bar.getComponent<engine::UIRect>()->size.y;

    GameObject& name = kit::widget(s, bar, "selectionName", kit::kTop, {0, kNameRise}, kNameSize);
    name.getComponent<engine::UIRect>()->pivot = {0.5f, 0};
    auto& back = kit::image(name, kit::sprite(a, "ui:white"), Color{0.05f, 0.05f, 0.08f, 0.72f});
    back.raycastTarget = false;
    auto& label = kit::stretch(s, name, "selectionNameText");
    auto& text = kit::text(label, "", 26, Color::white());
    name.setActive(false);
    view.nameLabel = &name;
    view.nameText = &text;
    view.nameBack = &back;

    // Beside the bag button, outside the bar: the chosen slot when only the bag holds it.
    GameObject& held =
        kit::widget(s, bar, "heldSlot", kit::kRight, {kHeldGap, 0}, {height, height});
    held.getComponent<engine::UIRect>()->pivot = {0, 0.5f};
    kit::image(held, kit::sprite(a, "ui:panel"), {1, 1, 1, 0.92f}, true);  // takes taps on it
    float slot =
        slots.empty() ? height - 20 : slots.front()->getComponent<engine::UIRect>()->size.x;
    slotBacking(s, a, held, "heldSlotBack", slot * bagView::kBackingShare);
    auto& icon =
        kit::widget(s, held, "heldSlotIcon", kit::kCentre, {0, 0}, {slot * 0.66f, slot * 0.66f});
    auto& iconImg = kit::image(icon, kit::sprite(a, "ui:blank"));
    iconImg.raycastTarget = false;
    iconImg.preserveAspect = true;
    auto& frame = kit::widget(s, held, "heldSlotFrame", kit::kCentre, {0, 0}, {slot + 6, slot + 6});
    kit::image(frame, kit::sprite(a, "ui:slotSelected"), Color::white(), true).raycastTarget =
        false;
    auto& count =
        kit::widget(s, held, "heldSlotCount", kit::kBottomRight, {-14, 10}, {slot - 10, 24});
    auto& countText = kit::text(count, "", 20, Color::white(), engine::TextAlign::Right);
    held.setActive(false);
    view.held = &held;
    view.heldIcon = &iconImg;
    view.heldCount = &countText;

    // The bar packs its slots closer on a portrait screen: the backings, the selection frame and
    // the held slot follow them. The bar then spans the screen, so the held slot stands on it,
    // over the bag button.
    engine::ObjectRef barRef = &bar;
    engine::ObjectRef heldRef = &held;
    display* dp = &d;
    layout.onTurn([backs, barRef, heldRef, dp](bool portrait) {
        for (const auto& [back, slot] : backs)
            if (back && slot) underSlot(*back, *slot);
        GameObject* barObj = barRef;
        GameObject* frame = dp->invSelect;
        auto sel = static_cast<std::size_t>(dp->globalItemSelected);
        if (barObj && frame && frame->parent() == barObj && sel < dp->inventoryShortButtons.size())
            if (auto* to = frame->getComponent<engine::UIRect>())
                if (auto* from = dp->inventoryShortButtons[sel]->getComponent<engine::UIRect>())
                    to->placeAs(*from);
        GameObject* toggle = barObj ? findIn(*barObj, "inventoryButton") : nullptr;
        auto* r = heldRef ? heldRef->getComponent<engine::UIRect>() : nullptr;
        if (!toggle || !r) return;
        if (portrait) {
            r->anchorMin = r->anchorMax = kit::kTopLeft;
            r->pivot = {0.5f, 0};
            r->anchoredPosition = {toggle->getComponent<engine::UIRect>()->anchoredPosition.x,
                                   kHeldGap};
        } else {
            r->anchorMin = r->anchorMax = kit::kRight;
            r->pivot = {0, 0.5f};
            r->anchoredPosition = {kHeldGap, 0};
        }
    });
}

// The dimming layer behind the open bag, over the whole screen: every tap beside the bag lands
// on it and closes the bag. It lies on the HUD, under the controls that work with the bag open
// (see raiseOverBagDimmer): the bar, so that slots still drag between the bar and the bag, and
// pause, zoom and crafting.
GameObject& buildDimmer(engine::Scene& s, const GameAssets& a, GameObject& hud,
                        inventoryUI& toggle) {
    GameObject& dimmer = kit::stretch(s, hud, std::string(kDimmerName));
    kit::image(dimmer, kit::sprite(a, "ui:white"), kDimmer);
    auto* t = &toggle;
    dimmer.addComponent<engine::Button>().onClick = [t] { t->closeLongInventory(); };
    dimmer.setActive(false);
    return dimmer;
}

// The bag: larger slots with light backings, grouped by family under captions, a close button,
// and the dimming layer behind it.
void dressBag(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui) {
    if (!d.longInventory || d.inventoryShortButtons.empty()) return;
    GameObject& panel = *d.longInventory;
    GameObject& bar = *d.inventoryShortButtons.front()->parent();
    GameObject* toggleObj = findIn(bar, "inventoryButton");
    auto* toggle = toggleObj ? toggleObj->getComponent<inventoryUI>() : nullptr;
    if (!toggle) return;

    GameObject& dimmer = buildDimmer(s, a, *ui.hud, *toggle);

    auto* rect = panel.getComponent<engine::UIRect>();
    rect->pivot = {0.5f, 0};
    rect->anchoredPosition = {0, kBagBottom};
    rect->size.x = bagView::kWidth;
    // On a phone the bag brings the ad banner along the top: its title stays under it.
    panel.addComponent<clearOfBanner>();

    auto& view = panel.addComponent<bagView>();
    view.dimmer = &dimmer;
    std::vector<GameObject*> slots;
    for (GameObject* b : d.inventoryShortButtons)
        if (b->parent() == &panel) slots.push_back(b);
    constexpr float kSize = bagView::kSlot;
    for (GameObject* b : slots) {
        GameObject& back =
            slotBacking(s, a, panel, b->name + "Back", kSize * bagView::kBackingShare);
        view.cells.push_back({b, &back});
        b->getComponent<engine::UIRect>()->size = {kSize, kSize};
        if (GameObject* icon = b->child(0))
            icon->getComponent<engine::UIRect>()->size = {kSize * bagView::kIconShare,
                                                          kSize * bagView::kIconShare};
        if (GameObject* count = b->child(1))
            count->getComponent<engine::UIRect>()->size = {kSize - 10, 24};
    }
    for (GameObject* b : slots) b->setAsLastSibling();  // over their backings

    for (int f = 0; f < kBagFamilies; ++f) {
        auto family = static_cast<BagFamily>(f);
        GameObject& cap = kit::widget(s, panel, fmt::format("bagCaption{}", f), kit::kTopLeft,
                                      {0, 0}, {100, bagView::kCaption});
        kit::text(cap, std::string(bagCaption(family)), bagView::kCaptionFont,
                  Color::rgba8(236, 200, 120), engine::TextAlign::Left);
        cap.setActive(false);
        view.captions[static_cast<std::size_t>(f)] = &cap;
    }
    auto* t = toggle;
    kit::button(s, panel, "bagCloseButton", kit::kTopRight, {-8, -6}, {40, 40}, a, "icon:close", "",
                [t] { t->closeLongInventory(); });
    view.layOut();

    // On a portrait screen the bag is narrower, with fewer slots a row, and stands on the chest
    // panel's place over the bar.
    ui.portrait->add(panel, portraitLayout::at(kit::kBottom, {0, portrait::kBagBottom}));
    engine::Ref<bagView> viewRef = &view;
    ui.portrait->onTurn([viewRef](bool portrait) {
        bagView* v = viewRef;
        if (!v) return;
        v->columns = portrait ? portrait::kBagColumns : bagView::kColumns;
        v->layOut();
    });
}

}  // namespace

void buildInventoryScreens(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui) {
    d.blankTrans = kit::sprite(a, "ui:blank");
    for (GameObject* slot : d.inventoryShortButtons) pressStartsDrag(*slot);
    dressBag(s, a, d, ui);
    if (!d.inventoryShortButtons.empty())
        if (GameObject* bar = d.inventoryShortButtons.front()->parent())
            dressBar(s, a, d, *bar, *ui.portrait);

    // The chest panel: a frame holding "ChestInventory", whose children are the 14 buttons.
    int rows = (kChestSlots + kChestColumns - 1) / kChestColumns;
    Vec2 size{2 * kPad + kTitle + kChestColumns * kSlot + (kChestColumns - 1) * kGap,
              2 * kPadY + static_cast<float>(rows) * kSlot + static_cast<float>(rows - 1) * kGap};
    // Under the long inventory, standing on the bar.
    GameObject& panel =
        kit::widget(s, *ui.inventory, "chestPanel", kit::kCentre, {0, kChestCentre}, size);
    auto& backing = kit::stretch(s, panel, "chestBack", 5);
    kit::image(backing, kit::sprite(a, "ui:white"), Color::rgba8(44, 34, 28));
    kit::image(panel, kit::sprite(a, "ui:panel"), Color::white(), true);
    auto& title = kit::widget(s, panel, "chestTitle", kit::kLeft, {kPad, 0}, {kTitle, 40});
    kit::text(title, "CHEST", 30, Color::rgba8(255, 214, 92));
    GameObject& holder = kit::stretch(s, panel, std::string(inventoryUI::kChestParent));
    for (int i = 0; i < kChestSlots; ++i) chestSlot(s, a, holder, i);
    panel.setActive(false);
    d.chestInventory = &panel;
    ui.portrait->add(panel, portraitLayout::at(kit::kBottom, {0, portrait::kChestBottom}));

    // The moving-item marker: a world sprite drawn over the UI, following the finger.
    GameObject& marker = s.create("movObjectIndicator");
    GameObject& icon = s.create("movObjectIcon", &marker);
    icon.setLocalScale({kMarkerIcon, kMarkerIcon});
    icon.addComponent<engine::SpriteRenderer>(engine::kNoSprite, engine::kOverlaySortingOrder);
    marker.setActive(false);
    d.movObjectIndicator = &marker;

    ui.hud->addComponent<chestScreen>();
}

void raiseOverBagDimmer(GameCanvases& ui) {
    GameObject* dimmer = findIn(*ui.hud, std::string(kDimmerName));
    if (!dimmer) return;
    dimmer->setAsLastSibling();
    for (std::string_view name : kOverDimmer)
        if (GameObject* o = findIn(*ui.hud, std::string(name))) o->setAsLastSibling();
}

}  // namespace game
