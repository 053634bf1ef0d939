#pragma once
// A soft shadow on the ground under the character: on the top of the first block below its feet,
// fainter and smaller the higher it flies, gone beyond a few cells.
#include <string_view>

#include "base/cell_index.hpp"
#include "engine/game_object.hpp"

namespace game {

class groundShadow : public engine::GameBehaviour<groundShadow>, public CellWatcher {
  public:
    static constexpr std::string_view kTypeName = "groundShadow";
    static constexpr int kReachCells = 6;  // no ground this far under the feet: no shadow
    static constexpr float kFootBelowCentre = 1.41f;  // the character's half height as drawn
    static constexpr float kAlpha = 0.6f;             // on the ground, right under the feet

    void update() override;
    void onEnable() override;
    void onDisable() override;
    // A block in the column under the feet came or went: the ground is looked for again.
    void cellChanged(int column, int row) override;
    void fields(engine::Fields& f) const override;
    // Cells between the feet and the ground under them, or -1 when none is in reach.
    float heightCells() const { return height_; }

  private:
    float height_ = -1;
    // The cells from the feet's down kReachCells, as last looked at: bit k set when a solid block
    // stands k cells under the feet's cell. Looked at again when the feet change cell or a block
    // there changes.
    bool known_ = false;
    int column_ = 0, top_ = 0;
    unsigned solidRows_ = 0;
};

}  // namespace game
