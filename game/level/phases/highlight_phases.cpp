/*
 * Turns rolled faces into battle values: sword dice get an attack count and then a die state,
 * shield dice are added up into one grant on the health bar. The dice executor writes the attack
 * counts and decides the criticals; the swords executor reads those counts to pick the state, so
 * it has to run later. The two sword executors walk the injected dice list, the shield one the
 * recorder's dice. All three pick dice by the same test, which leaves cursed ones out.
 */
#include "game/level/phases/highlight_phases.h"

#include "framework/core/promise_all.h"
#include "game/data/level_meta.h"
#include "game/dice/dice_view.h"
#include "game/effects/effector.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(DiceHighlightPhase, Phase, highlightDelay, criticalHitPhaseDelay, doubleSwordHighlightDelay,
              doubleSwordIcon, doubleSwordFaceEffect, doubleSwordDiceEffect, highlightSound);
PLAT_REGISTER(SwordsHighlightPhase, Phase);
PLAT_REGISTER(ShieldsHighlightPhase, Phase, shieldEffect, shieldDelay, highlightDuration, highlightSound);

namespace {

// Shows the face type and is not cursed.
bool Shows(const plat::Ref<IDiceView>& die, FaceType type) {
    return die && die->Is(std::vector<FaceType>{type}) && die->State() != DiceState::Cursed;
}

// Returns a copy, so a loop that suspends on a delay keeps its own list; an unset list counts as
// empty.
std::vector<plat::Ref<IDiceView>> Listed(const LevelDiceViews& dice) {
    return dice ? *dice : std::vector<plat::Ref<IDiceView>>{};
}

GameObjectRef ObjectOf(kestrel::engine::IComponent& component) {
    return GameObjectRef(&component.GameObject());
}

}  // namespace

// Asking has a side effect: NextHit is spent by the answer and drops to None. DoStart therefore
// asks once per sword die; with NextHit set and three swords, the first must crit and the other
// two roll for it.
CritMode DiceHighlightPhaseExecutor::GetCritMode() {
    switch (gameRecorder->CriticalHit()) {
        case CriticalHitMode::Never:
            return CritMode::CannotCrit;
        case CriticalHitMode::None:
            return CritMode::CanCrit;
        case CriticalHitMode::NextHit:
            gameRecorder->SetCriticalHit(CriticalHitMode::None);
            return CritMode::MustCrit;
        case CriticalHitMode::NextRound:
        case CriticalHitMode::Forever:
            return CritMode::MustCrit;
    }
    return CritMode::CanCrit;
}

plat::Routine DiceHighlightPhaseExecutor::DoStart(plat::Ref<IDiceHighlightPhase> phase) {
    co_await diceHighlighter->Highlight();
    plat::Ref<LevelMeta> level = gameRecorder->Level();
    // Leaving here skips the attack counts too; the swords executor then gives 1 to a die that
    // still has 0.
    if (level && level->DisableCriticals()) co_return;
    int criticals = 0;
    auto highlighted = std::make_shared<int>(0);
    bool delayed = false;
    for (const auto& die : Listed(dice.Get())) {
        if (!Shows(die, FaceType::Sword)) continue;
        die->SetAttacks(1);
        const CritMode mode = GetCritMode();
        // The randomizer is asked only under CanCrit, so a forced or a forbidden critical uses up
        // no roll.
        const bool critical = mode == CritMode::MustCrit ||
                              (mode == CritMode::CanCrit && randomizer->Hit(battleRules->CriticalHitChance()));
        if (!critical) continue;
        // With delays of 1.0 for the phase and 0.3 for the highlight, three criticals pause 1.0,
        // 0.3 and 0.3. With no phase delay the flag stays false and each critical, the first
        // included, waits the highlight delay.
        if (!delayed && phase->CriticalHitPhaseDelay() > 0.0f) {
            co_await plat::WaitSeconds(phase->CriticalHitPhaseDelay());
            delayed = true;
        } else if (phase->DoubleSwordHighlightDelay() > 0.0f) {
            co_await plat::WaitSeconds(phase->DoubleSwordHighlightDelay());
        }
        ++criticals;
        die->SetDoubleSword(die->ResultFace());
        // Read back after it was made from the result face. If it is null, the icon and the face
        // effect are skipped, but the attacks still go from 1 to 2.
        plat::Ref<IFaceView> copy = die->DoubleSword();
        if (copy && !phase->DoubleSwordIcon().empty()) copy->SetSprite(phase->DoubleSwordIcon());
        die->SetAttacks(die->Attacks() + 1);
        std::vector<plat::Ref<plat::Promise<>>> plays;
        if (plat::Ref<IEffect> effect = phase->DoubleSwordFaceEffect(); effect && copy)
            plays.push_back(effect->Play(ObjectOf(*copy))->Promise());
        if (plat::Ref<IEffect> effect = phase->DoubleSwordDiceEffect())
            plays.push_back(effect->Play(ObjectOf(*die))->Promise());
        // The loop goes on while these effects play, so the counter is shared with the callbacks
        // by pointer.
        kestrel::promise::All<>::Of(plays)->Finally(this, [highlighted] { ++*highlighted; });
    }
    // Ends once as many effect groups have finished as there were criticals; with none, 0 >= 0
    // holds at once.
    co_await plat::WaitUntil(this, [highlighted, criticals] { return *highlighted >= criticals; });
}

