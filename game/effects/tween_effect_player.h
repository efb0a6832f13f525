// The base of the kinds that tween their objects through the play's container and keep one promise per object.
#pragma once

#include <vector>

#include "framework/util/tween_lib.h"
#include "game/effects/effect_player.h"
#include "game/effects/effect_target.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// A stop cancels the tweens the play added to the container; a release hands the play's promises back to the
// pool. A kind whose tweens run on through a stop overrides DoStop; one with more to undo calls these first.
template <class E>
class TweenEffectPlayer : public SingleEffectPlayer<E> {
  public:
    plat::Inject<kestrel::util::ITweenLib> tweenLib;
    plat::Inject<ITweenContainer> tweens;

  protected:
    void DoStop() override { tweens->Stop(); }
    void DoRelease() override {
        for (auto& promise : promises) this->PromisePool().Return(promise);
        promises.clear();
    }

    // The promises of the current play, one for each part of its work.
    std::vector<plat::Ref<plat::Promise<>>> promises;
};

}  // namespace Harrowdel
