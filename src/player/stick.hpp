#pragma once
// The player character: movement, contacts, health and the inventory record.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/ui.hpp"
#include "hub/hurtable.hpp"
#include "hub/inventory.hpp"

namespace game {

class stick : public engine::GameBehaviour<stick>, public Hurtable {
  public:
    static constexpr std::string_view kTypeName = "stick";

    engine::Ref<engine::Joystick> joy;
    engine::Ref<engine::Animator> anim;
    bool left = false;
    bool right = false;
    bool down = false;
    bool up = false;
    bool penjanje = false;  // climbing: touching a ladder
    bool tntButton = false;
    engine::ObjectRef tntObject;
    bool move = false;
    bool colGround = false;
    engine::ObjectRef chestCol;
    Inventory inventory;
    engine::ObjectRef healthBar;
    engine::ObjectRef craftingInventorySelf;
    float health = 0;
    float healthMax = 0;
    bool live = false;
    bool sleep = false;
    bool attack = false;
    engine::ObjectRef bedToSleep;
    bool udaren = false;  // hit by a zombie less than 0.1 s ago
    std::vector<engine::Ref<engine::AudioSource>> aSource;

    // Movement constants.
    static constexpr double kAxisThreshold = 0.4;
    static constexpr float kReleaseThreshold = 0.4f;
    static constexpr float kForce = 50.0f;
    // Limits the axis being pushed, not the overall speed.
    static constexpr float kSpeedCap = 8.0f;
    static constexpr float kJumpSpeed = 12.0f;
    static constexpr float kClimbSpeed = 5.0f;
    // Applied to both sides, so x stays within -22 to 22. The top has its own limit, and there is
    // none below.
    static constexpr float kBoundX = 22.0f;
    static constexpr float kBoundTop = 25.0f;
    // Size of the x scale when the object is named "stick"; under another name kFacingOther
    // applies. The sign is added by the direction taken.
    static constexpr float kFacingStick = 0.55f;
    static constexpr float kFacingOther = 1.1f;

    void start() override;
    void update() override;
    void fixedUpdate() override;
    // What the character touches: ground, chests, ladders, TNT, the deadly zone (overlaps);
    // beds, lava, cactus, zombies and dropped items (solid contacts).
    void onTriggerStay(engine::GameObject& other) override;
    void onTriggerExit(engine::GameObject& other) override;
    void onCollisionEnter(engine::GameObject& other) override;
    void onCollisionExit(engine::GameObject& other) override;
    void onAnimationEvent(const std::string& name, const std::string& arg) override;
    void SetTntButton(bool ac, engine::GameObject* g);
    engine::Routine WaitAndUdarenFalse();
    // The swing's animation event: "attackEnd" ends the attack.
    void EndAnimation(const std::string& message);

    // Safe to call on every frame: a direction already held returns at once.
    void goLeft();
    void goRight();
    void goUp();
    void goDown();
    void ReleaseAllKey();
    void Jump();
    void Penjanje();

    // Inventory operations.
    void AddBlocksInventory();
    // index is the item's number, value the count shown on the button, and invButton the slot,
    // which must be from 0 to Inventory::kSlots - 1 or the call is ignored.
    void AddBlockOneInventory(const std::string& name, int index, int value, int invButton);
    // The pickup: a sound, and the slots stay as they are.
    bool inputItemInInventory(const std::string& itemName, int itemIndex, bool soundPlay);
    // The add of crafting: true when the inventory holds the kind afterwards.
    bool inputItemInInventory(const std::string& itemName, int itemIndex);
    void minusItemInInventory(const std::string& itemName, int size);
    void minusItemInInventory();
    void DropItem();

    // Health: the slow drain started with the player, hurts, healing, death.
    engine::Routine minusHealth();
    void minusHealthWithBounce(float hlt, const engine::Collider* col) override;
    void addHealth(float amount);
    void playerDied();
    void gameEnd();
    // The bar shows health / 100 across.
    void refreshHealthBar();
    // The sprite in the character's hand while it swings.
    engine::GameObject* handItem() const;

    static constexpr float kFullHealth = 100.0f;
    static constexpr float kDrain = 0.3f;
    static constexpr float kDrainEvery = 5.0f;
    static constexpr float kHurtPush = 800.0f;
    static constexpr float kZombieHitPause = 0.1f;
    static constexpr float kLavaDamage = 15.0f;
    static constexpr float kCactusDamage = 3.0f;
    static constexpr float kZombieDamage = 20.0f;
    static constexpr std::string_view kHandItem = "handItem";

    // Where a sleeper lies on this bed: beside its middle, on the side it reaches to, above it.
    static engine::Vec3 bedSpot(const engine::GameObject& bed);
    // Where the sleeper lies, from the bed's centre (mirrored with the bed).
    static constexpr float kBedOffsetX = 0.35f;
    static constexpr float kBedOffsetY = 1.5f;

    void fields(engine::Fields& f) const override;
    void remapReferences(const engine::RefMap& m) override;
};

}  // namespace game