bool SwordsHighlightPhaseExecutor::Intercept() {
    for (const auto& die : Listed(dice.Get()))
        if (Shows(die, FaceType::Sword)) return true;
    return false;
}

plat::Routine SwordsHighlightPhaseExecutor::DoStart(plat::Ref<ISwordsHighlightPhase>) {
    for (const auto& die : Listed(dice.Get())) {
        if (!Shows(die, FaceType::Sword)) continue;
        if (die->Attacks() == 0) die->SetAttacks(1);
        // A plain sword has 1 attack and becomes Attacking; a critical one has 2 and becomes
        // Critical.
        die->SetState(die->Attacks() != 1 ? DiceState::Critical : DiceState::Attacking);
    }
    co_return;
}

bool ShieldsHighlightPhaseExecutor::Intercept() {
    for (const auto& die : gameRecorder->Dice())
        if (Shows(die, FaceType::Shield)) return true;
    return false;
}

// Needs at least one shield die, which Intercept checks, because the grant hangs on the last die
// of the list.
plat::Routine ShieldsHighlightPhaseExecutor::DoStart(plat::Ref<IShieldsHighlightPhase> phase) {
    std::vector<plat::Ref<IDiceView>> shields;
    for (const auto& die : gameRecorder->Dice())
        if (Shows(die, FaceType::Shield)) shields.push_back(die);
    if (plat::Ref<IEffect> sound = phase->HighlightSound()) sound->Play(ObjectOf(*healthBar));
    granted_ = false;
    // One sum for the whole turn: a defence of 2 and three shield dice give 6.
    const int grant = battleRules->Defence() * static_cast<int>(shields.size());
    for (std::size_t i = 0; i < shields.size(); ++i) {
        const plat::Ref<IDiceView>& die = shields[i];
        healthBar->TargetShieldFromDice(*die);
        plat::Ref<IEffect> effect = phase->ShieldEffect();
        const bool last = i + 1 == shields.size();
        plat::Ref<IEffector> effector = effect ? effect->Play(ObjectOf(*die)) : plat::Ref<IEffector>();
        if (!last) {
            if (phase->ShieldDelay() > 0.0f) co_await plat::WaitSeconds(phase->ShieldDelay());
        } else {
            // The flag lets the grant through once and tells the wait below that it was made.
            // Without an effector there is no landing to wait for, so the shields are given at
            // once.
            auto give = [this, grant] {
                if (granted_) return;
                granted_ = true;
                healthBar->AddShields(grant, true);
            };
            if (effector) {
                effector->When(EffectLifecycle::InvokeTarget).Once(this, give);
            } else {
                give();
            }
        }
        if (plat::Ref<IFaceView> face = die->ResultFace()) face->SetHighlight(false);
    }
    // A defence of 0 grants no shield: the grant itself ends the wait then.
    co_await plat::WaitWhile(this, [this] { return healthBar->NumShields() == 0 && !granted_; });
    if (phase->HighlightDuration() > 0.0f) co_await plat::WaitSeconds(phase->HighlightDuration());
}

}  // namespace Harrowdel
