/*
 * Carries out effects that change the state of objects or of the game: switching, destroying or
 * detaching targets, calling methods named in data, and moving the time scale. All but the last
 * finish inside DoPlay and hand back a settled promise. The time effect runs one tween out and, on
 * a return trip, a second one back; a shared Play record carries its state through the callbacks,
 * since these can outlast the play that started them.
 */
#include "game/effects/state_effects.h"

#include <algorithm>

#include "framework/core/promise_util.h"
#include "framework/util/tween_settings.h"
#include "platform/animation/method_registry.h"
#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_REGISTER(EventEffectPayload, void);
PLAT_REGISTER(EventPayloadDamage, EventEffectPayload);
PLAT_REGISTER(EventPayloadDetach, EventEffectPayload);
PLAT_REGISTER(EventPayloadLoot, EventEffectPayload);

PLAT_REGISTER(ActivateEffectInline, EffectInline, setActive);
PLAT_REGISTER(DestroyEffectInline, EffectInline);
PLAT_REGISTER(DetachEffectInline, EffectInline);
PLAT_REGISTER(EventEffectInline, EffectInline, duration, payload, eventName);
PLAT_REGISTER(TimeEffectInline, EffectInline, target, duration, easeTo, returnTrip, returnDuration, returnDelay,
              easeBack);
PLAT_ENUM(EngineCall::Argument, None, Int, Float, String);
PLAT_RECORD(EngineCall, target, method, argument, value);
PLAT_REGISTER(EngineEventEffectInline, EffectInline, evt);

PLAT_REGISTER(ActivateEffect, Effect, activateEffect);
PLAT_REGISTER(DestroyEffect, Effect, destroyEffect);
PLAT_REGISTER(DetachEffect, Effect, detachEffect);
PLAT_REGISTER(EventEffect, Effect, eventEffect);
PLAT_REGISTER(TimeEffect, Effect, timeEffect);
PLAT_REGISTER(EngineEventEffect, Effect, engineEventEffect);

PLAT_REGISTER(ActivateEffectInline::Player, plat::Object);
PLAT_REGISTER(DestroyEffectInline::Player, plat::Object);
PLAT_REGISTER(DetachEffectInline::Player, plat::Object);
PLAT_REGISTER(EventEffectInline::Player, plat::Object);
PLAT_REGISTER(EngineEventEffectInline::Player, plat::Object);
PLAT_REGISTER(TimeEffectInline::Player, plat::Object);

void EngineCall::Invoke() const {
    // A call whose target is empty is dropped without a message, unlike a bad argument or an
    // unknown method, which are logged.
    plat::Ref<plat::Object> object = target;
    if (!object) return;
    plat::MethodArgument passed;
    // std::stoi and std::stof throw on text that does not start with a number, or on one out of
    // range, and the call is then not made. Trailing text is ignored: "12abc" passes 12.
    try {
        switch (argument) {
            case Argument::None:
                break;
            case Argument::Int:
                passed = std::stoi(value);
                break;
            case Argument::Float:
                passed = std::stof(value);
                break;
            case Argument::String:
                passed = value;
                break;
        }
    } catch (const std::exception&) {
        plat::Log(plat::LogLevel::Error, "[EngineEventEffect] \"{}\" is no argument for {}", value, method);
        return;
    }
    plat::Object& receiver = *object;
    if (!plat::MethodRegistry::Invoke(receiver, method, passed))
        plat::Log(plat::LogLevel::Error, "[EngineEventEffect] {} has no method {} for data calls",
                  plat::ShortTypeName(typeid(receiver)), method);
}

// --- Plays that end within Play ---

plat::Ref<plat::Promise<>> ActivateEffectInline::Player::DoPlay() {
    bool active = Effect()->setActive;
    // The loop runs over a copy of the list, so code set off by the switch cannot disturb the
    // iteration by changing the player's own list.
    for (const auto& object : GameObjects(gameObjects))
        if (object) object->SetActive(active);
    return kestrel::promise::PromiseUtil::Success();
}

plat::Ref<plat::Promise<>> DestroyEffectInline::Player::DoPlay() {
    // Each entry is tested just before its turn, since destroying an earlier one may have taken it
    // along.
    for (const auto& object : GameObjects(gameObjects))
        if (object) object->DestroyImmediate();
    plat::Ref<plat::Promise<>> promise = Acquire();
    promise->Resolve();
    return promise;
}

plat::Ref<plat::Promise<>> DetachEffectInline::Player::DoPlay() {
    for (const auto& object : GameObjects(gameObjects))
        if (object) object->Transform().SetParent(nullptr, true);
    plat::Ref<plat::Promise<>> promise = Acquire();
    promise->Resolve();
    return promise;
}

plat::Ref<plat::Promise<>> EventEffectInline::Player::DoPlay() {
    // The play reads neither the payload nor the event name, and it settles at once whatever the
    // duration says.
    plat::Ref<plat::Promise<>> promise = Acquire();
    promise->Resolve();
    return promise;
}

