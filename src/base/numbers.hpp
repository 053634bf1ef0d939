#pragma once
// The numbers the scene's lists are indexed by: scenes, the sound list and the action buttons.

namespace game {

namespace scenes {
inline constexpr int kMenu = 0;  // "Menu"
inline constexpr int kGame = 1;  // "Staza1"
}  // namespace scenes

// Entries of the controller's sound list.
namespace sound {
inline constexpr int placed = 2, broken = 3, eating = 4, stoneMade = 7, hurt = 8, hurt2 = 9,
                     chickenCall = 10, chickenTouched = 11, pickup = 12, zombie = 14, zombie2 = 15,
                     pigCall = 16, sheep = 17, pigTouched = 18, swordHit = 19;
inline constexpr int kListSize = 20;
}  // namespace sound

// The controller's action buttons, in the order of its list.
namespace action {
inline constexpr int eat = 0, throwItem = 1, sleep = 2, lighter = 3, attack = 4;
inline constexpr int kCount = 5;
}  // namespace action

}  // namespace game
