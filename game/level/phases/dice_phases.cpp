/*
 * Readies the dice and then waits for the player to roll them. The first executor gives each die
 * its own delay and releases it when a shared clock passes that delay. The second polls every
 * frame until the roll end signal, handled in OnRollComplete, sets rolled_; meanwhile it measures
 * how long the player hesitated.
 */
#include "game/level/phases/dice_phases.h"

#include <map>

#include "framework/util/random.h"
#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(ReadyDicePhase, Phase, readyDelay);
PLAT_REGISTER(RollPhase, Phase);

plat::Routine ReadyDicePhaseExecutor::DoStart(plat::Ref<IReadyDicePhase> phase) {
    const std::vector<plat::Ref<IDiceView>> list = dice.Get() ? *dice.Get() : std::vector<plat::Ref<IDiceView>>{};
    for (const auto& die : list)
        if (die) die->SetConsumed(false);
    // In dice order; the first die whose curse ran out sets the wait for every other such die.
    std::vector<std::pair<plat::Ref<IDiceView>, float>> delays;
    float curseDelay = 0.0f;
    for (const auto& die : list) {
        if (!die) continue;
        const bool older = curseDiceController->IsOlderCurse(die);
        // With a curse delay of 1.0 and random delays of 0.2 and 0.3, two dice with older curses
        // wait 1.2 and 1.3, while an uncursed die waits only its random part. A first delay of
        // zero makes the next such die be asked too.
        if (curseDelay <= 0.0f && older) curseDelay = die->GetCurseDisappearDelay();
        delays.emplace_back(die,
                            (older ? curseDelay : 0.0f) + phase->ReadyDelay().RandomValue(kestrel::util::PlayRandom()));
        // Comes after the age and delay have been read, since both concern the curse being
        // removed.
        curseDiceController->RemoveCurse(die);
    }
    float elapsed = 0.0f;
    while (!delays.empty()) {
        std::erase_if(delays, [elapsed](const auto& entry) {
            // The comparison is strict, so even a zero delay is not released on the first pass,
            // when elapsed is still 0. A die that remains cursed also leaves the list, just
            // without becoming Ready, so it cannot hold up the phase.
            if (elapsed <= entry.second) return false;
            // The flag, not the state: a lifted curse leaves the die in the cursed state for this phase to clear.
            if (!entry.first->Cursed()) entry.first->SetState(DiceState::Ready);
            return true;
        });
        co_await plat::NextFrame();
        elapsed += time->DeltaTime();
    }
}

void RollPhaseExecutor::PostConstruct() {
    rollEndSignal->AddListener(this, &RollPhaseExecutor::OnRollComplete);
    if (diceFeaturePromise)
        diceFeaturePromise->Then(this, [this](const plat::Ref<IDiceFeature>& feature) { diceFeature_ = feature; });
}

bool RollPhaseExecutor::Rolling() const {
    for (const auto& die : gameRecorder->Dice())
        if (die && die->State() == DiceState::Rolling) return true;
    return false;
}

void RollPhaseExecutor::OnRollComplete(const std::vector<plat::Ref<IDiceView>>&) {
    // The turn's damage restarts from zero with each completed roll.
    gameRecorder->SetTurnDamage(0);
    gameRecorder->SetRollCount(gameRecorder->RollCount() + 1);
    rolled_ = true;
}

void RollPhaseExecutor::RequestHighLimit(bool high) {
    if (targetFramerate) targetFramerate->RequestHighLimit(plat::Ref<plat::Object>(this), high);
}

plat::Routine RollPhaseExecutor::DoStart(plat::Ref<IRollPhase>) {
    if (diceFeature_ && diceFeature_->BlockInputBetweenRolls() && toucher) toucher->UnBlock(toucher.Get().Get());
    bool hasStartedRoll = false;
    // Forgets a roll that ended before this phase, which would otherwise finish it immediately.
    rolled_ = false;
    float now = 0.0f;
    RequestHighLimit(false);
    while (true) {
        if (rolled_) {
            RequestHighLimit(true);
            co_return;
        }
        if (!hasStartedRoll) {
            // Time is added before the check, so the frame where rolling is first seen counts:
            // seen on the third pass at 0.02 a frame, the idle time is 0.06. It is reported once
            // per phase.
            now += time->DeltaTime();
            hasStartedRoll = Rolling();
            if (hasStartedRoll) {
                if (gameRecorder->PlayerTargeted()) gameRecorder->Counters().TargetingUsed();
                gameRecorder->Counters().IdleTime(now);
            }
        }
        co_await plat::NextFrame();
    }
}

}  // namespace Harrowdel
