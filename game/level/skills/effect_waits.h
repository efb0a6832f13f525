// Waiting on a skill's effects: its completion, and its moment of reaching the target.
#pragma once

#include <memory>

#include "game/effects/effector.h"

namespace Harrowdel {

// Runs fn once, when the effect completes (ends or is cancelled), or at once without an effect.
template <class O, class F>
void OnEffectDone(const plat::Ref<IEffector>& effector, O* owner, F fn) {
    if (!effector) {
        fn();
        return;
    }
    auto done = std::make_shared<bool>(false);
    effector->OnComplete(owner, [done, fn]() mutable {
        if (*done) return;
        *done = true;
        fn();
    });
}

// Runs fn once at the effect's target moment; an effect that completes without one still runs it then.
template <class O, class F>
void OnEffectHit(const plat::Ref<IEffector>& effector, O* owner, F fn) {
    auto done = std::make_shared<bool>(false);
    auto once = [done, fn]() mutable {
        if (*done) return;
        *done = true;
        fn();
    };
    if (effector) effector->When(EffectLifecycle::InvokeTarget).Once(owner, once);
    OnEffectDone(effector, owner, once);
}

}  // namespace Harrowdel
