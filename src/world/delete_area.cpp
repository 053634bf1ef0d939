#include "world/delete_area.hpp"

#include "engine/physics.hpp"
#include "engine/scene.hpp"

namespace game {

namespace {

constexpr std::string_view kPlayerName = "stick";

// The player's character, or a part of it (a collider on a child of the character).
bool ofPlayer(const engine::GameObject& o) {
    for (const engine::GameObject* p = &o; p; p = p->parent())
        if (p->name == kPlayerName) return true;
    return false;
}

}  // namespace

void deleteArea::onCollisionEnter(engine::GameObject& other) {
    clean(other);
}

void deleteArea::onTriggerStay(engine::GameObject& other) {
    clean(other);
}

void deleteArea::clean(engine::GameObject& other) {
    if (!other.live() || ofPlayer(other)) return;
    // A collider on a child of a moving body is part of that body's object: the whole of it goes,
    // not just the part that touched.
    engine::GameObject* target = &other;
    if (auto* rb = other.getComponentInParent<engine::RigidBody>()) target = &rb->gameObject();
    if (target == &gameObject() || ofPlayer(*target)) return;
    scene().destroy(*target);
}

}  // namespace game
