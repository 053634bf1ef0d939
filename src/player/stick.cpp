/*
 * Steers the player's character from the joystick and keeps its inventory slots. update() clamps
 * the position and turns the joystick's deflection into one direction flag through the go methods;
 * fixedUpdate() turns that flag into a force and a capped speed. Letting go clears the flags
 * through ReleaseAllKey() and, through move, brings the body to rest. The inventory is a fixed row
 * of slots that AddBlockOneInventory() writes and mirrors onto the display's buttons, and
 * DropItem() throws out copies of the selected slot's item.
 */
#include "player/stick.hpp"

#include <cmath>
#include <cstddef>

#include "base/catalogue.hpp"
#include "base/numbers.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "hub/slot_button.hpp"

namespace game {

namespace {

constexpr float kDropSpeedX = 5.0f;
constexpr float kDropSpeedY = -10.0f;

// A negative slot would become a huge index here, so it must be ruled out before the call.
std::size_t at(int slot) {
    return static_cast<std::size_t>(slot);
}

}  // namespace

engine::Vec3 stick::bedSpot(const engine::GameObject& bed) {
    engine::Vec3 b = bed.position();
    // The sign of the bed's x scale tells which way it faces, and the offset is mirrored with it.
    float side = bed.localScale().x > 0 ? kBedOffsetX : -kBedOffsetX;
    return {b.x + side, b.y + kBedOffsetY, 0.0f};
}

void stick::start() {
    attack = false;
    udaren = false;
    live = true;
    sleep = false;
    const auto sources = gameObject().getComponents<engine::AudioSource>();
    aSource.assign(sources.begin(), sources.end());
    health = kFullHealth;
    healthMax = kFullHealth;
    // Both health values are set before the bar is refreshed and before the minusHealth routine
    // starts.
    refreshHealthBar();
    startRoutine(minusHealth());
    anim = gameObject().getComponent<engine::Animator>();
    AddBlocksInventory();
}

void stick::update() {
    engine::GameObject& self = gameObject();
    engine::Vec3 p = self.position();
    if (p.x < -kBoundX)
        self.setPosition(engine::Vec3{-kBoundX, p.y, 0.0f});
    else if (p.x > kBoundX)
        self.setPosition(engine::Vec3{kBoundX, p.y, 0.0f});
    // Read again because the side clamp may have moved the character; with the old x, the clamp at
    // the top would undo it.
    p = self.position();
    if (p.y > kBoundTop) self.setPosition(engine::Vec3{p.x, kBoundTop, 0.0f});

    // Without a joystick both axes read 0, which counts as released further down.
    float h = joy ? joy->Horizontal() : 0.0f;
    float v = joy ? joy->Vertical() : 0.0f;
    // Deflection compares in double: an axis of exactly 0.4f (a hair above 0.4) counts as pushed.
    double hd = h, vd = v;
    // The stronger axis wins, so movement is never diagonal. Equal deflections go to the vertical
    // branches: 0.5 on both axes means up, not right.
    if (std::abs(h) > std::abs(v)) {
        if (hd > kAxisThreshold)
            goRight();
        else if (hd < -kAxisThreshold)
            goLeft();
    } else if (vd > kAxisThreshold) {
        goUp();
    } else if (vd < -kAxisThreshold) {
        goDown();
    }

    auto* rb = self.getComponent<engine::RigidBody>();
    // While move is false, any speed the body has is cancelled on every update, so the character
    // stops instead of coasting.
    if (!move && rb) {
        engine::Vec2 vel = rb->velocity();
        if (vel.x != 0 || vel.y != 0) rb->setVelocity({0, 0});
    }

    // The release test stays in single precision, so 0.4f is not a release.
    if (-kReleaseThreshold < v && v < kReleaseThreshold && -kReleaseThreshold < h &&
        h < kReleaseThreshold && move) {
        // Ending the loop, rather than stopping the source, lets the sound play to its end.
        if (!aSource.empty() && aSource[0]->isPlaying()) aSource[0]->loop = false;
        // This comes after the standstill check above, so the body's speed is first zeroed on the
        // next update.
        move = false;
        ReleaseAllKey();
    }
}

// Pushes along the one flagged direction, then caps the speed that way only; the other velocity
// component is left as it is. The go methods each clear the other three flags, so the order of the
// tests matters only if that rule is broken.
void stick::fixedUpdate() {
    auto* rb = gameObject().getComponent<engine::RigidBody>();
    if (!rb) return;
    if (left) {
        rb->addForce({-kForce, 0});
        engine::Vec2 vel = rb->velocity();
        if (vel.x < -kSpeedCap) rb->setVelocity({-kSpeedCap, vel.y});
    } else if (right) {
        rb->addForce({kForce, 0});
        engine::Vec2 vel = rb->velocity();
        if (vel.x > kSpeedCap) rb->setVelocity({kSpeedCap, vel.y});
    } else if (down) {
        rb->addForce({0, -kForce});
        engine::Vec2 vel = rb->velocity();
        if (vel.y < -kSpeedCap) rb->setVelocity({vel.x, -kSpeedCap});
    } else if (up) {
        rb->addForce({0, kForce});
        engine::Vec2 vel = rb->velocity();
        if (vel.y > kSpeedCap) rb->setVelocity({vel.x, kSpeedCap});
    }
}

void stick::goRight() {
    // Called on every update while the joystick is held, so this return makes the run animation
    // trigger only once, when the direction changes.
    if (right) return;
    move = true;
    if (anim) anim->SetTrigger("run");
    left = false;
    right = true;
    down = false;
    up = false;
    engine::GameObject& self = gameObject();
    float s = self.name == "stick" ? kFacingStick : kFacingOther;
    // The sign of the x scale is the facing, which DropItem() reads as well; only its size depends
    // on the object's name. The y scale is kept.
    self.setLocalScale({s, self.localScale().y});
}

void stick::goLeft() {
    if (left) return;
    move = true;
    if (anim) anim->SetTrigger("run");
    left = true;
    right = false;
    down = false;
    up = false;
    engine::GameObject& self = gameObject();
    float s = self.name == "stick" ? kFacingStick : kFacingOther;
    self.setLocalScale({-s, self.localScale().y});
}

// Vertical movement neither turns the character nor sets an animation trigger, so it keeps facing
// the way it last went.
void stick::goUp() {
    if (up) return;
    move = true;
    left = false;
    right = false;
    down = false;
    up = true;
}

void stick::goDown() {
    if (down) return;
    move = true;
    left = false;
    right = false;
    down = true;
    up = false;
}

void stick::ReleaseAllKey() {
    if (anim) anim->SetTrigger("stay");
    left = false;
    right = false;
    down = false;
    up = false;
}

void stick::Jump() {
    // Jumps only with ground contact. Clearing left and right stops fixedUpdate() from pushing
    // sideways, but the sideways speed already gained is kept.
    if (!colGround) return;
    left = false;
    right = false;
    if (auto* rb = gameObject().getComponent<engine::RigidBody>())
        rb->setVelocity({rb->velocity().x, kJumpSpeed});
}

// Sets an upward speed as Jump() does, but needs no ground contact and leaves the direction flags
// alone.
void stick::Penjanje() {
    if (auto* rb = gameObject().getComponent<engine::RigidBody>())
        rb->setVelocity({rb->velocity().x, kClimbSpeed});
}

// ---- Inventory ----

void stick::AddBlocksInventory() {
    for (int slot = 0; slot < Inventory::kSlots; ++slot) {
        // Each entry of kStartingSlots is an index into kMaterials, and that same number is stored
        // as the slot's item index. Every slot starts with one unit.
        int number = kStartingSlots[at(slot)];
        AddBlockOneInventory(std::string(kMaterials[static_cast<std::size_t>(number)].name), number,
                             1, slot);
    }
}

// Overwrites the slot, replacing its count instead of adding to it. The inventory is written
// first, so the slot is filled even when there is no display or no button to show it on; an
// out-of-range slot changes nothing.
void stick::AddBlockOneInventory(const std::string& name, int index, int value, int invButton) {
    if (invButton < 0 || invButton >= Inventory::kSlots) return;
    inventory.itemName[at(invButton)] = name;
    inventory.itemIndex[at(invButton)] = index;
    inventory.itemValue[at(invButton)] = value;

    display* d = display::of(scene());
    if (!d || invButton >= static_cast<int>(d->inventoryShortButtons.size())) return;
    if (engine::GameObject* button = d->inventoryShortButtons[at(invButton)])
        showSlot(*button, d->itemSprite(index), std::to_string(value));
}

bool stick::inputItemInInventory(const std::string&, int, bool soundPlay) {
    // The pickup sound plays whatever the sound setting; the slots never change.
    display* d = display::of(scene());
    // The pickup sound uses the second audio source, apart from the first one, whose loop update()
    // ends. With fewer sources or no such clip, it is skipped silently.
    if (soundPlay && d && aSource.size() > 1 &&
        sound::pickup < static_cast<int>(d->soundClips.size())) {
        aSource[1]->clip = d->soundClips[at(sound::pickup)];
        aSource[1]->Play();
    }
    return true;
}

// What crafting makes: already held, it is there; otherwise it takes the first empty slot with
// one unit. False, and nothing changes, when no slot holds it and none is free.
bool stick::inputItemInInventory(const std::string& itemName, int itemIndex) {
    if (inventory.slotHolding(itemName) >= 0) return true;
    int slot = inventory.firstEmpty();
    if (slot < 0) return false;
    AddBlockOneInventory(itemName, itemIndex, 1, slot);
    return true;
}
// The inventory never runs out: removing leaves the slots as they are.
void stick::minusItemInInventory(const std::string&, int) {}
void stick::minusItemInInventory() {}

void stick::DropItem() {
    display* d = display::of(scene());
    if (!d) return;
    int s = d->globalItemSelected;
    if (!inventory.occupied(s)) return;
    int index = inventory.itemIndex[at(s)];
    // The slot's item index also selects the template to copy, so it must lie within the display's
    // item list.
    if (index < 0 || index >= static_cast<int>(d->items.size())) return;
    engine::GameObject& self = gameObject();
    float f = self.localScale().x > 0 ? 1.0f : -1.0f;
    engine::Vec3 p = self.position();
    engine::GameObject& copy =
        scene().instantiate(*d->items[at(index)], {p.x + f, p.y, 0.0f}, d->blocksFolder);
    copy.setActive(true);
    if (auto* rb = copy.getComponent<engine::RigidBody>())
        rb->setVelocity({kDropSpeedX * f, kDropSpeedY});
}

engine::GameObject* stick::handItem() const {
    return gameObject().findChild(kHandItem);
}

// ---- Dumps ----

void stick::fields(engine::Fields& f) const {
    f("joy", joy ? &joy->gameObject() : nullptr);
    f("anim", anim ? anim->currentState() : std::string());
    f("left", left);
    f("right", right);
    f("down", down);
    f("up", up);
    f("penjanje", penjanje);
    f("tntButton", tntButton);
    f("tntObject", tntObject);
    f("move", move);
    f("colGround", colGround);
    f("chestCol", chestCol);
    f("healthBar", healthBar);
    f("craftingInventorySelf", craftingInventorySelf);
    f("health", health);
    f("healthMax", healthMax);
    f("live", live);
    f("sleep", sleep);
    f("attack", attack);
    f("bedToSleep", bedToSleep);
    f("udaren", udaren);
    f("aSource", static_cast<int>(aSource.size()));
    // The slots go into a nested object, which is moved into the dump only after all three arrays
    // are written.
    nlohmann::json inv = nlohmann::json::object();
    engine::Fields fi(inv);
    fi("itemName", std::vector<std::string>(inventory.itemName.begin(), inventory.itemName.end()));
    fi("itemValue", std::vector<int>(inventory.itemValue.begin(), inventory.itemValue.end()));
    fi("itemIndex", std::vector<int>(inventory.itemIndex.begin(), inventory.itemIndex.end()));
    f.json()["inventory"] = std::move(inv);
}

void stick::remapReferences(const engine::RefMap& m) {
    engine::remapRef(tntObject, m);
    engine::remapRef(chestCol, m);
    engine::remapRef(healthBar, m);
    engine::remapRef(craftingInventorySelf, m);
    engine::remapRef(bedToSleep, m);
}

}  // namespace game
