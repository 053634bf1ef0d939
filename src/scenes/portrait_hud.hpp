#pragma once
// Where the game's HUD sits on a portrait screen, in canvas units of the upright reference
// (720 wide; the controls keep their landscape sizes). Along the top, under the ad banner's
// strip: health with pause, crafting and zoom in one row, the clock panel in a second; along the
// bottom: the bar across the screen, the held slot and the chosen material's name just over it,
// the stick and the jump and action buttons above those.
#include "engine/types.hpp"

namespace game::portrait {

// The top rows, measured down from the top edge.
inline constexpr float kTopRow = 84;  // the banner's strip (72) and a margin
inline constexpr float kCornerButton = 84;
inline constexpr float kCornerStep = 92;  // pause, crafting, zoom out, zoom in from the left
inline constexpr float kSecondRow = kTopRow + kCornerButton + 12;  // the clock panel
// Messages: under the clock panel and the house's count that hangs under it.
inline constexpr float kUnderRows = kSecondRow + 78 + 4 + 52 + 12;
inline constexpr float kEdge = 16;  // the panels' margin to the screen's left edge
// The health panel, narrower than on a landscape screen so that the row's buttons fit beside it.
inline constexpr engine::Vec2 kHealthSize{300, 64};
inline constexpr float kHealthBarWidth = 216;

// The bottom, measured up from the bottom edge: the bar (its own builder keeps the slots' size
// and packs them closer), then the band of the held slot and the material's name.
inline constexpr float kOverBar = 96;
inline constexpr float kOverHeld = kOverBar + 78 + 10;  // over the held slot
inline constexpr float kStickBottom = 146;              // over the material's name
inline constexpr float kStickEdge = 30;

// The bag and the chest panel stand over the held slot's band, the bag on the chest panel.
inline constexpr float kChestBottom = kOverHeld;
inline constexpr float kBagBottom = kChestBottom + 172 + 8;
inline constexpr int kBagColumns = 9;
inline constexpr int kCraftColumns = 5;

// The camera's position shows two thirds of the way down a portrait screen: the tall view above
// the character is sky with the house in it, and at most a third of it is underground.
inline constexpr float kCameraFocus = 0.66f;

}  // namespace game::portrait
