/*
 * Plans the sword dice's hits on the monsters, then plays them out over frames. Intercept tells
 * whether a ready sword die has a living, unshielded monster at distance 1. DoStart has
 * CreateAttacks turn the dice's remaining attacks into an ordered list, launches those hits one by
 * one, and waits for their outcome. The effects call back into OnRelease, which updates the die,
 * and OnHit, which deals the damage and marks the attack executed. The waits in DoStart depend on
 * that mark, and the time scale and damage context changed by the hits are put back before it
 * ends.
 */
#include "game/level/phases/attack_phase.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "framework/util/random.h"
#include "game/dice/dice_view.h"
#include "game/effects/effect_target.h"
#include "game/effects/effector.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_view.h"
#include "game/level/core/targeting.h"
#include "game/level/core/titan_view.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

namespace {

// A sword hit on a titan strikes a random point around its middle, which the titan keeps for its damage number.
void ApplyOffset(EffectTarget& target, const plat::Ref<IMonsterView>& monster, float titanOffset) {
    plat::Ref<ITitanView> titan = plat::Cast<ITitanView>(monster);
    if (!titan) return;
    auto& random = kestrel::util::PlayRandom();
    const float r = random.Range(0.0f, titanOffset);
    const float a = glm::radians(random.Range(0.0f, 360.0f));
    // The bracketed vector is √2 long at every angle, so the point lies up to about 1.41 times
    // titanOffset from the middle. With r = 1 and a = 0 the offset is (1, 0, 1). It has no height
    // component.
    const glm::vec3 offset = r * glm::vec3(std::cos(a) + std::sin(a), 0.0f, std::cos(a) - std::sin(a));
    target.SetOffset(offset);
    titan->RecordHitPointOffset(offset);
}

}  // namespace

PLAT_REGISTER(AttackPhase, Phase, attackDelay, criticalAttackDelay, endOnKill, attackEffect, criticalEffect, speedUp,
              titanOffset);

namespace {

bool ShowsSword(const plat::Ref<IDiceView>& die) {
    return die && die->Is(std::vector<FaceType>{FaceType::Sword});
}

// Reads the die without a null check, so callers test ShowsSword or the pointer first.
bool IsAttacking(const plat::Ref<IDiceView>& die) {
    return DiceStateExtensions::IsAttacking(die->State());
}

bool Contains(const IBattleRules::Monsters& monsters, const plat::Ref<IMonsterView>& monster) {
    return std::find(monsters.begin(), monsters.end(), monster) != monsters.end();
}

}  // namespace

std::vector<plat::Ref<IDiceView>> AttackPhaseExecutor::DiceList() const {
    return dice.Get() ? *dice.Get() : std::vector<plat::Ref<IDiceView>>{};
}

bool AttackPhaseExecutor::Intercept() {
    bool armed = false;
    for (const auto& die : DiceList())
        if (ShowsSword(die) && !die->Consumed() && IsAttacking(die) && die->Attacks() > 0) armed = true;
    if (!armed) return false;
    return gridController->Exists<IMonsterView>([this](const plat::Ref<IMonsterView>& monster) {
        return gridController->GetDistance(plat::Ref<ITileOccupantView>(monster)) == 1 &&
               !battleRules->IsShielded(monster) && !monster->Dead();
    });
}

