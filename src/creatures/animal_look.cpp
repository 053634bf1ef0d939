/*
 * Turns the animator's frame events into a sprite and a height for the picture, and remembers the
 * frame's name.
 */
#include "creatures/animal_look.hpp"

namespace game {

void animalLook::onAnimationEvent(const std::string& name, const std::string& arg) {
    if (name != kFrameEvent) return;
    engine::SpriteRenderer* sr = picture.get();
    if (!sr) return;
    bool step = arg != kStanding;
    engine::SpriteId shown = arg == kStep0 ? walk0 : arg == kStep1 ? walk1 : idle;
    // A missing sprite leaves the last one showing; the height still changes.
    if (shown != engine::kNoSprite) sr->sprite = shown;
    engine::GameObject& p = sr->gameObject();
    engine::Vec3 at = p.localPosition();
    // Set from pictureY each time, so lifts never add up.
    p.setLocalPosition({at.x, pictureY + (step ? stepLift : 0.0f), at.z});
    frame_ = arg;
}

void animalLook::remapReferences(const engine::RefMap& m) {
    engine::remapRef(picture, m);
}

void animalLook::fields(engine::Fields& f) const {
    f("frame", frame_);
}

}  // namespace game
