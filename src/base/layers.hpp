#pragma once
// Collision categories of the game scene.
#include <cstdint>

namespace game::layers {

inline constexpr std::uint16_t kWorld = 0x0001;     // blocks and terrain
inline constexpr std::uint16_t kItem = 0x0002;      // dropped items
inline constexpr std::uint16_t kPlayer = 0x0004;    // the character
inline constexpr std::uint16_t kCreature = 0x0008;  // zombies
inline constexpr std::uint16_t kAnimal = 0x0010;    // farm animals: zombies walk through them
// Dropped items rest on the world and meet the player, never each other.
inline constexpr std::uint16_t kItemMask = kWorld | kPlayer;

}  // namespace game::layers