// Planning already spends the dice: it lowers their attack counts and marks them consumed, while
// only the two lists are cleared at the start. A second call therefore plans just the attacks that
// are left.
void AttackPhaseExecutor::CreateAttacks() {
    dead_.clear();
    attacks_.clear();
    // Insertion order is irrelevant here: the map is only looked up.
    std::map<const IMonsterView*, int> planned;
    plat::Ref<IMonsterView> target;
    AttackPtr previous;
    bool searching = true;
    for (const auto& die : DiceList()) {
        if (!die) continue;
        // Taken before the loop because each planned hit lowers Attacks().
        const int count = die->Attacks();
        for (int i = 0; i < count; ++i) {
            if (!ShowsSword(die) || die->Consumed() || !IsAttacking(die)) continue;
            if (!searching) break;
            // Hits stay on one monster until the plan kills it. The recorder's target can only
            // serve the first hit: afterwards either the previous monster is still alive in the
            // plan or dead_ is no longer empty. After a kill the search starts from the column of
            // the monster last aimed at.
            if (previous && !Contains(dead_, previous->Monster())) {
                target = previous->Monster();
            } else if (dead_.empty() && gameRecorder->Target()) {
                target = gameRecorder->Target();
            } else {
                const int column = target ? target->Location().x : -1;
                target = battleRules->FindTarget(column, &dead_, 1);
            }
            // The wider search runs only if TestCascade answers false for the kills planned so
            // far; if it answers true, planning stops here and the unspent attacks stay on their
            // dice.
            if (!target && !TestCascade(attacks_)) target = battleRules->FindTarget(-1, &dead_, 0);
            if (!target) {
                // The rest wait on their dice for a later run.
                searching = false;
                break;
            }
            const int damage = battleRules->Damage(target, 1.0f);
            // Damage adds up per monster across dice. With health 5, armour 1 and hits of 3, the
            // first total is 3 and does not kill; the second is 6, reaches 5 + 1 and is the
            // killing blow, unless the monster regenerates.
            const int total = damage + planned[target.Peek()];
            const bool killingBlow = total >= target->Health() + target->Armor() && !target->Regenerate();
            // Must come before the Attack is built, which takes Consumed() as its last-hit flag,
            // and before the count drops. A die with two attacks gives false, then true.
            die->SetConsumed(die->Attacks() == 1);
            planned[target.Peek()] = total;
            auto attack = std::make_shared<Attack>(die, target, damage, killingBlow, die->Consumed());
            attacks_.push_back(attack);
            if (killingBlow) dead_.push_back(target);
            previous = attack;
            die->SetAttacks(die->Attacks() - 1);
        }
    }
}

// Gathers every cell held by the monsters planned to die, since one monster may cover several, and
// puts them to the cascader as a single question.
bool AttackPhaseExecutor::TestCascade(const std::vector<AttackPtr>& attacks) {
    std::vector<kestrel::geom::Coordinate> cells;
    std::vector<kestrel::geom::Coordinate> occupied;
    for (const auto& attack : attacks) {
        if (!attack->KillingBlow()) continue;
        attack->Monster()->GetAllLocation(occupied);
        cells.insert(cells.end(), occupied.begin(), occupied.end());
    }
    return cascader->Vacated(cells, true);
}

