#pragma once
// A water block. Lava near it starts a pairing: every 3 seconds of game time, while both blocks
// stand, a stone is made in the free point between them, with a sound.
#include <string_view>

#include "engine/audio.hpp"
#include "engine/game_object.hpp"
#include "engine/physics.hpp"
#include "engine/ref.hpp"
#include "engine/routine.hpp"

namespace game {

class water : public engine::GameBehaviour<water> {
  public:
    static constexpr std::string_view kTypeName = "water";
    static constexpr float kSearchRadius = 2.5f;
    static constexpr float kPollSeconds = 3.0f;

    // The block's own audio source, taken when it starts.
    engine::Ref<engine::AudioSource> aSource;
    // Lava blocks this block is paired with (for the state dump and tests): one per pairing
    // started, until that lava block is gone.
    int pairings = 0;

    void start() override;
    // Starts a pairing with the lava block that owns coll.
    void callCreateStone(engine::Collider* coll);
    // Polls one pairing: the lava collider is held weakly, so a broken lava block ends it.
    engine::Routine waitAndCreateStone(engine::Ref<engine::Collider> coll);

    void fields(engine::Fields& f) const override;
};

}  // namespace game
