#include "player/stick.hpp"

namespace game {

void stick::start() {}
void stick::update() {}
void stick::fixedUpdate() {}
void stick::goLeft() {}
void stick::goRight() {}
void stick::goUp() {}
void stick::goDown() {}
void stick::ReleaseAllKey() {}
void stick::Jump() {}
void stick::Penjanje() {}
void stick::AddBlocksInventory() {}
void stick::AddBlockOneInventory(const std::string&, int, int, int) {}
bool stick::inputItemInInventory(const std::string&, int, bool) { return true; }
bool stick::inputItemInInventory(const std::string&, int) { return true; }
void stick::minusItemInInventory(const std::string&, int) {}
void stick::minusItemInInventory() {}
void stick::DropItem() {}
engine::Routine stick::minusHealth() { co_return; }
void stick::fields(engine::Fields&) const {}
void stick::remapReferences(const engine::RefMap&) {}

}  // namespace game
