#pragma once
// The items lying about (what broken blocks dropped, eggs laid, a chest's spill) as a stored game
// keeps them: which material and where each lies.
#include <cstddef>
#include <nlohmann/json.hpp>

namespace game {

class display;

// [[kind, x, y], ...], at most kMaxStoredItems of them.
nlohmann::json captureItems(const display& d);

// Puts the stored items back where they lay, from the item templates. Entries that name no
// material or lie outside the world are skipped (counted in the returned number); at most
// kMaxStoredItems are read.
int applyItems(display& d, const nlohmann::json& items);

inline constexpr std::size_t kMaxStoredItems = 5000;

}  // namespace game
