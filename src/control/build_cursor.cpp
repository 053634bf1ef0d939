/*
 * Draws the build cursor and the short-lived marks that answer a touch, and picks the inventory
 * slot that fits a blueprint cell. Each update first aims at the cell under the pad's cursor or
 * the mouse and shows what a touch there would do, then advances the fading marks. touched()
 * starts those marks by setting timers that effects() runs down. The parts are built once and
 * afterwards shown, hidden and moved; where a sprite is lacking, line frames or dots stand in.
 */
#include "control/build_cursor.hpp"

#include <cmath>
#include <numbers>

#include "base/grid.hpp"
#include "control/pad_controls.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "hub/display.hpp"
#include "hub/inventory.hpp"
#include "inventory/inventory_ui.hpp"
#include "player/stick.hpp"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kCursorOrder = 16;  // over blocks and the blueprint's marks, under the character
constexpr int kFeedbackOrder = 18;
constexpr float kCursorLine = 0.12f;
constexpr float kRingSize = 1.1f;
// 48 dots around the circle lie 7.5 degrees apart.
constexpr int kReachDots = 48;
constexpr float kReachDot = 0.13f;
constexpr float kFlashAlpha = 0.55f;
constexpr float kReachAlpha = 0.75f;
const Color kPlaceWhite{1, 1, 1, 0.95f};
const Color kOutOfReachRed = Color::rgba8(240, 52, 44, 235);
const Color kCrackDark = Color::rgba8(30, 22, 18, 220);
const Color kRingRed = Color::rgba8(240, 52, 44);

GameObject& spritePart(engine::Scene& s, GameObject* parent, const std::string& name,
                       engine::SpriteId sprite, int order, Vec2 worldSize, Color colour) {
    GameObject& o = s.create(name, parent);
    o.addComponent<engine::SpriteRenderer>(sprite, order).color = colour;
    o.setLocalScale(spriteScaleFor(s.engine().atlas(), sprite, worldSize));
    return o;
}

// How far out a ring sprite's circle lies, as a share of its half-width: read along its middle
// row, from the edge in to the first solid pixel.
float ringShare(const engine::SpriteAtlas& atlas, engine::SpriteId ring) {
    const engine::SpriteRegion* reg = atlas.region(ring);
    if (!reg || reg->w < 2 || atlas.pixels.empty()) return 1;
    int y = reg->y + reg->h / 2;
    float half = static_cast<float>(reg->w) * 0.5f;
    // Comes in from the right edge and takes the top byte as alpha, half or more being solid. In a
    // ring 64 wide whose first solid pixel is at 61, the share is (61.5 - 32) / 32, about 0.92.
    // With no solid pixel the circle is taken to fill the sprite.
    for (int x = reg->x + reg->w - 1; x >= reg->x + reg->w / 2; --x)
        if ((atlas.pixel(x, y) >> 24) >= 128)
            return (static_cast<float>(x - reg->x) + 0.5f - half) / half;
    return 1;
}

// Skips setActive when nothing would change, since the cursor is shown or hidden again on each
// update.
void showObject(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

void setAlpha(GameObject* o, float a) {
    if (!o) return;
    if (auto* sr = o->getComponent<engine::SpriteRenderer>()) sr->color.a = a;
}

}  // namespace

void BuildCursor::start() {
    build();
}

