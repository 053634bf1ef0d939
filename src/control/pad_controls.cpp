#include "control/pad_controls.hpp"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "base/grid.hpp"
#include "control/build_cursor.hpp"
#include "engine/engine.hpp"
#include "hub/display.hpp"
#include "inventory/inventory_ui.hpp"
#include "player/stick.hpp"

namespace game {

using engine::GameObject;
using engine::PadAxis;
using engine::PadButton;
using engine::Vec2;

namespace {

// Presses a button as a tap on it would, when it shows and takes presses.
bool press(GameObject* o) {
    if (!o || !o->live()) return false;
    auto* b = o->getComponent<engine::Button>();
    if (!b || !b->interactable || !b->onClick) return false;
    b->onClick();
    return true;
}

// The first of these that a press reaches.
bool pressFirst(engine::Scene& s, std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        for (GameObject* o : s.worldObjects())
            if (o->name == name && press(o)) return true;
    }
    return false;
}

bool shown(const engine::ObjectRef& r) {
    return r && r->activeInHierarchy();
}

// The pause menu or an end screen is up.
bool screenUp(const display& d) {
    return shown(d.pauseUI) || shown(d.gameEndUI) || shown(d.gameCompletedUI);
}

int sign(float v) {
    return v > PadControls::kPush ? 1 : (v < -PadControls::kPush ? -1 : 0);
}

}  // namespace

void PadControls::fields(engine::Fields& f) const {
    f("cellX", cell_.x);
    f("cellY", cell_.y);
    f("showing", showing_);
    f("hidden", hidden_);
}

Vec2 PadControls::home() const {
    const display* d = gameObject().getComponent<display>();
    if (!d || !d->player) return {};
    engine::Vec3 p = d->player->position();
    return snapToCell({p.x, p.y});
}

CellOffset PadControls::offset() const {
    Vec2 h = home(), c = cursorPoint();
    return {static_cast<int>(std::lround((c.x - h.x) / kCell)),
            static_cast<int>(std::lround((c.y - h.y) / kCell))};
}

Vec2 PadControls::cursorPoint() const {
    if (!placed_) return home() + Vec2{kCell, 0};
    return cell_;
}

bool PadControls::inReach(display& d, Vec2 cell) const {
    engine::Vec3 p = d.player->position();
    float dx = cell.x - p.x, dy = cell.y - p.y;
    return std::sqrt(dx * dx + dy * dy) < kPlaceReach;
}

void PadControls::keepInReach(display& d) {
    if (!placed_) {
        cell_ = cursorPoint();
        placed_ = true;
    }
    // The character moved away: the cursor comes towards it, a cell at a time, until in reach.
    Vec2 h = home();
    for (int guard = 0; guard < 256 && !inReach(d, cell_); ++guard) {
        float dx = h.x - cell_.x, dy = h.y - cell_.y;
        if (std::abs(dx) >= std::abs(dy))
            cell_.x += dx > 0 ? kCell : -kCell;
        else
            cell_.y += dy > 0 ? kCell : -kCell;
        cell_ = snapToCell(cell_);
    }
}

void PadControls::moveCursor(display& d, Vec2 stick) {
    CellOffset dir{sign(stick.x), sign(stick.y)};
    bool step = false;
    if (dir == CellOffset{}) {
        repeatLeft_ = 0;
    } else if (!(dir == heldDirection_)) {
        step = true;
        repeatLeft_ = kRepeatDelay;
    } else {
        repeatLeft_ -= engine().time.unscaledDeltaTime;
        if (repeatLeft_ <= 0) {
            step = true;
            repeatLeft_ += kRepeatEvery;
        }
    }
    heldDirection_ = dir;
    if (!step) return;
    // Each direction on its own, so that a diagonal at the edge of reach still slides along it.
    Vec2 across{static_cast<float>(dir.x) * kCell, 0}, up{0, static_cast<float>(dir.y) * kCell};
    if (inReach(d, cell_ + across + up)) {
        cell_ = cell_ + across + up;
    } else if (dir.x != 0 && inReach(d, cell_ + across)) {
        cell_ = cell_ + across;
    } else if (dir.y != 0 && inReach(d, cell_ + up)) {
        cell_ = cell_ + up;
    }
    cell_ = snapToCell(cell_);
}

