/*
 * Starts, pauses and cancels tweens through the shared driver that plat::Tweens() returns, and
 * builds a repeating scale pulse on top of it. TweenLibImpl keeps no record of tweens in the code
 * here; it passes on an id or the object's address. TweenPulser does keep one: Pulse lists an
 * object and starts a round, and the completion of that round starts the next for as long as the
 * object stays listed. Cancel ends this by stopping the tween, reverting the transform and taking
 * the object off the list.
 */
#include "framework/util/tween_lib.h"

#include <algorithm>

#include "framework/util/original_transform.h"
#include "framework/util/tween_settings.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"

namespace kestrel::util {

using effects::OriginalTransform;

PLAT_RECORD(TweenPulser, numPulses, pulseScale, singlePulseDuration, delayBetweenPulses, easeType);

void TweenLibImpl::CancelAll(bool callComplete) {
    plat::Tweens().CancelAll(callComplete);
}

void TweenLibImpl::Cancel(plat::GameObject& object, bool callComplete) {
    plat::Tweens().Cancel(&object, callComplete);
}

void TweenLibImpl::Cancel(plat::GameObject& object, plat::TweenId id) {
    // The id is cancelled only if it is among this object's tweens, so an id that belongs to
    // another object has no effect here.
    std::vector<plat::TweenId> ids = plat::Tweens().TweensOf(&object);
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) plat::Tweens().Cancel(id, false);
}

void TweenLibImpl::Cancel(plat::TweenId id, bool callComplete) {
    plat::Tweens().Cancel(id, callComplete);
}

bool TweenLibImpl::IsTweening(const plat::GameObject& object) const {
    return plat::Tweens().IsTweening(&object);
}

bool TweenLibImpl::IsTweening(plat::TweenId id) const {
    return plat::Tweens().IsRunning(id);
}

void TweenLibImpl::Pause(plat::TweenId id) {
    plat::Tweens().Pause(id);
}

void TweenLibImpl::Pause(plat::GameObject& object) {
    plat::Tweens().Pause(&object);
}

void TweenLibImpl::PauseAll() {
    plat::Tweens().PauseAll();
}

void TweenLibImpl::Resume(plat::TweenId id) {
    plat::Tweens().Resume(id);
}

void TweenLibImpl::Resume(plat::GameObject& object) {
    plat::Tweens().Resume(&object);
}

void TweenLibImpl::ResumeAll() {
    plat::Tweens().ResumeAll();
}

// Alpha and Color work on the object itself, while the move, rotate and scale tweens below are
// given its Transform.
plat::Tween TweenLibImpl::Alpha(plat::GameObject& object, float to, float time) {
    return plat::tween::Alpha(plat::Tweens(), object, to, time);
}

plat::Tween TweenLibImpl::Color(plat::GameObject& object, glm::vec4 to, float time) {
    return plat::tween::Color(plat::Tweens(), object, to, time);
}

plat::Tween TweenLibImpl::Move(plat::GameObject& object, glm::vec3 to, float time) {
    return plat::tween::Move(plat::Tweens(), object.Transform(), to, time);
}

plat::Tween TweenLibImpl::MoveLocal(plat::GameObject& object, glm::vec3 to, float time) {
    return plat::tween::MoveLocal(plat::Tweens(), object.Transform(), to, time);
}

plat::Tween TweenLibImpl::MoveX(plat::GameObject& object, float to, float time) {
    return plat::tween::MoveX(plat::Tweens(), object.Transform(), to, time);
}

plat::Tween TweenLibImpl::MoveY(plat::GameObject& object, float to, float time) {
    return plat::tween::MoveY(plat::Tweens(), object.Transform(), to, time);
}

plat::Tween TweenLibImpl::MoveZ(plat::GameObject& object, float to, float time) {
    return plat::tween::MoveZ(plat::Tweens(), object.Transform(), to, time);
}

plat::Tween TweenLibImpl::MoveLocalY(plat::GameObject& object, float to, float time) {
    return plat::tween::MoveLocalY(plat::Tweens(), object.Transform(), to, time);
}

plat::Tween TweenLibImpl::Rotate(plat::GameObject& object, glm::vec3 eulerTo, float time) {
    return plat::tween::Rotate(plat::Tweens(), object.Transform(), eulerTo, time);
}

