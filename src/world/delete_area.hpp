#pragma once
// The clean-up area under the world: whatever runs into it is removed at once (dropped items,
// animals, zombies, anything falling out of the world), except the player's character.
#include <string_view>

#include "engine/game_object.hpp"

namespace game {

class deleteArea : public engine::GameBehaviour<deleteArea> {
  public:
    static constexpr std::string_view kTypeName = "deleteArea";

    void onCollisionEnter(engine::GameObject& other) override;
    // The first overlap with the area's trigger: the object is gone before a second one.
    void onTriggerStay(engine::GameObject& other) override;

  private:
    void clean(engine::GameObject& other);
};

}  // namespace game
