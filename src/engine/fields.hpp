/*
 * Writes named values into a JSON value that the caller owns, with one overload for each kind of
 * value. Numbers and strings go in directly, vectors and colours as arrays, and game objects by
 * name. A name used twice keeps the later value.
 */
#pragma once
// A component lists its plain fields by name for state dumps: f("timerCount", timerCount).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/ref.hpp"
#include "engine/types.hpp"

namespace engine {

// Only declared here, because engine/game_object.hpp includes this header; the overloads that read
// an object are defined in game_object.cpp.
class GameObject;

class Fields {
  public:
    explicit Fields(nlohmann::json& out) : out_(out) {}

    template <typename T>
    requires std::is_arithmetic_v<T> || std::is_convertible_v<T, std::string>
    void operator()(std::string_view name, const T& value) { out_[std::string(name)] = value; }
    void operator()(std::string_view name, const Vec2& v) { out_[std::string(name)] = {v.x, v.y}; }
    void operator()(std::string_view name, const Vec3& v) {
        out_[std::string(name)] = {v.x, v.y, v.z};
    }
    void operator()(std::string_view name, const Color& c) {
        out_[std::string(name)] = {c.r, c.g, c.b, c.a};
    }
    void operator()(std::string_view name, const GameObject* obj);
    void operator()(std::string_view name, const std::vector<GameObject*>& objs);
    void operator()(std::string_view name, const std::vector<Ref<GameObject>>& objs);
    template <typename T>
    requires std::is_arithmetic_v<T> || std::is_same_v<T, std::string>
    void operator()(std::string_view name, const std::vector<T>& values) {
        out_[std::string(name)] = values;
    }
    nlohmann::json& json() { return out_; }

  private:
    // Held by reference, so the JSON must outlive this writer.
    nlohmann::json& out_;
};

}  // namespace engine