void BuildCursor::build() {
    // start, update and touched can each get here first; the flag keeps a later call from making a
    // second set of parts.
    if (built_) return;
    built_ = true;
    engine::Scene& s = scene();
    const engine::Engine& e = engine();
    GameObject& root = s.create("buildCursor");
    root_ = &root;

    frame_.make(s, &root, "cursorFrame", kCursorOrder, kCursorLine);
    frame_.show(false);
    engine::SpriteId crack = e.sprite("ui:crack");
    // crack_ is set just in this branch, and showAction goes by it to choose between the sprite
    // and the dark frame.
    if (crack != engine::kNoSprite) {
        GameObject& c = spritePart(s, &root, "cursorCrack", crack, kCursorOrder, {kCell, kCell},
                                   Color::white());
        c.setActive(false);
        crack_ = &c;
    } else {
        darkFrame_.make(s, &root, "cursorCrack", kCursorOrder, kCursorLine);
        darkFrame_.tint(kCrackDark);
        darkFrame_.show(false);
    }

    // Starts fully transparent and hidden; touched() gives it its alpha and effects() takes it
    // away again.
    GameObject& flash = spritePart(s, &root, "touchFlash", e.sprite("ui:white"), kFeedbackOrder,
                                   {kCell, kCell}, Color{1, 1, 1, 0});
    flash.setActive(false);
    flash_ = &flash;

    engine::SpriteId ring = e.sprite("ui:ring");
    if (ring != engine::kNoSprite) {
        GameObject& r = spritePart(s, &root, "touchRing", ring, kFeedbackOrder,
                                   {kRingSize, kRingSize}, kRingRed);
        r.setActive(false);
        ring_ = &r;
    } else {
        ringFrame_.make(s, &root, "touchRing", kFeedbackOrder, kCursorLine, kRingSize);
        ringFrame_.tint(kRingRed);
        ringFrame_.show(false);
    }

    // The reach around the character: the ring sprite drawn large, or a circle of dots.
    GameObject& reach = s.create("reachCircle", &root);
    reach.setActive(false);
    reach_ = &reach;
    reachParts_.clear();
    // The same test as for the touch ring above, so a set ring_ also means that reachParts_ holds
    // one large ring and not the dots. touched() relies on this.
    if (ring != engine::kNoSprite) {
        GameObject& r =
            spritePart(s, &reach, "reachRing", ring, kFeedbackOrder, {2, 2}, Color{1, 1, 1, 0});
        reachParts_.push_back(r.getComponent<engine::SpriteRenderer>());
    } else {
        engine::SpriteId white = e.sprite("ui:white");
        for (int i = 0; i < kReachDots; ++i) {
            GameObject& dot = spritePart(s, &reach, "reachDot" + std::to_string(i), white,
                                         kFeedbackOrder, {kReachDot, kReachDot}, Color{1, 1, 1, 0});
            reachParts_.push_back(dot.getComponent<engine::SpriteRenderer>());
        }
    }
}

// Decides whether the mouse may work the world: play is running, no pause or end screen or open
// bag is in the way, and the character has a live stick.
bool BuildCursor::playing(const display& d) const {
    if (d.playOver() || engine().time.timeScale <= 0) return false;
    auto shown = [](const engine::ObjectRef& r) { return r && r->activeInHierarchy(); };
    if (shown(d.pauseUI) || shown(d.gameEndUI) || shown(d.gameCompletedUI)) return false;
    // The world takes no touch while the bag is open.
    if (shown(d.longInventory)) return false;
    auto* s = d.player ? d.player->getComponent<stick>() : nullptr;
    return s && s->live;
}

void BuildCursor::showAction(TouchAction a, Vec2 cell) {
    shown_ = a;
    shownCell_ = cell;
    // Place and OutOfReach share the frame and differ by its tint, while Break has the crack mark.
    // With None both are hidden, and the cell passed in does not matter.
    bool framed = a == TouchAction::Place || a == TouchAction::OutOfReach;
    if (framed) {
        frame_.place(cell);
        frame_.tint(a == TouchAction::Place ? kPlaceWhite : kOutOfReachRed);
    }
    frame_.show(framed);
    bool cracked = a == TouchAction::Break;
    if (GameObject* c = crack_.get()) {
        if (cracked) c->setPosition(cell.x, cell.y);
        showObject(c, cracked);
    } else {
        if (cracked) darkFrame_.place(cell);
        darkFrame_.show(cracked);
    }
}

void BuildCursor::update() {
    // The display, the camera and the pad controls are looked up on this same object; without a
    // display there is nothing to aim with.
    display* d = gameObject().getComponent<display>();
    if (!d) return;
    if (!built_) build();
    hover(*d);
    effects(*d);
}

void BuildCursor::pickAt(Vec2 worldPoint) {
    if (display* d = gameObject().getComponent<display>()) pick(*d, worldPoint);
}

