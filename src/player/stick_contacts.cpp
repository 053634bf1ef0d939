// What the character touches: overlaps tell it where it stands and what is in reach, solid
// contacts hurt it, offer a bed, strike zombies and pick up dropped items.
#include <cstddef>
#include <string>
#include <string_view>

#include "base/catalogue.hpp"
#include "base/numbers.hpp"
#include "creatures/zombie.hpp"
#include "engine/engine.hpp"
#include "engine/physics.hpp"
#include "hub/display.hpp"
#include "player/stick.hpp"

namespace game {

namespace {

// Objects are told apart by exact instance name, so each string must match the spawned object's
// name to the letter.
constexpr std::string_view kDeadlyZone = "DeleteChecker";
constexpr std::string_view kChest = "chest(Clone)";
constexpr std::string_view kLadder = "merdevine(Clone)";
constexpr std::string_view kDoor = "door(Clone)";
constexpr std::string_view kTnt = "tnt(Clone)";
constexpr std::string_view kBed = "bed(Clone)";
constexpr std::string_view kLava = "lava(Clone)";
constexpr std::string_view kCactus = "cactus(Clone)";
constexpr std::string_view kZombie = "zombie1(Clone)";
constexpr std::string_view kItemSuffix = "Item(Clone)";

// The material a dropped item's instance name stands for, when walking into it picks it up.
const Material* pickedUpKind(std::string_view name) {
    // The name must be longer than the suffix, so a bare "Item(Clone)" never looks up an empty
    // material name. "woodItem(Clone)" has 15 characters, and dropping the 11 of the suffix looks
    // up "wood".
    if (name.size() <= kItemSuffix.size() || !name.ends_with(kItemSuffix)) return nullptr;
    const Material* m = materialByName(name.substr(0, name.size() - kItemSuffix.size()));
    return m && m->pickedUp ? m : nullptr;
}

engine::GameObject* actionButton(display* d, int index) {
    if (!d || index < 0 || index >= static_cast<int>(d->uiButtons.size())) return nullptr;
    return d->uiButtons[static_cast<std::size_t>(index)];
}

void showButton(display* d, int index, bool on) {
    if (engine::GameObject* b = actionButton(d, index)) b->setActive(on);
}

}  // namespace

// Called for as long as an overlap lasts, so the flags are set again each time. The first match
// wins: an object tagged as a block counts as ground and is not tested as a chest or ladder.
void stick::onTriggerStay(engine::GameObject& other) {
    if (other.name == kDeadlyZone)
        playerDied();
    else if (other.tag == kTagBlock)
        colGround = true;
    else if (other.name == kChest)
        chestCol = &other;
    else if (other.name == kLadder)
        penjanje = true;
    // Stands outside the chain so that TNT tagged as a block is both ground and TNT. The first one
    // touched stays the target until the button is withdrawn.
    if (other.name == kTnt && !tntButton) SetTntButton(true, &other);
}

// Leaving one block clears colGround even when another is still touched; the next onTriggerStay
// for that other block sets it again.
void stick::onTriggerExit(engine::GameObject& other) {
    if (other.tag == kTagBlock)
        colGround = false;
    else if (other.name == kChest)
        chestCol = nullptr;
    else if (other.name == kDoor) {
        // Walking through a door changes nothing.
    } else if (other.name == kLadder)
        penjanje = false;
    if (other.name == kTnt && tntButton) SetTntButton(false, &other);
}

void stick::onCollisionEnter(engine::GameObject& other) {
    const std::string& n = other.name;
    display* d = display::of(scene());
    if (n == kDoor) return;
    if (n == kBed) {
        showButton(d, action::sleep, true);
        bedToSleep = &other;
        return;
    }
    if (n == kLava) {
        minusHealthWithBounce(kLavaDamage, other.getComponent<engine::Collider>());
        return;
    }
    if (n == kCactus) {
        minusHealthWithBounce(kCactusDamage, other.getComponent<engine::Collider>());
        return;
    }
    if (n == kZombie) {
        // A contact that begins during a swing costs the player no health, even when the selected
        // item is no weapon.
        if (attack) {
            if (!d) return;
            const std::string& w = inventory.nameAt(d->globalItemSelected);
            if (!isWeapon(w)) return;
            const Material* m = materialByName(w);
            if (auto* z = other.getComponent<zombie>())
                z->minusHealthWithBounce(static_cast<float>(m->damage), gameObject().position());
            // The blow is heard whatever the sound setting.
            if (aSource.size() > 1 && sound::swordHit < static_cast<int>(d->soundClips.size())) {
                aSource[1]->clip = d->soundClips[static_cast<std::size_t>(sound::swordHit)];
                aSource[1]->Play();
            }
        } else if (!udaren) {
            minusHealthWithBounce(kZombieDamage, other.getComponent<engine::Collider>());
            // Set before the routine starts, so further zombie contacts do no damage for 0.1 s.
            // Lava and cactus ignore this pause.
            udaren = true;
            startRoutine(WaitAndUdarenFalse());
        }
        return;
    }
    if (const Material* m = pickedUpKind(n)) {
        // The result is not looked at: the dropped item leaves the world either way.
        inputItemInInventory(std::string(m->name), m->number, true);
        scene().destroy(other);
    }
}

void stick::onCollisionExit(engine::GameObject& other) {
    // A sleeper keeps its bed even if the bodies part, because stickLook::holdSleeper reads
    // bedToSleep to find where to lay it.
    if (other.name != kBed || sleep) return;
    showButton(display::of(scene()), action::sleep, false);
    bedToSleep = nullptr;
}

void stick::SetTntButton(bool ac, engine::GameObject* g) {
    tntObject = ac ? g : nullptr;
    showButton(display::of(scene()), action::lighter, ac);
    tntButton = ac;
}

engine::Routine stick::WaitAndUdarenFalse() {
    co_await wait(kZombieHitPause);
    udaren = false;
}

void stick::onAnimationEvent(const std::string& name, const std::string& arg) {
    if (name == "EndAnimation") EndAnimation(arg);
}

void stick::EndAnimation(const std::string& message) {
    // Other messages leave the swing running.
    if (message == "attackEnd") attack = false;
}

}  // namespace game
