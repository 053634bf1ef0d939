#pragma once
// Reading a stored game's values: a number is used only when it is there, finite and in range.
#include <cmath>
#include <nlohmann/json.hpp>

namespace game {

// The number at key of object j when it is a finite one within lo..hi.
inline bool storedNumber(const nlohmann::json& j, const char* key, double lo, double hi,
                         double& out) {
    if (!j.is_object()) return false;
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace game
