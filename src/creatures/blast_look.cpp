/*
 * Kicks the main camera's shake once at start; without a camera or a cameraShake nothing happens.
 */
#include "creatures/blast_look.hpp"

#include "control/camera_shake.hpp"
#include "engine/scene.hpp"

namespace game {

void blastLook::start() {
    if (engine::GameObject* cam = scene().mainCamera())
        if (auto* shake = cam->getComponent<cameraShake>()) shake->kick(kShake, kShakeSeconds);
}

}  // namespace game