void PadControls::stepBar(display& d, int by) {
    int count = static_cast<int>(d.inventoryShortButtons.size());
    if (count == 0) return;
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (auto* b =
                d.inventoryShortButtons[static_cast<std::size_t>(i)]->getComponent<inventoryUI>())
            if (b->invNumber == d.globalItemSelected) at = i;
    // From a slot beyond the bar (picked in the bag) the step lands on the bar's end.
    int next = at < 0 ? (by > 0 ? 0 : count - 1) : (at + by + count) % count;
    GameObject* slot = d.inventoryShortButtons[static_cast<std::size_t>(next)];
    if (auto* b = slot ? slot->getComponent<inventoryUI>() : nullptr) b->onClickShortInventory();
}

void PadControls::buttons(display& d, bool play) {
    const engine::Input& in = engine().input;
    engine::Scene& s = scene();
    if (in.padPressed(PadButton::Start)) pressFirst(s, {"continueButton", "pauseButton"});
    // The bag and the crafting panel open over play, never under a menu or an end screen.
    if (screenUp(d)) return;
    if (in.padPressed(PadButton::Y)) pressFirst(s, {"bagCloseButton", "inventoryButton"});
    if (in.padPressed(PadButton::X))
        pressFirst(s, {"craftPanelClose", "craftSelfPanelClose", "craftButton"});
    if (!play) return;
    if (in.padPressed(PadButton::LB)) stepBar(d, -1);
    if (in.padPressed(PadButton::RB)) stepBar(d, 1);
    if (in.padPressed(PadButton::B))
        pressFirst(s, {"eatButton", "attackButton", "sleepButton", "lighterButton"});
    if (in.padPressed(PadButton::Back)) pressFirst(s, {"throwButton"});
}

void PadControls::hideTouchControls(display& d, bool hide) {
    if (hide == hidden_) return;
    hidden_ = hide;
    if (!hide) {
        for (auto& [image, alpha] : hiddenImages_)
            if (image) image->color.a = alpha;
        for (auto& [text, alpha] : hiddenTexts_)
            if (text) text->color.a = alpha;
        hiddenImages_.clear();
        hiddenTexts_.clear();
        return;
    }
    // Drawn clear rather than switched off: the joystick still steers and the buttons still
    // take the touch that brings them back.
    std::vector<GameObject*> roots{d.jumpButton.get()};
    for (GameObject* b : d.uiButtons) roots.push_back(b);
    auto* s = d.player ? d.player->getComponent<stick>() : nullptr;
    if (s && s->joy) roots.push_back(&s->joy->gameObject());
    auto hideBelow = [&](auto& self, GameObject& o) -> void {
        if (auto* image = o.getComponent<engine::Image>()) {
            hiddenImages_.emplace_back(image, image->color.a);
            image->color.a = 0;
        }
        if (auto* text = o.getComponent<engine::Text>()) {
            hiddenTexts_.emplace_back(text, text->color.a);
            text->color.a = 0;
        }
        for (GameObject* c : o.children())
            if (c) self(self, *c);
    };
    for (GameObject* r : roots)
        if (r) hideBelow(hideBelow, *r);
}

void PadControls::update() {
    display* d = gameObject().getComponent<display>();
    if (!d) return;
    const engine::Input& in = engine().input;
    hideTouchControls(*d, in.padInUse());
    auto* cursor = gameObject().getComponent<BuildCursor>();
    auto* s = d->player ? d->player->getComponent<stick>() : nullptr;
    // A panel over the world (crafting, a chest) takes the pad from it, as it takes taps.
    bool play = cursor && s && cursor->playing(*d) && !shown(d->craftingInventory) &&
                !shown(s->craftingInventorySelf) && !shown(d->chestInventory);
    showing_ = play && in.padInUse();
    buttons(*d, play);
    bool right = in.padAxis(PadAxis::RT) > kPush, left = in.padAxis(PadAxis::LT) > kPush;
    bool rightPulled = right && !rightTrigger_, leftPulled = left && !leftTrigger_;
    rightTrigger_ = right;
    leftTrigger_ = left;
    if (!play) {
        heldDirection_ = {};
        return;
    }
    keepInReach(*d);
    moveCursor(*d, {in.padAxis(PadAxis::RightX), in.padAxis(PadAxis::RightY)});
    if (leftPulled) cursor->pickAt(cursorPoint());
    if (rightPulled) d->touchWorld(cursorPoint());
}

}  // namespace game
