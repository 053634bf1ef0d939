#include "base/world_block.hpp"

namespace game {

engine::GameObject& placeWorldBlock(engine::Scene& scene, const engine::GameObject& tmpl,
                                    engine::Vec2 at, engine::GameObject* folder,
                                    const std::function<void(engine::GameObject&)>& prepare,
                                    float depth) {
    engine::GameObject& copy = scene.instantiate(tmpl, {at.x, at.y, depth}, folder);
    copy.setRotation(0);
    if (prepare) prepare(copy);
    copy.setActive(true);
    return copy;
}

}  // namespace game
