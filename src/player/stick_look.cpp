#include "player/stick_look.hpp"

#include "control/display.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/scene.hpp"
#include "player/stick.hpp"

namespace game {

void stickLook::update() {
    auto* s = gameObject().getComponent<stick>();
    if (!s) return;

    // Standing and running poses turn into the flying one; swinging and sleeping keep theirs.
    // Pushing down while standing on a block is no flight.
    if (s->anim) {
        bool flying = s->up || (s->down && !s->colGround);
        const std::string& state = s->anim->currentState();
        if (flying && (state == kIdleState || state == kRunState))
            s->anim->Play(std::string(kFlyState));
        else if (!flying && state == kFlyState)
            s->anim->Play(std::string(kIdleState));
    }

    if (s->aSource.empty()) return;
    engine::AudioSource& steps = *s->aSource[0];
    display* d = display::of(scene());
    bool running = (s->left || s->right) && s->colGround;
    if (running && d && d->globalSound && !steps.isPlaying()) {
        steps.loop = true;
        steps.Play();
    }
    // A release switches the loop off; the mixer is told to stop once that play has ended.
    if (!steps.loop && !steps.isPlaying()) steps.Stop();
}

}  // namespace game
