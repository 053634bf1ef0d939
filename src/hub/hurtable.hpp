#pragma once
// What a blast hurts with a bounce: the player's character. A TNT finds it among the objects in
// its reach by this alone, so that the creatures need not know the player's component.
namespace engine {
class Collider;
}

namespace game {

class Hurtable {
  public:
    // Takes hlt health and bounces away from col (the collider the hurt came from; may be null).
    virtual void minusHealthWithBounce(float hlt, const engine::Collider* col) = 0;

  protected:
    Hurtable() = default;
    Hurtable(const Hurtable&) = default;
    Hurtable& operator=(const Hurtable&) = default;
    ~Hurtable() = default;
};

}  // namespace game
