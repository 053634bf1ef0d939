#include "control/display.hpp"

namespace game {

void display::touchStep() {}

void display::BlockPostError(const std::string&) {}

}  // namespace game