plat::Routine AttackPhaseExecutor::DoStart(plat::Ref<IAttackPhase> phase) {
    bool any = false;
    for (const auto& die : DiceList())
        if (ShowsSword(die) && IsAttacking(die) && !die->Consumed()) any = true;
    const IBattleRules::Monsters eligible = battleRules->EligibleTargets();
    const plat::Ref<IDamageContext> savedContext = gameRecorder->DamageContext();
    const float savedScale = timeChanger->TimeScale();
    if (!any || eligible.empty()) {
        gameRecorder->SetDamageContext(savedContext);
        co_return;
    }
    CreateAttacks();
    // The run keeps its own copy because it spans many frames, so its loop and waits do not depend
    // on later changes to attacks_.
    const std::vector<AttackPtr> attacks = attacks_;
    for (std::size_t i = 0; i < attacks.size(); ++i) {
        const AttackPtr attack = attacks[i];
        if (i > 0) {
            const AttackPtr previous = attacks[i - 1];
            // A die's second hit leaves only once its first has landed.
            if (previous->Sword() == attack->Sword())
                co_await plat::WaitUntil(this, [previous] { return previous->Executed(); });
        }
        if (gameRecorder->Target() != attack->Monster()) gameRecorder->SetTarget(attack->Monster(), false);
        plat::GameObject& dieObject = attack->Sword()->GameObject();
        GameObjectRef monsterObject(&attack->Monster()->GameObject());
        plat::Ref<EffectTarget> target;
        if (plat::Ref<IEffectView> view = plat::Cast<IEffectView>(attack->Sword())) {
            target = view->Target(*attack->Monster());
        } else if (plat::Ref<EffectView> component = dieObject.GetComponent<EffectView>()) {
            target = component->Target(*attack->Monster());
        } else {
            TargetOn(dieObject, monsterObject);
        }
        if (target) ApplyOffset(*target, attack->Monster(), phase->TitanOffset());
        // Read before OnRelease can change the die's state, as the delay after the hit needs it
        // too.
        const bool critical = attack->Sword()->State() == DiceState::Critical;
        if (plat::Ref<IEffect> effect = phase->GetEffect(critical)) {
            plat::Ref<IEffector> effector = effect->Play(GameObjectRef(&dieObject));
            // The effect has to reach InvokeTarget: OnHit sets Executed, and the run does not end
            // until every attack has it.
            effector->When(EffectLifecycle::InvokeTarget).Once(this, [this, attack] { OnHit(attack); });
            effector->When(EffectLifecycle::TargetingSourceStart).Once(this, [this, attack] { OnRelease(attack); });
        } else {
            // Without an effect the hit lands at once.
            OnRelease(attack);
            OnHit(attack);
        }
        if (i + 1 < attacks.size()) {
            const float delay = critical ? phase->CriticalAttackDelay() : phase->AttackDelay();
            if (delay > 0.0f) co_await plat::WaitSeconds(delay);
        }
    }
    co_await plat::WaitUntil(this, [attacks] {
        return std::all_of(attacks.begin(), attacks.end(), [](const AttackPtr& a) { return a->Executed(); });
    });
    // Each hit adds SpeedUp to the scale, so three hits at 0.1 take 1.0 to 1.3. It is reset only
    // once all have landed, or a later hit would raise it again.
    timeChanger->SetTimeScale(savedScale);
    co_await plat::WaitWhile(this, [attacks] {
        return std::any_of(attacks.begin(), attacks.end(), [](const AttackPtr& a) {
            return !a->KillingBlow() && a->Monster()->State() == OccupantState::Hurting;
        });
    });
    // A planned kill may fall short (a monster whose damage varies survives it): wait for Detached only where the
    // hit's own answer says it killed, once that answer has come.
    co_await plat::WaitUntil(this, [attacks] {
        return std::all_of(attacks.begin(), attacks.end(), [](const AttackPtr& a) {
            if (!a->KillingBlow()) return true;
            const auto& hit = a->Hit();
            if (hit && hit->IsPending()) return false;
            // A missing promise, or one that settled without resolving, counts as no kill, so the
            // wait does not hold out for a Detached state that may never come.
            const bool killed = hit && hit->IsResolved() && std::get<0>(hit->Result());
            return !killed || a->Monster()->State() == OccupantState::Detached;
        });
    });
    gameRecorder->SetDamageContext(savedContext);
}

void AttackPhaseExecutor::OnHit(const AttackPtr& attack) {
    timeChanger->SetTimeScale(timeChanger->TimeScale() + Phase()->SpeedUp());
    // Set before the damage call so that the hit is dealt under its own sword's context.
    gameRecorder->SetDamageContext(attack->Sword()->SwordContext());
    attack->SetHit(gridController->DamageOccupantP(plat::Ref<ITileOccupantView>(attack->Monster()),
                                                   kestrel::geom::Coordinate::NONE, attack->Damage(), false, true));
    // Marked after the promise is stored, so whoever sees Executed also finds the hit.
    attack->SetExecuted(true);
    if (!attack->KillingBlow()) return;
    plat::Ref<IMonsterView> next;
    auto found = std::find(attacks_.begin(), attacks_.end(), attack);
    // With no further attack planned, the next target is searched from the dead monster's column;
    // it may be null, which clears the recorder's target.
    if (found == attacks_.end() || found + 1 == attacks_.end()) {
        next = battleRules->FindTarget(attack->Monster()->Location().x, &dead_, 1);
    } else {
        next = (*(found + 1))->Monster();
    }
    if (next != gameRecorder->Target()) gameRecorder->SetTarget(next, false);
}

void AttackPhaseExecutor::OnRelease(const AttackPtr& attack) {
    const plat::Ref<IDiceView>& die = attack->Sword();
    // Last is false when planning stopped early. A die with two attacks but one planned hit goes
    // back to Attacking and keeps its remaining attack for a later run.
    if (attack->Last()) {
        die->SetState(DiceState::Resting);
        if (plat::Ref<IFaceView> face = die->ResultFace()) face->SetHighlight(false);
    } else {
        die->SetDoubleSword({});
        die->SetState(DiceState::Attacking);
    }
}

}  // namespace Harrowdel
