#include "game/level/board/dice/auto_play.h"

#include <numeric>

#include "framework/core/log.h"
#include "framework/util/keyed_random.h"
#include "framework/util/random.h"
#include "game/level/board/dice/dice_roll_settings.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/play_draw_keys.h"
#include "platform/core/resolved_promise.h"
#include "platform/device/screen_sleep.h"
#include "platform/tween/tween_driver.h"

namespace Harrowdel {

namespace {

using kestrel::debug::Log;

}  // namespace

float MonkeyRoller::SpecialActivationProb() const {
    return autoPlayFeature ? autoPlayFeature->SpecialActivationProb() : 0.25f;
}

void MonkeyRoller::SetActive(bool active) {
    BatchSwipeRoller::SetActive(active);
    if (!active) {
        delayedAutoPlay_.Cancel();
        delayedAutoPlay_ = {};
    }
}

void MonkeyRoller::OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle) {
    if (!Active()) return;
    BatchSwipeRoller::OnPhase(phase, lifecycle);
    if (plat::Cast<IRollPhase>(phase) && lifecycle == PhaseLifecycle::Start) {
        float delay = settings ? settings->autoPlayDelay : 0.1f;
        delayedAutoPlay_ = plat::Tweens().DelayedCall(delay, this, [this] { AutoPlayTurn(); });
    }
}

plat::Ref<plat::Promise<>> MonkeyRoller::AutoPlay() {
    if (Active() && !turnActive_) {
        autoPlaying_ = plat::MakePromise<>();
        AutoPlayTurn();
    }
    return autoPlaying_;
}

void MonkeyRoller::AutoPlayTurn() {
    delayedAutoPlay_ = {};
    if (!Active() || turnActive_) return;
    turnActive_ = true;
    ++autoPlayTurns_;
    // The turn's choices draw from a stream keyed by the turn, not from the play generator: the turn begins at a
    // moment the frames decide, and a death's loot or a skill's damage may draw just before it or just after.
    turnDraws_ = kestrel::util::KeyedPlayRandom({PlayDrawKeys::kAutoPlayTurn, autoPlayTurns_});
    // A scheduled turn also needs a pending promise: one resolved by an earlier switch-off would hand the dice
    // back in the middle of this turn.
    if (!autoPlaying_->IsPending()) autoPlaying_ = plat::MakePromise<>();
    diceExaminer->WaitUntilReleased()->Then(this, [this] {
        Skills()->Then(this, [this] {
            Lock();
            Roll(true)->Then(this, [this] { EndTurn(); });
        });
    });
}

void MonkeyRoller::EndTurn() {
    turnActive_ = false;
    // Auto play was switched off during the turn: the dice go back to the player now.
    if (!Active() && autoPlaying_->IsPending()) autoPlaying_->Resolve();
}

plat::Ref<plat::Promise<>> MonkeyRoller::Skills() {
    std::vector<plat::Ref<IDiceView>> chosen;
    if (const DiceViews* list = LevelDice())
        for (const auto& die : *list) {
            if (!die->Skill() || die->Is(DiceState::Cursed)) continue;
            if (die->Charged() && turnDraws_.Value() < SpecialActivationProb()) chosen.push_back(die);
        }
    plat::Ref<plat::Promise<>> chain = plat::ResolvedPromise();
    for (const auto& die : chosen) {
        auto next = plat::MakePromise<>();
        chain->Then(this, [this, die, next] { ExecuteSkills(die)->Then(this, [next] { next->Resolve(); }); });
        chain = next;
    }
    return chain;
}

plat::Ref<plat::Promise<>> MonkeyRoller::ExecuteSkills(plat::Ref<IDiceView> die) {
    if (!die->Skill() || !die->Charged()) return plat::ResolvedPromise();
    Log::DebugFormat("Monkey executing {0}!", die->Name());
    auto fired = plat::MakePromise<>();
    diceExaminer->Press(die);
    diceExaminer->SetBlocked(true);
    diceExaminer->Examine(die)->Then(this, [this, die, fired] {
        AimAtRandomTarget(die);
        diceExaminer->Release()->Then(this, [this, fired] {
            diceExaminer->SetBlocked(false);
            fired->Resolve();
        });
    });
    return fired;
}

