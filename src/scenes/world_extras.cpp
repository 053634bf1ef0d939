#include "control/display.hpp"
#include "scenes/scene_parts.hpp"

namespace game {

void buildWorldExtras(engine::Scene&, const GameAssets&, display&, GameCanvases&) {}

}  // namespace game