plat::Tween TweenLibImpl::RotateZ(plat::GameObject& object, float to, float time) {
    return plat::tween::RotateZ(plat::Tweens(), object.Transform(), to, time);
}

plat::Tween TweenLibImpl::RotateAround(plat::GameObject& object, glm::vec3 axis, float degrees, float time) {
    return plat::tween::RotateAround(plat::Tweens(), object.Transform(), axis, degrees, time);
}

plat::Tween TweenLibImpl::Scale(plat::GameObject& object, glm::vec3 to, float time) {
    return plat::tween::Scale(plat::Tweens(), object.Transform(), to, time);
}

plat::Tween TweenLibImpl::DelayedCall(plat::GameObject& object, float delay, plat::Callback<> call) {
    // The lambda holds its own copy of the callback, so the caller's may go away before the delay
    // ends.
    return plat::Tweens().DelayedCall(object, delay, &object, [call] { call.Invoke(); });
}

namespace {
// The value at eased progress e, exactly `to` at the end.
template <class T>
plat::Tween StartValue(plat::GameObject& object, T from, T to, float time, plat::Callback<T> update) {
    plat::TweenAction action;
    action.apply = [from, to, update = std::move(update)](float e) {
        // The end is a case of its own because the sum can round: in float, from 16777216 to 0.1
        // it would yield 0. Progress is not clamped, so an ease that overshoots to 1.1 takes a
        // tween from 0 to 10 up to 11.
        update.Invoke(e == 1.0f ? to : from + (to - from) * e);
    };
    // Started under the object's address, the same key that Cancel, Pause and IsTweening pass for
    // an object.
    return plat::Tweens().Start(&object, time, std::move(action));
}
}  // namespace

plat::Tween TweenLibImpl::Value(plat::GameObject& object, float from, float to, float time,
                                plat::Callback<float> update) {
    return StartValue(object, from, to, time, std::move(update));
}

plat::Tween TweenLibImpl::Value(plat::GameObject& object, glm::vec3 from, glm::vec3 to, float time,
                                plat::Callback<glm::vec3> update) {
    return StartValue(object, from, to, time, std::move(update));
}

plat::Tween TweenLibImpl::Value(plat::GameObject& object, glm::vec4 from, glm::vec4 to, float time,
                                plat::Callback<glm::vec4> update) {
    return StartValue(object, from, to, time, std::move(update));
}

namespace TweenLibExtensions {

plat::Ref<plat::Promise<>> Promise(plat::Tween tween) {
    plat::Ref<plat::Promise<>> promise = plat::MakePromise<>();
    plat::Promise<>* raw = promise.Get();
    // The lambda captures a plain pointer and so holds no reference to the promise itself.
    // Completion is the only event wired up here that resolves it.
    tween.OnComplete(raw, [raw] { raw->Resolve(); });
    return promise;
}

}  // namespace TweenLibExtensions

// What one pulser knows of its objects; completions hold it weakly, so they stop once the pulser is gone.
struct TweenPulser::State {
    // Objects that should keep pulsing. Being listed here, not having a tween, is what makes a
    // finished round start another.
    std::vector<plat::Ref<plat::GameObject>> pulsers;
    // The id of the latest round for an object, at most one entry each, since StartPulse
    // overwrites an existing one.
    std::vector<std::pair<plat::Ref<plat::GameObject>, plat::TweenId>> tweens;

    // Matches by address. The result points into the vector, so use it before entries are added or
    // removed.
    plat::TweenId* TweenOf(const plat::GameObject& object) {
        for (auto& [key, id] : tweens)
            if (key.Peek() == &object) return &id;
        return nullptr;
    }
    void DropTween(const plat::GameObject& object) {
        std::erase_if(tweens, [&](const auto& entry) { return entry.first.Peek() == &object; });
    }
    bool IsPulsing(const plat::GameObject& object) const {
        return std::any_of(pulsers.begin(), pulsers.end(), [&](const auto& ref) { return ref.Peek() == &object; });
    }
};

TweenPulser::TweenPulser() : state_(std::make_shared<State>()) {}

// Copies the settings but starts with an empty State. Sharing it would mix the two pulsers' lists,
// and also their OriginalTransform keys, as the State's address is that key.
TweenPulser::TweenPulser(const TweenPulser& other)
    : numPulses(other.numPulses),
      pulseScale(other.pulseScale),
      singlePulseDuration(other.singlePulseDuration),
      delayBetweenPulses(other.delayBetweenPulses),
      easeType(other.easeType),
      state_(std::make_shared<State>()) {}