void BuildCursor::hover(display& d) {
    engine::Engine& e = engine();
    auto at = e.input.hover();
    auto* cam = gameObject().getComponent<engine::Camera>();
    auto* s = d.player ? d.player->getComponent<stick>() : nullptr;
    // With the pad in use the cursor shows the pad's cell instead of the mouse's.
    if (auto* pad = gameObject().getComponent<PadControls>(); pad && e.input.padInUse()) {
        if (!s || !pad->showing()) {
            showAction(TouchAction::None, {});
            return;
        }
        TouchAim aim = aimTouch(d, scene().physics(), *d.player, s->inventory, pad->cursorPoint());
        showAction(aim.action, aim.cell);
        return;
    }
    // Over a control the pointer works the control, not the world behind it.
    if (!at || !cam || !s || !playing(d) || e.uiHit(*at)) {
        showAction(TouchAction::None, {});
        return;
    }
    Vec2 point = cam->screenToWorld(*at);
    // The pick comes before the aim, so that aimTouch is handed the display with the new slot
    // already selected.
    if (e.input.rightClicked()) pick(d, point);
    TouchAim aim = aimTouch(d, scene().physics(), *d.player, s->inventory, point);
    showAction(aim.action, aim.cell);
}

// Finds the blueprint's shadow in the touched cell, turns its name into a block kind and looks for
// a slot holding that kind. Returns -1 when there is no blueprint, no shadow in the cell, no kind
// for its name or no such item in stock.
int BuildCursor::pickSlot(Vec2 worldPoint) const {
    display* d = gameObject().getComponent<display>();
    auto* s = d && d->player ? d->player->getComponent<stick>() : nullptr;
    // In free play there is no blueprint to pick from.
    if (!s || !d->blockSenkaFolder || d->freePlay) return -1;
    Vec2 cell = display::cellOf(worldPoint);
    int k = -1;
    for (GameObject* shadow : d->blockSenkaFolder->children()) {
        if (!shadow || shadow->destroyed()) continue;
        engine::Vec3 p = shadow->position();
        // Compared with a small tolerance because positions are floats; cells are 1.6 apart, so
        // 0.01 cannot reach a neighbour. The first shadow found settles the kind, even when its
        // name gives none.
        if (std::abs(p.x - cell.x) < 0.01f && std::abs(p.y - cell.y) < 0.01f) {
            k = kindOfBlockName(shadow->name);
            break;
        }
    }
    if (k < 0) return -1;
    const Inventory& inv = s->inventory;
    // The selected slot first, so that a pick never moves away from a slot that already fits.
    auto holds = [&](int slot) {
        auto i = static_cast<std::size_t>(slot);
        return inv.occupied(slot) && inv.itemIndex[i] == k && inv.itemValue[i] > 0;
    };
    // The selected index is checked against the slot range first, since holds() uses it to index
    // the item arrays.
    if (d->globalItemSelected >= 0 && d->globalItemSelected < Inventory::kSlots &&
        holds(d->globalItemSelected))
        return d->globalItemSelected;
    for (int slot = 0; slot < Inventory::kSlots; ++slot)
        if (holds(slot)) return slot;
    return -1;
}

void BuildCursor::pick(display& d, Vec2 worldPoint) {
    int slot = pickSlot(worldPoint);
    // Picking the selected slot again ends here, so it does not count as another tap on its
    // button.
    if (slot < 0 || slot == d.globalItemSelected) return;
    // As a tap on the slot does: the frame moves there and the action buttons follow.
    auto i = static_cast<std::size_t>(slot);
    // The button is used only if it really stands for this slot, as its place in the list alone
    // does not prove it. Otherwise the selection is set directly and the action buttons are
    // refreshed by hand.
    if (i < d.inventoryShortButtons.size())
        if (auto* button = d.inventoryShortButtons[i]->getComponent<inventoryUI>();
            button && button->invNumber == slot) {
            button->onClickShortInventory();
            return;
        }
    d.globalItemSelected = slot;
    d.setActiveUIButtons();
}

