#pragma once
// An egg, on the egg item. A laid one is an ordinary item the player picks up; a thrown one breaks
// on the first block it touches, and sometimes a chick comes out.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class egg : public engine::GameBehaviour<egg> {
  public:
    static constexpr std::string_view kTypeName = "egg";

    // Breaks on its next contact with a block: false when laid, set when thrown.
    bool razbijanje = false;  // breaking

    void onCollisionEnter(engine::GameObject& other) override;
    // The egg breaks: with chance 1/2 it hatches (a copy of block template 25 under the blocks
    // folder, where the egg was), and the egg is gone.
    void RazbijJaje();

    void fields(engine::Fields& f) const override;
};

}  // namespace game