// The target keeps its own State, so its running pulses go on. Their next round reads the new
// settings, because StartPulse takes them from the members each time.
TweenPulser& TweenPulser::operator=(const TweenPulser& other) {
    if (this == &other) return *this;
    numPulses = other.numPulses;
    pulseScale = other.pulseScale;
    singlePulseDuration = other.singlePulseDuration;
    delayBetweenPulses = other.delayBetweenPulses;
    easeType = other.easeType;
    return *this;
}

TweenPulser::~TweenPulser() = default;

bool TweenPulser::IsPulsing(const plat::GameObject& object) const {
    return state_->IsPulsing(object);
}

void TweenPulser::Pulse(plat::GameObject& object) {
    if (state_->IsPulsing(object)) return;
    // Listed before the first round starts, since the completion handler repeats only for listed
    // objects. The check above keeps a second call from starting a parallel round.
    state_->pulsers.emplace_back(&object);
    object.GetOrAddComponent<OriginalTransform>();
    StartPulse(object);
}

void TweenPulser::StartPulse(plat::GameObject& object) {
    plat::Ref<OriginalTransform> original = object.GetOrAddComponent<OriginalTransform>();
    // Called before the scale tween is created, with the State's address as the key that Revert is
    // given later.
    original->SetOriginals(state_.get());
    plat::Tween tween =
        plat::tween::Scale(plat::Tweens(), object.Transform(), glm::vec3(pulseScale), singlePulseDuration);
    // Without a matching engine ease, the tween keeps the one it was created with.
    if (std::optional<plat::Ease> ease = ToEngineEase(easeType)) tween.SetEase(*ease);
    tween.SetDelay(delayBetweenPulses).SetPingPong(numPulses);
    std::weak_ptr<State> weak = state_;
    plat::Ref<OriginalTransform> held = original;
    // State is owned by the pulser and held only weakly here, so a successful lock also means that
    // the captured `this` is still alive. That must be checked before StartPulse is called through
    // it.
    tween.OnComplete(&object, [this, weak, held, &object] {
        std::shared_ptr<State> state = weak.lock();
        if (!state || !held || !held->HasGameObject()) return;
        held->Revert(state.get());
        // The finished id has to go before the next round starts; dropping it afterwards would
        // erase the id that StartPulse has just stored.
        state->DropTween(object);
        if (state->IsPulsing(object)) StartPulse(object);
    });
    if (plat::TweenId* id = state_->TweenOf(object))
        *id = tween.Id();
    else
        state_->tweens.emplace_back(&object, tween.Id());
}

void TweenPulser::Cancel(plat::GameObject& object) {
    plat::Ref<plat::GameObject> ref(&object);
    // The address of a reference is never null, so it is Ref's own view of the object that decides
    // here.
    if (!ref) return;
    if (plat::TweenId* id = state_->TweenOf(object)) {
        std::vector<plat::TweenId> ids = plat::Tweens().TweensOf(&object);
        // The stored id may be out of date, because cancelling leaves its entry in tweens until a
        // later round replaces it. Hence the check against the object's current tweens.
        if (std::find(ids.begin(), ids.end(), *id) != ids.end()) plat::Tweens().Cancel(*id, false);
    }
    if (plat::Ref<OriginalTransform> original = object.GetComponent<OriginalTransform>()) {
        original->Revert(state_.get());
        // Taking the object off the list is what lets a later Pulse start again instead of
        // returning early.
        std::erase_if(state_->pulsers, [&](const auto& entry) { return entry.Peek() == &object; });
    }
}

void TweenPulser::Cancel() {
    // Runs backwards because Cancel(object) erases from this same list: with three entries,
    // removing index 2 leaves 0 and 1 in place. The bounds check covers a call that shortens the
    // list by more than one.
    for (std::size_t i = state_->pulsers.size(); i-- > 0;) {
        if (i >= state_->pulsers.size()) continue;
        // A copy, not a reference to the element, since that element is erased while the object is
        // still in use.
        plat::Ref<plat::GameObject> object = state_->pulsers[i];
        if (object) {
            Cancel(*object);
        }
    }
}

}  // namespace kestrel::util
