#pragma once
// A shadow ("senka") block of the house blueprint: knows which block must stand in its cell.
#include <string>
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class BlockSenkaChecker : public engine::GameBehaviour<BlockSenkaChecker> {
  public:
    static constexpr std::string_view kTypeName = "BlockSenkaChecker";
    bool col = false;
    std::string nameCheck;

    void start() override;
    // True when a real block of this shadow block's kind occupies its centre.
    bool ReturnCol();
    void fields(engine::Fields& f) const override;
};

}  // namespace game
