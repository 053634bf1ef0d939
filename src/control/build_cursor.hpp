#pragma once
// What a tap would do where the mouse is, shown on the world: the cell outlined white where it
// would place, cracked where it would break, red where it is out of reach. Touches get their
// answer afterwards: the cell acted on flashes, a tap out of reach leaves a red ring where it
// landed and shows the reach around the character. A right click on a blueprint cell picks the
// inventory slot holding that cell's material.
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/ref.hpp"
#include "engine/render.hpp"
#include "engine/types.hpp"
#include "world/blueprint_marks.hpp"

namespace engine {
class Physics;
}

namespace game {

class display;
class Inventory;

enum class TouchAction {
    None,        // a tap there does nothing
    Place,       // places the selected block into the cell
    Break,       // breaks what stands there
    OutOfReach,  // would break or place, but the character is too far away
};

// How far from the character a touch breaks an object and places into an empty cell.
constexpr float kBreakReach = 3.3f;
constexpr float kPlaceReach = 4.0f;

struct TouchAim {
    TouchAction action = TouchAction::None;
    engine::Vec2 cell;                     // what is acted on: the cell, or the object's centre
    engine::GameObject* target = nullptr;  // the object under the point, if any
    float reach = 0;                       // the reach the distance was measured against
    bool inReach = false;                  // near enough, whether or not the tap does anything
    const engine::GameObject* block = nullptr;  // the template a place puts in the cell
};

// The touch rules' decision for a tap at a world point: an object under it is broken when the
// character is near enough to it, an empty cell gets the selected block when the character is
// near enough to the cell. The same decision touching the world acts on (touch_interaction.cpp).
TouchAim aimTouch(const display& d, engine::Physics& physics, const engine::GameObject& player,
                  const Inventory& inventory, engine::Vec2 worldPoint);

class BuildCursor : public engine::GameBehaviour<BuildCursor> {
  public:
    static constexpr std::string_view kTypeName = "BuildCursor";
    static constexpr float kFlashSeconds = 0.22f;
    static constexpr float kRingSeconds = 0.5f;
    static constexpr float kReachSeconds = 0.9f;

    void start() override;
    void update() override;

    // A touch of the world was just decided (before it acts).
    void touched(const TouchAim& aim, engine::Vec2 worldPoint);
    // What the cursor shows now; None while it is hidden.
    TouchAction shown() const { return shown_; }
    engine::Vec2 shownCell() const { return shownCell_; }
    // The slot a right click at this world point would select, or -1 for none.
    int pickSlot(engine::Vec2 worldPoint) const;
    // Picks the slot a right click there picks (the pad's left trigger).
    void pickAt(engine::Vec2 worldPoint);
    // The world takes touches and the cursor shows: play runs, no menu or bag is up.
    bool playing(const display& d) const;

  private:
    void build();
    void hover(display& d);
    void pick(display& d, engine::Vec2 worldPoint);
    void effects(display& d);
    void showAction(TouchAction a, engine::Vec2 cell);

    engine::ObjectRef root_;
    CellFrame frame_;      // place (white) or out of reach (red)
    CellFrame darkFrame_;  // break, where the atlas has no crack
    engine::ObjectRef crack_;
    engine::ObjectRef flash_;
    CellFrame ringFrame_;  // a tap out of reach, where the atlas has no ring
    engine::ObjectRef ring_;
    engine::ObjectRef reach_;
    std::vector<engine::Ref<engine::SpriteRenderer>> reachParts_;
    TouchAction shown_ = TouchAction::None;
    engine::Vec2 shownCell_;
    float flashLeft_ = 0;
    float ringLeft_ = 0;
    float reachLeft_ = 0;
    float reachRadius_ = 0;
    bool built_ = false;
};

}  // namespace game
