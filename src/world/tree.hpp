#pragma once
// A sapling: after a random time of game time it grows into a tree of ordinary blocks, if there is
// room above it. The two tree shapes are also offered to the world generator as builders.
#include <string_view>

#include "engine/game_object.hpp"
#include "engine/routine.hpp"
#include "engine/types.hpp"

namespace engine {
class Scene;
}

namespace game {

class display;

class tree : public engine::GameBehaviour<tree> {
  public:
    static constexpr std::string_view kTypeName = "tree";
    static constexpr float kMinGrowSeconds = 80.0f;
    static constexpr float kMaxGrowSeconds = 150.0f;

    bool desertTree = false;  // false: wood and leaves; true: a bent trunk under leaves2
    // Growth attempts so far, blocked ones included (for the state dump and tests).
    int attempts = 0;
    // Game time at which the current wait ends; negative until one is drawn.
    double growAt = -1;

    void start() override;
    // A fresh random wait, then an attempt.
    engine::Routine waitAndTreeGrowUp();

    // Seconds of game time until the next attempt; negative while no wait is drawn.
    double secondsLeft() const;
    // From a stored game: the next attempt after the given seconds instead of a fresh wait, with
    // the attempts made so far.
    void restoreWait(double seconds, int attemptsSoFar);

    void fields(engine::Fields& f) const override;

  private:
    bool restored_ = false;
    // The wait, an attempt, and a fresh wait when blocked.
    engine::Routine growAfter(double seconds);
    // One attempt at the end of a wait: true when the tree grew (the sapling is then gone).
    bool growUp();
};

// The tree shapes, with column 0, row 0 at origin. Crown cells that are taken are skipped; the
// trunk is placed as it is. side is -1 (leaning left) or +1 (leaning right).
void buildTree(engine::Scene& scene, display& d, engine::Vec2 origin);
void buildDesertTree(engine::Scene& scene, display& d, engine::Vec2 origin, int side);
// The desert tree's lean drawn from the shared generator: -1 or +1 with equal chance.
int drawDesertSide(engine::Scene& scene);

}  // namespace game
