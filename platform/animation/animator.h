// Animator states: a controller asset of states that play clips and transitions that move between them on named
// parameters, and the component that runs one on its object.
//
// Each frame the animator advances the current state's time, writes its clip, calls the clip's events that were
// passed, then takes the first transition whose conditions hold (and whose exit time is reached, when it has one).
// Triggers that a transition used are reset by it. Parameters and states are named; StringToHash gives the hash
// that every call also takes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/callback.h"
#include "platform/scene/component.h"

namespace plat {

enum class AnimatorParameterType { Trigger, Bool, Int, Float };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0.0f;  // bools: non-zero is true
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // "*": from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the state, 1 = one whole play
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    float cycleOffset = 0.0f;  // normalised start
    std::optional<bool> loop;  // the clip's loop flag when unset
};

class AnimatorController {
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // the first state when empty

    const AnimatorState* FindState(int hash) const;
    const AnimatorParameter* FindParameter(int hash) const;
};

class Animator : public Component {
  public:
    static int StringToHash(std::string_view name);

    // The controller asset; changing it starts again from its default state with default parameters.
    std::shared_ptr<AnimatorController> controller;
    // Multiplies the speed of every state.
    float speed = 1.0f;
    // Keeps state and parameters over a disable; otherwise enabling starts again from the default state.
    bool keepStateOnDisable = false;

    void SetController(std::shared_ptr<AnimatorController> asset) { controller = std::move(asset); }

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;

    // Enters a state at once, at a normalised time.
    void Play(std::string_view state, float normalizedTime = 0.0f) { Play(StringToHash(state), normalizedTime); }
    void Play(int stateHash, float normalizedTime = 0.0f);

    // The current state; empty before the first step.
    const AnimatorState* CurrentState() const {
        Sync();
        return current_;
    }
    bool IsInState(std::string_view name) const { return CurrentState() && current_->name == name; }
    // Plays of the state so far, as a fraction of its length (1.5 = half way through the second loop).
    float NormalizedTime() const;
    // Seconds of one play of the current state at its speed.
    float CurrentStateLength() const;
    bool IsCurrentStateLooping() const;

    // Raised with the name of each state entered.
    Event<const std::string&> stateEntered;

    // Advances by seconds; Update calls it with the frame's time.
    void Step(float seconds);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    struct Value {
        AnimatorParameterType type;
        float number = 0.0f;  // bools and triggers: 0 or 1
    };
    Value* Parameter(int hash, AnimatorParameterType type, const char* what);
    const Value* Parameter(int hash) const;
    void ResetParameters() const;
    // Starts afresh when the controller field was changed.
    void Sync() const;
    void Enter(const AnimatorState& state, float normalizedTime);
    bool Holds(const AnimatorTransition& transition) const;
    float ClipTime(float stateSeconds) const;

    mutable const AnimatorController* bound_ = nullptr;
    mutable std::unordered_map<int, Value> parameters_;
    mutable const AnimatorState* current_ = nullptr;
    float stateSeconds_ = 0.0f;  // seconds in the current state, already multiplied by its speed
    bool firstStep_ = true;      // events at time 0 of a freshly entered state still to be called
    bool everEnabled_ = false;
};

}  // namespace plat