plat::Ref<plat::Promise<>> EngineEventEffectInline::Player::DoPlay() {
    plat::Ref<EngineEventEffectInline> settings = Effect();
    if (settings->oneTimeCall) {
        // Moved out and cleared before it runs, so that a call which plays this effect again does
        // not run itself twice, and one that sets a new call does not replace the function being
        // executed. The list in evt is passed over for this play.
        std::function<void()> call = std::move(settings->oneTimeCall);
        settings->oneTimeCall = nullptr;
        call();
    } else {
        // A copy: a call may change the list.
        std::vector<EngineCall> calls = settings->evt;
        for (const auto& each : calls) each.Invoke();
    }
    return kestrel::promise::PromiseUtil::Success();
}

// --- Time ---

plat::Ref<plat::Promise<>> TimeEffectInline::Player::DoPlay() {
    // The callbacks share this record instead of reading the player's members, which a later play
    // may have set anew by the time a tween ends.
    auto play = std::make_shared<Play>();
    play->settings = Effect();
    // The scale found at the start is where the return trip ends. If another effect has already
    // slowed the game to 0.5, it is 0.5 that comes back, not 1.
    play->remembered = time->TimeScale();
    play->speed = speed;
    play->serial = PlaySerial();
    // The tweens need an owner: the first object, or this player when the play has none.
    GameObjectRef first = gameObjects.empty() ? GameObjectRef() : gameObjects.front();
    play->owner = first ? plat::Ref<plat::Object>(first) : plat::Ref<plat::Object>(this);
    if (!first) plat::Log(plat::LogLevel::Warning, "[TimeEffect] played without an object; the player carries it");

    play->forward = PromisePool().Acquire();
    // Everything in this list is waited for by GetAll below, so with a return trip the play ends
    // only when both ways are done.
    promises.push_back(play->forward);
    if (play->settings->returnTrip) {
        play->back = PromisePool().Acquire();
        promises.push_back(play->back);
    }

    plat::Ref<kestrel::engine::ITime> clock = time.Get();
    float from = play->remembered;
    float to = play->settings->target;
    // Speed divides the duration: 1 second at speed 2 takes half a second. The setter captures the
    // clock itself, so it does not depend on the player's members.
    plat::Tween forward =
        plat::tween::Value(plat::Tweens(), play->owner.Get(), from, to, play->settings->duration / play->speed,
                           [clock](float value) { clock->SetTimeScale(value); });
    // The tween changes the very scale that game time runs by. On scaled time a target of 0 would
    // bring it to a halt before it could finish.
    forward.SetRealTime();
    if (auto ease = kestrel::util::ToEngineEase(play->settings->easeTo)) forward.SetEase(*ease);
    // The return is started before the forward promise resolves, so it is already set up when the
    // forward trip is reported as done.
    forward.OnComplete(this, [this, play] {
        if (play->back) {
            StartReturn(play);
        }
        play->forward->Resolve();
    });
    forward.OnOwnerDestroyed(this, [this, play] { OwnerGone(play); });
    return GetAll(promises);
}

void TimeEffectInline::Player::StartReturn(const std::shared_ptr<Play>& play) {
    // Only the play still under way reports; a stopped one runs its tweens on without a handle.
    if (play->serial == PlaySerial() && !cancel) NotifyLifecycle(EffectLifecycle::ReturnStart, {});
    plat::Ref<kestrel::engine::ITime> clock = time.Get();
    // Starts from the target, not from the scale in force at that moment, and ends at the
    // remembered one.
    plat::Tween back = plat::tween::Value(plat::Tweens(), play->owner.Get(), play->settings->target, play->remembered,
                                          play->settings->returnDuration / play->speed,
                                          [clock](float value) { clock->SetTimeScale(value); });
    back.SetRealTime().SetDelay(play->settings->returnDelay);
    if (auto ease = kestrel::util::ToEngineEase(play->settings->easeBack)) back.SetEase(*ease);
    back.OnComplete(this, [play] { play->back->Resolve(); });
    back.OnOwnerDestroyed(this, [this, play] { OwnerGone(play); });
}

void TimeEffectInline::Player::OwnerGone(const std::shared_ptr<Play>& play) {
    // Jumps to where the whole play would have ended. From 1 with a target of 0.2, that is 1 on a
    // return trip and 0.2 without one. The promises are then resolved, because no tween is left to
    // do it.
    time->SetTimeScale(play->back ? play->remembered : play->settings->target);
    play->forward->Resolve();
    if (play->back) play->back->Resolve();
}

void TimeEffectInline::Player::DoStop() {
    // The clock tweens are not in the container: they run on, so the time scale still comes back.
    tweens->Stop();
}

void TimeEffectInline::Player::DoRelease() {
    // DoPlay appends to this list, so it has to be emptied here; otherwise the next play would
    // also wait on promises already given back to the pool.
    for (auto& promise : promises) PromisePool().Return(promise);
    promises.clear();
}

}  // namespace Harrowdel