void MonkeyRoller::AimAtRandomTarget(const plat::Ref<IDiceView>& die) {
    plat::Ref<IPlayerSkillExecutor> executor = diceExaminer->SkillExecutor();
    float hold = settings ? settings->autoAimHoldTime : 1.0f;
    kestrel::util::RandomSource& random = turnDraws_;
    if (auto tileSkill = plat::Cast<IPlayerTileSkillExecutor>(executor)) {
        std::vector<plat::Ref<IHighlightable>> targets;
        tileSkill->GetTargets(targets, false);
        std::vector<plat::Ref<ITileView>> tiles;
        for (const auto& target : targets)
            if (auto tile = plat::Cast<ITileView>(target)) tiles.push_back(tile);
        if (tiles.empty()) {
            Log::Debug("skill tile target is null");
            return;
        }
        tileSkill->Hold(tiles[random.Range(0, static_cast<int>(tiles.size()))], hold);
    } else if (auto diceSkill = plat::Cast<IPlayerDiceSkillExecutor>(executor)) {
        const DiceViews* list = LevelDice();
        int draws = settings ? settings->autoDiceTargetDraws : 10;
        if (!list || list->empty()) return;
        for (int i = 0; i < draws; ++i) {
            const plat::Ref<IDiceView>& target = (*list)[random.Range(0, static_cast<int>(list->size()))];
            if (target != die && !target->Charged()) {
                diceSkill->Hold(target, hold);
                return;
            }
        }
        Log::Debug("skill dice target not suitable");
    }
}

void MonkeyRoller::Lock() {
    float chance = settings ? settings->autoLockChance : 0.25f;
    kestrel::util::RandomSource& random = turnDraws_;
    if (!(random.Value() < chance)) return;
    const DiceViews* list = LevelDice();
    if (!list) return;
    int n = static_cast<int>(list->size());
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < n; ++i) std::swap(order[i], order[random.Range(i, n)]);
    // The locks left are read anew for every die, so a turn locks half of them, rounded up.
    for (int i = 0; i < std::min(gameRecorder->Locks(), n); ++i) diceLocker->Lock((*list)[order[i]]);
}

void SwipeRollerWithAutoPlay::PostConstruct() {
    SetAutoPlayEnabled(false);
}

BatchSwipeRoller& SwipeRollerWithAutoPlay::Active() const {
    if (autoRollEnabled_) return *monkeyRoller.Get();
    return *swipeRoller.Get();
}

void SwipeRollerWithAutoPlay::OnPhase(plat::Ref<IPhase> phase, PhaseLifecycle lifecycle) {
    if (plat::Cast<IRollPhase>(phase))
        waitingForRoll_ = lifecycle == PhaseLifecycle::Start || lifecycle == PhaseLifecycle::Resume;
}

void SwipeRollerWithAutoPlay::OnRollStart() {
    waitingForRoll_ = false;
}

void SwipeRollerWithAutoPlay::SetAutoPlayEnabled(bool enabled) {
    autoRollNewValue_ = enabled;
    if (!monkeyRoller->TurnActive()) {
        UpdateAutoPlayEnabledValue();
        return;
    }
    monkeyRoller->SetActive(enabled);
    monkeyRoller->AutoPlaying()->Then(this, [this] { UpdateAutoPlayEnabledValue(); });
}

void SwipeRollerWithAutoPlay::UpdateAutoPlayEnabledValue() {
    bool wasEnabled = autoRollEnabled_;
    autoRollEnabled_ = autoRollNewValue_;
    monkeyRoller->SetActive(autoRollNewValue_);
    swipeRoller->SetActive(!autoRollEnabled_);
    // Nobody touches the screen while auto play runs, so it must not go to sleep.
    plat::SetScreenSleepTimeout(autoRollNewValue_ ? plat::kScreenNeverSleep : plat::kScreenSystemSleep);
    if (!wasEnabled && autoRollEnabled_ && waitingForRoll_ && !monkeyRoller->TurnActive()) {
        (void)monkeyRoller->AutoPlay();
    } else if (wasEnabled && !autoRollEnabled_ && waitingForRoll_) {
        // Switched off while a roll is awaited (also before auto play's turn began): the player's roller must be
        // listening, or nothing would roll this turn.
        swipeRoller->AwaitRoll();
    }
}

}  // namespace Harrowdel
