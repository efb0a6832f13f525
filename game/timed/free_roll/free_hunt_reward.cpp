/*
 * Plays a short pop-up in which the widget grows, holds and shrinks away. Collect fills in the
 * count and starts Play as a routine, and the promise it returns is resolved at the end of that
 * routine, so a caller can wait for the widget to go.
 */
#include "game/timed/free_roll/free_hunt_reward.h"

#include <string>

#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(FreeHuntReward, kestrel::engine::EngineComponent, amount, amountContainer, showTime, holdTime, hideTime);

plat::Ref<plat::Promise<>> FreeHuntReward::Collect(int rolls) {
    if (rolls < 1) {
        GameObject().SetActive(false);
        return plat::ResolvedPromise();
    }
    if (amount) amount->SetText(std::to_string(rolls));
    if (amountContainer) amountContainer->SetActive(rolls > 1);
    // Switched on before the routine starts, since a routine does not run on an object that is
    // off.
    GameObject().SetActive(true);
    auto done = plat::MakePromise<>();
    playing_ = StartRoutine(Play(done));
    return done;
}

plat::Routine FreeHuntReward::Play(plat::Ref<plat::Promise<>> done) {
    plat::Transform& self = GameObject().Transform();
    // Tweens left from an earlier showing would pull at the same scale.
    plat::Tweens().Cancel(&GameObject());
    self.SetLocalScale(glm::vec3(0.2f));
    plat::tween::Scale(plat::Tweens(), self, glm::vec3(1.0f), showTime).SetEase(plat::Ease::OutBack);
    // With the default times the shrinking starts after 0.25 + 0.9 = 1.15 seconds and the promise
    // resolves after about 1.35.
    co_await plat::WaitSeconds(showTime + holdTime);
    plat::tween::Scale(plat::Tweens(), self, glm::vec3(0.0f), hideTime).SetEase(plat::Ease::InQuint);
    co_await plat::WaitSeconds(hideTime);
    // Resolved before the widget goes, since switching it off ends this routine.
    done->Resolve();
    GameObject().SetActive(false);
}

}  // namespace Harrowdel
