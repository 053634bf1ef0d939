#include "control/catalogue.hpp"
#include "control/display.hpp"
#include "scenes/scene_parts.hpp"

namespace game {

void attachBlockBehaviours(const Material&, engine::GameObject&, display&) {}

}  // namespace game
