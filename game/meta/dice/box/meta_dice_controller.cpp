/*
 * Lets a screen hand over a few dice to be rolled by touch or by a call. Control builds a targeter
 * and a roller around the dice, Ready arms them and returns a promise, and the state changes of
 * the dice then resolve that promise and the roll-started one. Control begins with Release, so one
 * set of dice is held at a time.
 */
#include "game/meta/dice/box/meta_dice_controller.h"

#include <algorithm>

#include "game/level/board/dice/swipe_rollers.h"
#include "game/level/board/dice/touch_targeter.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel {

void MetaDiceController::Control(plat::GameObject* owner, plat::Ref<kestrel::engine::ICamera> diceCamera, bool multi,
                                 std::vector<plat::Ref<IDiceView>> dice) {
    Control(owner, std::move(diceCamera), multi, nullptr, std::move(dice));
}

void MetaDiceController::Control(plat::GameObject* owner, plat::Ref<kestrel::engine::ICamera> diceCamera, bool multi,
                                 std::shared_ptr<Bounce> firstBounce, std::vector<plat::Ref<IDiceView>> dice) {
    // The earlier dice go first, because Release clears the parent, camera and roller that the
    // next lines fill.
    Release();
    parent = owner;
    multiroll = multi;
    camera = std::move(diceCamera);
    targeter = plat::New<DiceTargeter>(toucher.Get(), camera, physics.Get(), time.Get());
    roller = plat::New<MetaDiceRoller>(std::move(dice), std::move(firstBounce));
    roller->time.Set(time.Get());
    roller->diceTargeter.Set(plat::Ref<IDiceTargeter>(targeter));
    roller->TargetFramerate.Set(targetFramerate.Get());
    roller->audioPlayer.Set(audioPlayer.Get());
    roller->Register();
    roller->OnRoll().AddListener(this, &MetaDiceController::OnRoll);
}

void MetaDiceController::Block(bool block) {
    if (targeter) targeter->SetBlocked(block);
    if (roller) roller->SetRollBlocked(block);
}

bool MetaDiceController::Blocked() const {
    return roller && roller->RollBlocked();
}

void MetaDiceController::OnRoll(const DiceViews*) {
    // A single-roll session is blocked as soon as the roller reports a roll. With multiroll the
    // block comes from OnStateChange, once a die is Rolling.
    if (!multiroll) Block(true);
}

void MetaDiceController::Update() {
    if (targeter) targeter->Update();
}

plat::Ref<plat::Promise<>> MetaDiceController::Ready() {
    if (toucher && parent) toucher->UnBlock(parent.Peek());
    rollPromise = plat::MakePromise<>();
    if (roller) {
        for (const auto& die : roller->Rollables()) {
            if (diceLifter) diceLifter->Register(die);
            // The state is set before the listener is added, so a newly registered die does not
            // report its own move to Ready.
            die->SetState(DiceState::Ready);
            die->DiceStateChange().AddListener(this, &MetaDiceController::OnStateChange);
            listened.push_back(die);
        }
    }
    rollStarted = plat::MakePromise<>();
    return rollPromise;
}

void MetaDiceController::OnStateChange(plat::Ref<IDiceView> die, DiceState, DiceState state) {
    if (state == DiceState::Rolled) {
        die->DiceStateChange().RemoveListener(this, &MetaDiceController::OnStateChange);
        if (diceLifter) diceLifter->Unregister(die);
        listened.erase(std::remove(listened.begin(), listened.end(), die), listened.end());
        DiceViews rollables = roller ? roller->Rollables() : DiceViews();
        // One landing is not enough: with three dice, the first two find another still unrolled
        // and resolve nothing.
        bool all = roller && std::all_of(rollables.begin(), rollables.end(),
                                         [](const plat::Ref<IDiceView>& d) { return d->State() == DiceState::Rolled; });
        if (all) {
            if (targetFramerate) targetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
            if (rollPromise && rollPromise->IsPending()) rollPromise->Resolve();
        }
    } else if (state == DiceState::Rolling) {
        // The first die to start resolves this; those after it find the promise settled.
        if (rollStarted && rollStarted->IsPending()) rollStarted->Resolve();
        if (targetFramerate) targetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), true);
        Block(true);
    }
}

plat::Ref<plat::Promise<>> MetaDiceController::Roll() {
    rollStarted = plat::MakePromise<>();
    if (!roller) {
        return plat::ResolvedPromise();
    }
    plat::Ref<plat::Promise<>> rolled = roller->Roll(true);
    if (rollPromise) {
        // The promise is copied because a later Ready replaces rollPromise, and this roll must
        // resolve the one it started with.
        auto waiting = rollPromise;
        rolled->Then(this, [waiting] {
            if (waiting->IsPending()) waiting->Resolve();
        });
    }
    return rolled;
}

void MetaDiceController::Release() {
    if (roller) {
        for (const auto& die : roller->Rollables()) {
            if (!die) continue;
            // Resting matches neither branch of OnStateChange, so the listener may still be
            // attached here.
            die->SetState(DiceState::Resting);
            if (diceLifter) diceLifter->Unregister(die);
            die->DiceStateChange().RemoveListener(this, &MetaDiceController::OnStateChange);
        }
        roller->OnRoll().RemoveAllListeners();
    }
    listened.clear();
    parent = nullptr;
    targeter = {};
    roller = {};
    camera = {};
    // Ends the high frame rate request of a roll given up before all dice have landed.
    if (targetFramerate) targetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), false);
}

}  // namespace Harrowdel
