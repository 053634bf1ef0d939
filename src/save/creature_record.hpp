#pragma once
// The creatures a stored game keeps: every live pig, sheep, chicken, chick and zombie, where it
// stands and which way it faces, with what its kind needs to carry on.
//   [{"kind": "pig" | "sheep", "x": X, "y": Y, "dir": -1 | 1, "small": bool, "held": bool},
//    {"kind": "chicken", "x": X, "y": Y, "dir": -1 | 1, "held": bool},
//    {"kind": "hatchling", "x": X, "y": Y, "dir": -1 | 1},
//    {"kind": "zombie", "x": X, "y": Y, "dir": -1 | 1, "health": H}, ...]
// dir is the way the creature faces (-1 left, 1 right); small marks a young pig or sheep; held
// says the animal is one of the scene's own, kept under "sceneBlocks" (a touch may break those),
// rather than a newborn with no parent.
#include <cstddef>
#include <nlohmann/json.hpp>

namespace game {

class display;

// At most this many creatures are kept and read back.
inline constexpr std::size_t kMaxStoredCreatures = 500;

nlohmann::json captureCreatures(const display& d);

// Puts stored creatures into a freshly built game scene: its own pigs, sheep, chickens, chicks
// and zombies go, and the stored ones come back from the scene's templates, live, under the
// parents the game gives them, young ones at the young scale. Their timers start afresh. An empty
// list leaves no creatures. An entry that is not an object, of an unknown kind, with a position
// outside the world, a facing other than -1 or 1, a zombie's health outside 0 < h <= 100, or a
// field of the wrong type is skipped; entries past the first kMaxStoredCreatures are skipped too.
// When nothing usable is left of a list that is not empty (or the value is not a list at all) the
// fresh scene keeps its own creatures. Returns the number of entries skipped.
int applyCreatures(display& d, const nlohmann::json& creatures);

}  // namespace game
