#pragma once
// The keys the game keeps in the settings store, their defaults, and the wipe.
#include <limits>

#include "engine/settings.hpp"

namespace game::keys {

inline constexpr const char* houseCompleted = "houseCompleted";        // int, 0
inline constexpr const char* houseCompletedMax = "houseCompletedMax";  // int, 0
inline constexpr const char* globalSound = "globalSound";              // int, 1: sound on
inline constexpr const char* globalMusic = "globalMusic";              // int, 1: music on
inline constexpr const char* globalSelected = "globalSelected";        // int, 1: character 1..3
inline constexpr const char* stickColor = "stickColor";                // int, 1: colour 1..4
inline constexpr const char* loadGame = "loadGame";                    // int, 0
inline constexpr const char* save1 = "save1";                          // string, ""

inline constexpr int kDefaultSound = 1;
inline constexpr int kDefaultMusic = 1;
inline constexpr int kDefaultSelected = 1;
inline constexpr int kDefaultColor = 1;
inline constexpr int kColours = 4;  // "stickColor" 1..4

}  // namespace game::keys

namespace game {

// A stored choice that must lie in lo..hi; any other value reads as the fallback. A file edited
// by hand (or damaged) can hold anything.
inline int readInRange(const engine::Settings& s, const char* key, int fallback, int lo, int hi) {
    int v = s.getInt(key, fallback);
    return v >= lo && v <= hi ? v : fallback;
}

// Adds one to a stored counter. At the top of its range it stays there rather than turning
// negative.
inline void countUp(engine::Settings& s, const char* key) {
    int v = s.getInt(key, 0);
    if (v < std::numeric_limits<int>::max()) s.setInt(key, v + 1);
}

// Deletes every key but the character choice (death and the new-game confirmation).
inline void wipeSettings(engine::Settings& s) {
    int selected = s.getInt(keys::globalSelected, keys::kDefaultSelected);
    // One write: a crash leaves the old file or the wiped one, never one without the choice.
    s.replaceAll({{keys::globalSelected, selected}});
}

}  // namespace game
