#pragma once
// The state of a running game as JSON, for tests and for looking at a run afterwards.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/engine.hpp"

namespace app {

// Extra sections a game adds (e.g. what the ad seam was asked).
using DumpExtension = std::function<void(engine::Engine&, nlohmann::json&)>;

nlohmann::json dumpState(engine::Engine& engine, const DumpExtension& extend = {});
// The dump as text. It never throws on text: a string that is not valid UTF-8 (a name or a line
// that came from outside) is written with U+FFFD in place of what is invalid.
std::string dumpText(engine::Engine& engine, const DumpExtension& extend = {});

}  // namespace app
