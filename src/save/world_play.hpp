#pragma once
// The state of play a stored game keeps besides its blocks: where the character stands and how it
// faces, its health, the inventory and the selected slot, the challenge clock, the day cycle, and
// whether the game is in free play (played on after its score; absent in older files: a challenge).
#include <nlohmann/json.hpp>

namespace game {

class display;

nlohmann::json capturePlay(const display& d);

// Puts a captured state onto a freshly built game (the character already chosen). A value of the
// wrong type or outside what the game allows is skipped (counted in the returned number) and the
// fresh game's own value stays: positions outside the world, health outside 1..100, a clock
// outside 0..170 seconds, an unknown or unplaceable material, a count below 1.
int applyPlay(display& d, const nlohmann::json& play);

// The play record says the game is in free play (a flag of true; anything else is a challenge).
bool storedFreePlay(const nlohmann::json& play);

}  // namespace game
