/*
 * Plays combos of effects on scene objects and chains them into sequences. PlaySequence starts its
 * own effect, then hands on to the next component, at once or through SequenceWait, and its
 * promise follows the rest of the chain. Promises of links still waiting sit in one list, from
 * which either the routine or OnDisable takes them.
 */
#include "game/effects/effect_component.h"

#include <algorithm>

#include "framework/core/promise_util.h"
#include "game/effects/effector.h"
#include "platform/core/codec.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(EffectComponent, plat::Component, playOnAwake, ignoreTimescale, effects, next, simultaneously, nextDelay);
PLAT_REGISTER(HasEffect, kestrel::engine::EngineComponent, effect, effectObject);
PLAT_REGISTER(ShowHide, plat::Component, show, hide);

namespace {
// Settles `to` when `from` settles.
void Follow(const plat::Ref<plat::Promise<>>& to, const plat::Ref<plat::Promise<>>& from) {
    // A missing promise counts as finished work, so the outer one is not left pending.
    if (!from) {
        to->Resolve();
        return;
    }
    from->Then(to.Get(), [to] { to->Resolve(); });
    from->Fail(to.Get(), [to](const plat::Error& error) { to->ReportFail(error); });
}
}  // namespace

plat::Ref<IEffector> EffectComponent::Play(float speed) {
    // The duration is worked out only when someone listens, since GetDuration builds the playable
    // on first use.
    if (started_.ListenerCount() > 0) started_.Dispatch(GetDuration(speed));
    return Effect::Start(Self(), speed, 0.0f, GameObjects{GameObjectRef(&GameObject())});
}

plat::Ref<IEffector> EffectComponent::Play() {
    return Play(1.0f);
}

plat::Ref<plat::Promise<>> EffectComponent::PlaySequence(float speed) {
    plat::Ref<plat::Promise<>> promise = plat::MakePromise<>();
    plat::Ref<EffectComponent> following = next;
    // A skipped link plays nothing and adds no wait, but still passes the call on.
    if (skipSequence_) {
        if (!following) {
            promise->Resolve();
        } else {
            Follow(promise, following->PlaySequence(speed));
        }
        return promise;
    }
    plat::Ref<IEffector> effector = Play(speed);
    if (!following) {
        Follow(promise, effector->Promise());
    } else if (simultaneously) {
        // This component's own effect is not waited for: if it runs 3 seconds and the next, as the
        // last link, 1 second, the promise settles after about 1.
        Follow(promise, following->PlaySequence(speed));
    } else {
        waiting_.push_back(promise);
        if (!StartRoutine(SequenceWait(speed, promise))) {
            // With no routine running nothing else would settle the promise, so the sequence ends
            // here without playing the next component.
            std::erase(waiting_, promise);
            promise->Resolve();
        }
    }
    return promise;
}

plat::Routine EffectComponent::SequenceWait(float speed, plat::Ref<plat::Promise<>> promise) {
    // A negative nextDelay overlaps the effects: a duration of 2 with -0.5 waits 1.5, while 0.3
    // with -0.5 is held at 0.
    float wait = std::max(0.0f, GetDuration(speed) + nextDelay);
    // Real time: a sequence goes on while the game is paused.
    co_await plat::WaitRealSeconds(wait);
    // Taken off the list first, because from here the next link settles the promise and OnDisable
    // must not resolve it early.
    std::erase(waiting_, promise);
    plat::Ref<EffectComponent> following = next;
    if (!following) {
        promise->Resolve();
        co_return;
    }
    Follow(promise, following->PlaySequence(speed));
}

void EffectComponent::OnEnable() {
    if (playOnAwake) Play(1.0f);
}

void EffectComponent::OnDisable() {
    // The waits end with the object; their sequences end here rather than never.
    auto waiting = std::move(waiting_);
    // The member is empty before any promise resolves, so a callback that starts a sequence again
    // cannot disturb the loop below.
    waiting_.clear();
    for (auto& promise : waiting) promise->Resolve();
}

ComboEffectPlayable& EffectComponent::Playable() {
    if (!playable_) playable_ = std::make_unique<ComboEffectPlayable>(&effects);
    return *playable_;
}

void EffectComponent::FindItems(std::vector<const ComboItem*>& result, const std::function<bool(IEffect&)>& test) {
    result.clear();
    FindComboItems(effects, result, test);
}

void EffectComponent::DoFilter(std::vector<plat::Ref<IEffect>>& result, const EffectFilter& filter) {
    result.clear();
    FilterComboItems(effects, result, filter);
}

GameObjectRef HasEffect::Effectee() const {
    if (effectObject) return effectObject;
    return GameObjectRef(&GameObject());
}

plat::Ref<plat::Promise<>> HasEffect::Play() {
    Harrowdel::Effect* asset = effect.Get();
    if (!asset) return kestrel::promise::PromiseUtil::Success();
    return asset->Play(Effectee())->Promise();
}

}  // namespace Harrowdel
