/*
 * Kicks the main camera's shake once at start; without a camera or cameraShake, nothing happens.
 */
#include "creatures/blast_look.hpp"

#include "engine/scene.hpp"
#include "hub/camera_shake.hpp"

namespace game {

void blastLook::start() {
    if (engine::GameObject* cam = scene().mainCamera())
        if (auto* shake = cam->getComponent<cameraShake>()) shake->kick(kShake, kShakeSeconds);
}

}  // namespace game
