#pragma once
// Animation controllers: named states playing clips, switched by triggers; clips key sprite
// frames, scale, colour and local position, and fire named events with a string argument.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/sprite_atlas.hpp"
#include "engine/types.hpp"

namespace engine {

template <typename T>
struct Keyframe {
    float time;
    T value;
};

struct AnimationEvent {
    float time;
    std::string name;
    std::string argument;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<Keyframe<SpriteId>> sprites;  // step keys
    std::vector<Keyframe<Vec2>> scale;        // linear
    std::vector<Keyframe<Color>> color;       // linear
    std::vector<Keyframe<Vec2>> position;     // linear, local
    std::vector<AnimationEvent> events;
};

struct AnimatorState {
    std::string name;
    std::string clip;
    std::string next;  // state entered when a non-looping clip ends ("" stays on the last frame)
};

struct AnimatorTransition {
    std::string from;  // "" = from any state
    std::string trigger;
    std::string to;
};

struct AnimatorController {
    std::string entry;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    const AnimationClip* clip(std::string_view name) const;
    const AnimatorState* state(std::string_view name) const;
};

class Animator : public Behaviour<Animator> {
  public:
    static constexpr std::string_view kTypeName = "Animator";
    std::shared_ptr<const AnimatorController> controller;
    bool unscaledTime = false;
    float speed = 1.0f;

    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    void Play(const std::string& state);
    const std::string& currentState() const { return state_; }
    float stateTime() const { return time_; }
    // Advances by dt seconds: transitions, keys, events. Called by the engine every frame.
    void advance(float dt);
    void fields(Fields& f) const override;

  private:
    void enter(const std::string& state);
    void apply(const AnimationClip& clip, float t);
    void fireEvents(const AnimationClip& clip, float from, float to);
    std::string state_;
    float time_ = 0;
    bool entered_ = false;
    // The state shows what it will show until a trigger comes: a clip of one still picture, or
    // a clip played out with no state after it. Such frames cost next to nothing.
    bool settled_ = false;
    std::vector<std::string> triggers_;
};

}  // namespace engine
