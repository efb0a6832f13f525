/*
 * Plays a controller's states as a state machine driven by named parameters. Update calls Step,
 * which advances the current state, samples its clip, fires the events passed and then takes at
 * most one transition. Public calls identify states and parameters by hash, and Sync rebuilds the
 * run-time values when a different controller is assigned. current_ points into the controller's
 * own state list, so that list must stay put while a state is playing. Events can call back into
 * the animator, which is why Step checks current_ again after firing them.
 */
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace plat {

// FNV-1a: stable across runs, so hashes may be stored in data.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    // Reading bytes as unsigned keeps values above 127 from being sign-extended into the hash.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

const AnimatorState* AnimatorController::FindState(int hash) const {
    for (const AnimatorState& state : states)
        if (Animator::StringToHash(state.name) == hash) return &state;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(int hash) const {
    for (const AnimatorParameter& parameter : parameters)
        if (Animator::StringToHash(parameter.name) == hash) return &parameter;
    return nullptr;
}

// Works even from const getters, so a value read right after assigning a controller already comes
// from the new one. Only a change of pointer is noticed, not edits inside the same controller. The
// old state is dropped because it belongs to the previous controller.
void Animator::Sync() const {
    if (bound_ == controller.get()) return;
    bound_ = controller.get();
    current_ = nullptr;
    ResetParameters();
}

void Animator::ResetParameters() const {
    parameters_.clear();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters) {
        const bool flag = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
        // Every type is stored as a float. A default of 5 starts a trigger at 0, a bool at 1, and
        // an int or float at 5.
        const float value = p.type == AnimatorParameterType::Trigger ? 0.0f
                            : flag                                   ? (p.defaultValue != 0.0f ? 1.0f : 0.0f)
                                                                     : p.defaultValue;
        parameters_[StringToHash(p.name)] = Value{p.type, value};
    }
}

// Used by the setters, which need the exact type: setting a float on an int parameter logs a
// warning and changes nothing.
Animator::Value* Animator::Parameter(int hash, AnimatorParameterType type, const char* what) {
    Sync();
    auto found = parameters_.find(hash);
    if (found == parameters_.end() || found->second.type != type) {
        Log(LogLevel::Warning, "{}: the animator has no {} parameter with hash {}", Describe(), what, hash);
        return nullptr;
    }
    return &found->second;
}

// Used for reading, with no type check and no warning. The getters turn a missing parameter into
// false or 0, and GetInteger on a float parameter drops the fraction.
const Animator::Value* Animator::Parameter(int hash) const {
    Sync();
    auto found = parameters_.find(hash);
    return found == parameters_.end() ? nullptr : &found->second;
}

void Animator::SetTrigger(int hash) {
    if (Value* v = Parameter(hash, AnimatorParameterType::Trigger, "trigger")) v->number = 1.0f;
}

void Animator::ResetTrigger(int hash) {
    if (Value* v = Parameter(hash, AnimatorParameterType::Trigger, "trigger")) v->number = 0.0f;
}

void Animator::SetBool(int hash, bool value) {
    if (Value* v = Parameter(hash, AnimatorParameterType::Bool, "bool")) v->number = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(int hash) const {
    const Value* v = Parameter(hash);
    return v && v->number != 0.0f;
}

void Animator::SetInteger(int hash, int value) {
    if (Value* v = Parameter(hash, AnimatorParameterType::Int, "int")) v->number = static_cast<float>(value);
}

int Animator::GetInteger(int hash) const {
    const Value* v = Parameter(hash);
    return v ? static_cast<int>(v->number) : 0;
}

void Animator::SetFloat(int hash, float value) {
    if (Value* v = Parameter(hash, AnimatorParameterType::Float, "float")) v->number = value;
}

float Animator::GetFloat(int hash) const {
    const Value* v = Parameter(hash);
    return v ? v->number : 0.0f;
}

void Animator::Play(int stateHash, float normalizedTime) {
    Sync();
    const AnimatorState* state = controller ? controller->FindState(stateHash) : nullptr;
    if (!state) {
        Log(LogLevel::Warning, "{}: the animator has no state with hash {}", Describe(), stateHash);
        return;
    }
    // There is no test for the state already playing, so playing it again restarts it.
    Enter(*state, normalizedTime);
}

void Animator::Enter(const AnimatorState& state, float normalizedTime) {
    // Set first because CurrentStateLength and ClipTime below read current_.
    current_ = &state;
    // The speed cancels out, leaving clip time: for a 2-second clip at speed 2, a normalizedTime
    // of 0.5 gives 0.5 * 1 * 2 = 1 second. A speed of 0 gives 0.
    stateSeconds_ = normalizedTime * CurrentStateLength() * std::abs(state.speed);
    firstStep_ = true;
    // Sampling at once shows the new pose without waiting for the next step. Listeners are told
    // last, when the state is fully set up.
    if (HasGameObject() && state.clip) state.clip->Sample(GameObject(), ClipTime(stateSeconds_));
    stateEntered.Dispatch(state.name);
}

float Animator::CurrentStateLength() const {
    if (!current_ || !current_->clip) return 0.0f;
    // A 2-second clip at speed -4 lasts 0.5 seconds. The animator's own speed is not counted.
    const float speed = std::abs(current_->speed);
    return speed > 0.0f ? current_->clip->Length() / speed : 0.0f;
}

bool Animator::IsCurrentStateLooping() const {
    if (!current_) return false;
    // A loop value on the state overrides the clip's flag; the clip decides only when the state
    // leaves it unset.
    return current_->loop.value_or(current_->clip && current_->clip->loop);
}

// The clip's time after seconds of play: wrapped for looping states, held at the end for the others.
float Animator::ClipTime(float stateSeconds) const {
    if (!current_ || !current_->clip) return 0.0f;
    const float length = current_->clip->Length();
    if (length <= 0.0f) return 0.0f;
    // With a 2-second clip and cycleOffset 0.25, 1.8 seconds of play give 2.3, which loops to 0.3
    // or is held at 2.
    const float t = stateSeconds + current_->cycleOffset * length;
    if (IsCurrentStateLooping()) return std::fmod(t, length);
    return std::min(t, length);
}

float Animator::NormalizedTime() const {
    if (!current_ || !current_->clip || current_->clip->Length() <= 0.0f) return 0.0f;
    // Not wrapped, so 1.5 means halfway through the second play. cycleOffset is left out.
    return stateSeconds_ / current_->clip->Length();
}

bool Animator::Holds(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& c : transition.conditions) {
        const Value* v = Parameter(StringToHash(c.parameter));
        // A condition on an unknown parameter fails the whole transition, whatever its mode.
        if (!v) return false;
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::If:
                holds = v->number != 0.0f;
                break;
            case ConditionMode::IfNot:
                holds = v->number == 0.0f;
                break;
            case ConditionMode::Greater:
                holds = v->number > c.threshold;
                break;
            case ConditionMode::Less:
                holds = v->number < c.threshold;
                break;
            case ConditionMode::Equals:
                holds = v->number == c.threshold;
                break;
            case ConditionMode::NotEquals:
                holds = v->number != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    // With no conditions and no exit time this is true at once. A state without a clip has
    // normalized time 0, so it cannot reach an exit time above 0.
    return !transition.hasExitTime || NormalizedTime() >= transition.exitTime;
}

void Animator::Step(float seconds) {
    Sync();
    if (!controller || controller->states.empty()) return;
    if (!current_) {
        const AnimatorState* first = controller->defaultState.empty()
                                         ? &controller->states.front()
                                         : controller->FindState(StringToHash(controller->defaultState));
        // A default name that matches no state falls back to the first in the list.
        Enter(first ? *first : controller->states.front(), 0.0f);
    }
    const AnimatorState* state = current_;
    const float before = stateSeconds_;
    stateSeconds_ += seconds * speed * std::abs(state->speed);
    if (state->clip) {
        const AnimationClip& clip = *state->clip;
        clip.Sample(GameObject(), ClipTime(stateSeconds_));
        const float length = clip.Length();
        // Events between the two times, play by play; the first step of a state includes time 0.
        const float offset = state->cycleOffset * length;
        // FireEvents leaves out its lower bound, so the first step starts just below the offset to
        // catch an event lying exactly on it.
        const float from = firstStep_ ? offset - 1e-6f : before + offset;
        const float to = stateSeconds_ + offset;
        if (IsCurrentStateLooping() && length > 0.0f) {
            const int first = static_cast<int>(std::floor(std::max(from, 0.0f) / length));
            // The cap limits the work when one step spans a great many plays of a short clip.
            const int last = std::min(static_cast<int>(std::floor(to / length)), first + 100);
            // For length 2, going from 1.5 to 4.5 covers three plays: (1.5, 2], then the whole
            // clip from just below 0, then up to 0.5. The loop stops as soon as an event moves to
            // another state.
            for (int play = first; play <= last && current_ == state; ++play) {
                const float base = static_cast<float>(play) * length;
                const float lo = play == first ? from - base : -1e-6f;
                const float hi = play == last ? to - base : length;
                clip.FireEvents(GameObject(), lo, hi);
            }
        } else {
            // Once from has reached length the interval is empty, so events at the end do not
            // repeat while the last pose is held.
            clip.FireEvents(GameObject(), from, std::min(to, length));
        }
        // Leaving before firstStep_ is cleared keeps the first step of the newly entered state,
        // with its opening events, for the next call.
        if (current_ != state) return;  // an event moved the animator elsewhere
    }
    firstStep_ = false;

    for (const AnimatorTransition& t : controller->transitions) {
        if (t.from != "*" && t.from != state->name) continue;
        if (t.to == state->name && !t.canTransitionToSelf) continue;
        if (!Holds(t)) continue;
        const AnimatorState* target = controller->FindState(StringToHash(t.to));
        if (!target) continue;
        // Triggers are used up only by the transition taken, and only those it names. Other set
        // triggers stay set for later steps.
        for (const AnimatorCondition& c : t.conditions)
            if (auto found = parameters_.find(StringToHash(c.parameter));
                found != parameters_.end() && found->second.type == AnimatorParameterType::Trigger)
                found->second.number = 0.0f;
        Enter(*target, 0.0f);
        // One transition per step, so a chain of states needs several updates.
        break;
    }
}

void Animator::OnEnable() {
    // The first enable skips the reset, so a state or parameter set beforehand is kept. After
    // that, clearing current_ makes the next Step enter the default state again.
    if (everEnabled_ && !keepStateOnDisable) {
        current_ = nullptr;
        ResetParameters();
    }
    everEnabled_ = true;
}

void Animator::Update() {
    Step(Engine::Current().Time().DeltaTime());
}

}  // namespace plat
