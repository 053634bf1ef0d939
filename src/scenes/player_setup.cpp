// The three characters, the joystick and the inventory bar, long inventory and selection frame.
#include <fmt/format.h>

#include <memory>

#include "base/layers.hpp"
#include "base/settings_keys.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "hub/display.hpp"
#include "inventory/inventory_ui.hpp"
#include "player/stick.hpp"
#include "player/stick_controls.hpp"
#include "player/stick_look.hpp"
#include "scenes/character_look.hpp"
#include "scenes/portrait_hud.hpp"
#include "scenes/scene_kit.hpp"
#include "scenes/scene_parts.hpp"
#include "ui/portrait_layout.hpp"

namespace game {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kCharacterOrder = 20;

// The character's body, in the sprite's own units (16x32 px art at 6.25 px a unit = 2.56 x 5.12
// before the 0.55 scale, so the character stands about 1.75 cells tall). A capsule: the round
// ends slide over the seams between terrain boxes instead of catching on them, at the feet and
// along walls alike.
constexpr float kSpriteHalfHeight = 2.56f;
constexpr float kBodyRadius = 0.672f;
constexpr float kBodyEndY = kSpriteHalfHeight - kBodyRadius;
constexpr Vec2 kTorsoSize{1.216f, 2.0f * kBodyEndY};
// Ground sense: a thin sensor under the feet, narrower than the body so walls never set it.
constexpr Vec2 kFootSize{0.8f, 0.48f};
constexpr float kFootY = -kSpriteHalfHeight;
// Against the movement constants (force 50, cap 8, jump 12): a mass of 1 reaches the cap in
// about 0.16 s; gravity 2.5 g makes a jump about 1.8 cells high and 1 s long, while a released
// character hovering in the air sinks only about half a unit a second.
constexpr float kMass = 1.0f;
constexpr float kGravityScale = 2.5f;
constexpr float kStepsVolume = 0.45f;
// The hand, in the sprite's units: in front of the chest, at shoulder height.
constexpr float kHandX = 0.9f;
constexpr float kHandY = 0.35f;
constexpr float kHandScale = 2.6f;

// Bar and panel layout, canvas units.
constexpr int kBarSlots = 10;
constexpr int kLongColumns = 10;
constexpr float kBarSlot = 58.0f;
constexpr float kBarGap = 6.0f;
constexpr float kBarPad = 10.0f;
constexpr float kBarButtonGap = 12.0f;
// A portrait screen is about as wide as the bar: the same slots, packed closer.
constexpr float kPortraitBarGap = 4.0f;
constexpr float kPortraitBarPad = 8.0f;
constexpr float kPortraitBarButtonGap = 8.0f;
constexpr float kLongSlot = 62.0f;
constexpr float kLongGap = 8.0f;
constexpr float kLongPad = 20.0f;
constexpr float kLongTitle = 50.0f;
constexpr float kIconShare = 0.66f;
constexpr float kFrameGrow = 10.0f;

std::shared_ptr<const engine::AnimatorController> characterController(const GameAssets& a, int n,
                                                                      int colour) {
    auto frame = [&](const std::string& f) {
        return kit::sprite(a, characterSprite(n, colour, f));
    };
    auto c = std::make_shared<engine::AnimatorController>();
    auto still = [&](const std::string& name, const std::string& f) {
        engine::AnimationClip clip;
        clip.name = name;
        clip.loop = true;
        clip.sprites = {{0.0f, frame(f)}};
        return clip;
    };
    c->clips.push_back(still("idle", "idle"));
    c->clips.push_back(still("fly", "fly"));
    c->clips.push_back(still("sleep", "sleep"));
    engine::AnimationClip run;
    run.name = "run";
    run.loop = true;
    run.length = 0.44f;
    for (int i = 0; i < 4; ++i)
        run.sprites.push_back({0.11f * static_cast<float>(i), frame(fmt::format("run{}", i))});
    c->clips.push_back(run);
    engine::AnimationClip swing;
    swing.name = "fight";
    swing.length = 0.36f;
    for (int i = 0; i < 3; ++i)
        swing.sprites.push_back({0.1f * static_cast<float>(i), frame(fmt::format("swing{}", i))});
    swing.events = {{swing.length, "EndAnimation", "attackEnd"}};
    c->clips.push_back(swing);
    c->states = {{"idle", "idle", ""},
                 {"run", "run", ""},
                 {"fly", "fly", ""},
                 {"sleep", "sleep", ""},
                 {"fight", "fight", "idle"}};
    // A swing plays to its end (its last frame tells the character the attack is over), and a
    // sleeper lies still until woken: steering meanwhile waits its turn.
    c->transitions = {
        {"", "fight1", "fight"}, {"", "stickSleep", "sleep"}, {"sleep", "stay", "idle"}};
    for (const char* from : {"idle", "run", "fly"}) {
        c->transitions.push_back({from, "run", "run"});
        c->transitions.push_back({from, "stay", "idle"});
    }
    c->entry = "idle";
    return c;
}

void addBody(GameObject& c) {
    auto& rb = c.addComponent<engine::RigidBody>();
    rb.fixedRotation = true;
    rb.mass = kMass;
    rb.gravityScale = kGravityScale;
    rb.linearDrag = 0.0f;
    auto solid = [](Vec2 offset) {
        return engine::ColliderDef{
            .offset = offset,
            .friction = 0.0f,  // slides along walls instead of sticking to them
            .categoryBits = layers::kPlayer,
            .maskBits = layers::kWorld | layers::kItem | layers::kCreature | layers::kAnimal};
    };
    c.addComponent<engine::BoxCollider>(kTorsoSize, solid({0, 0}));
    c.addComponent<engine::CircleCollider>(kBodyRadius, solid({0, -kBodyEndY}));
    c.addComponent<engine::CircleCollider>(kBodyRadius, solid({0, kBodyEndY}));
    c.addComponent<engine::BoxCollider>(kFootSize,
                                        engine::ColliderDef{.offset = {0, kFootY},
                                                            .isTrigger = true,
                                                            .categoryBits = layers::kPlayer,
                                                            .maskBits = layers::kWorld});
}

GameObject& makeCharacter(engine::Scene& s, const GameAssets& a, int n, int colour,
                          engine::Joystick& joy) {
    GameObject& c = s.create("stick");
    c.setLocalScale({stick::kFacingStick, stick::kFacingStick});
    c.addComponent<engine::SpriteRenderer>(kit::sprite(a, characterSprite(n, colour, "idle")),
                                           kCharacterOrder);
    addBody(c);
    c.addComponent<engine::Animator>().controller = characterController(a, n, colour);
    auto& steps = c.addComponent<engine::AudioSource>();  // index 0: running
    steps.clip = a.sounds.steps;
    steps.loop = true;
    steps.volume = kStepsVolume;
    c.addComponent<engine::AudioSource>();  // index 1: effects
    // The sword in the hand, shown while it swings.
    GameObject& hand = s.create(std::string(stick::kHandItem), &c);
    hand.setLocalPosition({kHandX, kHandY, 0});
    hand.setLocalScale({kHandScale, kHandScale});
    hand.addComponent<engine::SpriteRenderer>(kit::sprite(a, "item:woodSword"),
                                              kCharacterOrder + 1);
    hand.setActive(false);
    c.addComponent<stick>().joy = &joy;
    c.addComponent<stickControls>();
    c.addComponent<stickLook>();
    c.setActive(false);
    return c;
}

// A slot-sized widget centred on pos, measured from anchor.
GameObject& centred(engine::Scene& s, GameObject& parent, const std::string& name, Vec2 anchor,
                    Vec2 pos, Vec2 size) {
    GameObject& w = kit::widget(s, parent, name, anchor, pos, size);
    w.getComponent<engine::UIRect>()->pivot = kit::kCentre;
    return w;
}

GameObject& slotButton(engine::Scene& s, const GameAssets& a, GameObject& parent, int slot,
                       Vec2 anchor, Vec2 pos, float size) {
    std::string name = fmt::format("invSlot{}", slot);
    GameObject& b = centred(s, parent, name, anchor, pos, {size, size});
    kit::image(b, kit::sprite(a, "ui:slot"), engine::Color::white(), true);
    auto& ui = b.addComponent<inventoryUI>();
    ui.invNumber = slot;
    auto* handler = &ui;
    b.addComponent<engine::Button>().onClick = [handler] { handler->onClickShortInventory(); };
    auto& icon = kit::widget(s, b, name + "Icon", kit::kCentre, {0, 0},
                             {size * kIconShare, size * kIconShare});
    auto& img = kit::image(icon, kit::sprite(a, "ui:white"));
    img.raycastTarget = false;
    img.preserveAspect = true;
    auto& count = kit::widget(s, b, name + "Count", kit::kBottomRight, {-5, 1}, {size - 10, 24});
    kit::text(count, "", 20, engine::Color::white(), engine::TextAlign::Right);
    return b;
}

// The bar's slots, its bag button and its width, for one spacing of the slots.
struct BarLayout {
    float gap, pad, buttonGap;
    float step() const { return kBarSlot + gap; }
    float slotX(int i) const { return pad + kBarSlot / 2 + static_cast<float>(i) * step(); }
    float buttonX() const { return slotX(kBarSlots - 1) + kBarSlot + buttonGap; }
    float width() const { return 2 * pad + kBarSlots * step() - gap + buttonGap + kBarSlot; }
};
constexpr BarLayout kLandscapeBar{kBarGap, kBarPad, kBarButtonGap};
constexpr BarLayout kPortraitBar{kPortraitBarGap, kPortraitBarPad, kPortraitBarButtonGap};

void buildShortBar(engine::Scene& s, const GameAssets& a, display& d, GameObject& hud,
                   portraitLayout& layout) {
    const BarLayout& bl = kLandscapeBar;
    const BarLayout& bp = kPortraitBar;
    const float height = 2 * kBarPad + kBarSlot;
    GameObject& bar =
        kit::widget(s, hud, "inventoryShort", kit::kBottom, {0, 10}, {bl.width(), height});
    kit::image(bar, kit::sprite(a, "ui:panel"), {1, 1, 1, 0.92f}, true);
    layout.add(bar, portraitLayout::at(kit::kBottom, {0, 10}, Vec2{bp.width(), height}));
    auto slotPlace = [](float x) {
        return portraitLayout::at(kit::kLeft, kit::kCentre, {x, 0}, {});
    };
    for (int i = 0; i < kBarSlots; ++i) {
        GameObject& slot = slotButton(s, a, bar, i, kit::kLeft, {bl.slotX(i), 0}, kBarSlot);
        layout.add(slot, slotPlace(bp.slotX(i)));
        d.inventoryShortButtons.push_back(&slot);
    }

    GameObject& frame = centred(s, bar, "invSelect", kit::kLeft, {bl.slotX(0), 0},
                                {kBarSlot + kFrameGrow, kBarSlot + kFrameGrow});
    kit::image(frame, kit::sprite(a, "ui:slotSelected"), engine::Color::white(), true)
        .raycastTarget = false;
    d.invSelect = &frame;

    GameObject& toggle = kit::button(s, bar, "inventoryButton", kit::kLeft, {bl.buttonX(), 0},
                                     {kBarSlot, kBarSlot}, a, "icon:inventory", "", {});
    toggle.getComponent<engine::UIRect>()->pivot = kit::kCentre;
    layout.add(toggle, slotPlace(bp.buttonX()));
    auto* handler = &toggle.addComponent<inventoryUI>();
    toggle.getComponent<engine::Button>()->onClick = [handler] { handler->onClickLongActive(); };
    bar.setActive(false);  // the countdown shows it
}

void buildLongInventory(engine::Scene& s, const GameAssets& a, display& d, GameObject& canvas) {
    int rows = (Inventory::kSlots - kBarSlots) / kLongColumns;
    float step = kLongSlot + kLongGap;
    Vec2 size{2 * kLongPad + kLongColumns * step - kLongGap,
              kLongTitle + kLongPad + static_cast<float>(rows) * step - kLongGap};
    GameObject& panel = kit::widget(s, canvas, "longInventory", kit::kCentre, {0, 40}, size);
    kit::image(panel, kit::sprite(a, "ui:panel"), engine::Color::white(), true);
    // An opaque back, so the world does not show through between the slots.
    auto& back = kit::stretch(s, panel, "longInventoryBack", 5);
    kit::image(back, kit::sprite(a, "ui:white"), engine::Color::rgba8(46, 33, 24)).raycastTarget =
        false;
    auto& title = kit::widget(s, panel, "longInventoryTitle", kit::kTop, {0, -8}, {400, 40});
    kit::text(title, "INVENTORY", 30, engine::Color::rgba8(255, 214, 92));
    for (int slot = kBarSlots; slot < Inventory::kSlots; ++slot) {
        int k = slot - kBarSlots;
        Vec2 pos{kLongPad + kLongSlot / 2 + static_cast<float>(k % kLongColumns) * step,
                 -(kLongTitle + kLongSlot / 2 + static_cast<float>(k / kLongColumns) * step)};
        d.inventoryShortButtons.push_back(
            &slotButton(s, a, panel, slot, kit::kTopLeft, pos, kLongSlot));
    }
    panel.setActive(false);
    d.longInventory = &panel;
}

}  // namespace

void buildPlayerAndInventory(engine::Scene& s, const GameAssets& a, display& d, GameCanvases& ui) {
    int colour =
        readInRange(s.engine().settings, keys::stickColor, keys::kDefaultColor, 1, keys::kColours);

    GameObject& joyObj = kit::joystick(s, *ui.hud, "joystick", kit::kBottomLeft, {36, 36}, 210, a);
    joyObj.setActive(false);  // the countdown shows it
    ui.portrait->add(joyObj, portraitLayout::at(kit::kBottomLeft,
                                                {portrait::kStickEdge, portrait::kStickBottom}));
    auto& joy = *joyObj.getComponent<engine::Joystick>();

    for (int n = 1; n <= 3; ++n) d.characters.push_back(&makeCharacter(s, a, n, colour, joy));
    d.selectedCharacter = d.characters.front();

    buildShortBar(s, a, d, *ui.hud, *ui.portrait);
    buildLongInventory(s, a, d, *ui.inventory);
}

}  // namespace game