// Starts the marks for a touch already aimed: a flash on the cell for placing or breaking, a ring
// at the finger and the reach circle when the cell is too far. A new touch restarts the timers, so
// marks still on screen begin again.
void BuildCursor::touched(const TouchAim& aim, Vec2 worldPoint) {
    if (!built_) build();
    if (aim.action == TouchAction::Place || aim.action == TouchAction::Break) {
        if (GameObject* f = flash_.get()) {
            f->setPosition(aim.cell.x, aim.cell.y);
            showObject(f, true);
            // The previous flash faded this alpha down, so it has to be set anew each time.
            setAlpha(f, kFlashAlpha);
        }
        flashLeft_ = kFlashSeconds;
    } else if (aim.action == TouchAction::OutOfReach) {
        if (GameObject* r = ring_.get()) {
            // The ring goes to the touched point itself and not to the cell's centre.
            r->setPosition(worldPoint.x, worldPoint.y);
            showObject(r, true);
        } else {
            ringFrame_.place(worldPoint);
            ringFrame_.show(true);
        }
        ringLeft_ = kRingSeconds;
        reachLeft_ = kReachSeconds;
        reachRadius_ = aim.reach;
        if (GameObject* c = reach_.get()) {
            showObject(c, true);
            // Sized once for the reach: a ring sprite is scaled, the dots are laid around.
            if (ring_.get()) {
                if (auto* sr = reachParts_.empty() ? nullptr : reachParts_[0].get()) {
                    // The sprite is enlarged to make up for the empty margin outside its circle.
                    // With a share of 0.92 and a reach of 4.6 the span is 9.2 / 0.92 = 10, which
                    // puts the drawn circle at 4.6.
                    float span = 2 * reachRadius_ / ringShare(engine().atlas(), sr->sprite);
                    Vec2 sc = spriteScaleFor(engine().atlas(), sr->sprite, {span, span});
                    sr->gameObject().setLocalScale(sc);
                }
            } else {
                for (std::size_t i = 0; i < reachParts_.size(); ++i) {
                    auto* sr = reachParts_[i].get();
                    if (!sr) continue;
                    // Dot 12 of 48 comes to a quarter turn and so lies straight above the centre.
                    // The positions are local, so the circle moves along with its parent.
                    float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                                  static_cast<float>(reachParts_.size());
                    sr->gameObject().setLocalPosition(
                        {reachRadius_ * std::cos(angle), reachRadius_ * std::sin(angle), 0});
                }
            }
        }
    }
}

void BuildCursor::effects(display& d) {
    float dt = engine().time.deltaTime;
    if (flashLeft_ > 0) {
        flashLeft_ -= dt;
        GameObject* f = flash_.get();
        if (flashLeft_ <= 0) {
            showObject(f, false);
        } else {
            // Falls in a straight line from kFlashAlpha; with half the time left it is 0.275.
            setAlpha(f, kFlashAlpha * flashLeft_ / kFlashSeconds);
        }
    }
    if (ringLeft_ > 0) {
        ringLeft_ -= dt;
        if (ringLeft_ <= 0) {
            // Hides both forms of the ring, so it need not ask which one was built. Until then the
            // ring keeps its full colour, unlike the other two marks.
            showObject(ring_.get(), false);
            ringFrame_.show(false);
        }
    }
    if (reachLeft_ > 0) {
        reachLeft_ -= dt;
        GameObject* c = reach_.get();
        // Without a player there is no centre to follow, so the circle ends early, and clearing
        // the timer keeps it from coming back.
        if (reachLeft_ <= 0 || !d.player) {
            reachLeft_ = 0;
            showObject(c, false);
            return;
        }
        // Fades in over the first third, out over the rest, following the character.
        float t = 1 - reachLeft_ / kReachSeconds;
        // Both slopes meet at 1 when t is 1/3: 3 * 1/3 and 2/3 * 1.5. At t = 2/3 the factor is 0.5
        // and the alpha 0.375.
        float a = kReachAlpha * (t < 1.0f / 3 ? t * 3 : (1 - t) * 1.5f);
        if (c) {
            engine::Vec3 p = d.player->position();
            c->setPosition(p.x, p.y);
        }
        // Sets the ring or the dots alike. They were created with alpha 0, so the circle becomes
        // visible through this line.
        for (auto& part : reachParts_)
            if (auto* sr = part.get()) sr->color.a = a;
    }
}

}  // namespace game
