/*
 * Aims an attack's effect, plays it and hooks the damage callback to a step of the effect's
 * lifecycle. Both public methods only prepare the target and then share Attack. Attack raises the
 * attacker in the sorting order, and DoDamage lowers it again once the damage is dealt, so the two
 * must stay paired.
 */
#include "game/level/board/monster_attacker.h"

#include <memory>

#include "framework/core/promise_all.h"
#include "game/effects/effect_target.h"
#include "game/effects/effector.h"
#include "game/effects/targeting_effect.h"
#include "game/level/core/monster_view.h"

namespace Harrowdel {

namespace {

bool IsTargeting(const plat::Ref<IEffect>& effect) {
    return effect.IsReadable() && dynamic_cast<ITargetingEffect*>(effect.Peek()) != nullptr;
}

}  // namespace

plat::Ref<plat::IPromise<>> MonsterAttacker::AttackPlayer(const plat::Ref<IMonsterView>& attacker, OnDamage onDamage,
                                                          std::function<bool()> filter) {
    // The health bar has to be made the target before Attack plays the effect. Effects that do not
    // target skip this step.
    if (IsTargeting(attacker->AttackEffect()))
        if (plat::Ref<plat::GameObject> effectee = attacker->Effectee(); effectee) healthBar->TargetFromGrid(*effectee);
    return Attack(attacker, std::move(onDamage), std::move(filter));
}

plat::Ref<plat::IPromise<>> MonsterAttacker::AttackMonster(const plat::Ref<IMonsterView>& attacker,
                                                           const plat::Ref<IMonsterView>& target,
                                                           MonsterDamage onDamage) {
    if (IsTargeting(attacker->AttackEffect()))
        if (plat::Ref<plat::GameObject> effectee = attacker->Effectee(); effectee)
            effectee->GetOrAddComponent<EffectTarget>()->SetTargets(target->Effectee());
    // Without a callback land stays empty, which DoDamage treats as damage already dealt. The
    // lambda holds the target itself so that it is still there when the blow lands.
    OnDamage land;
    if (onDamage) land = [onDamage, target] { return onDamage(target); };
    return Attack(attacker, std::move(land), {});
}

plat::Ref<plat::IPromise<>> MonsterAttacker::Attack(const plat::Ref<IMonsterView>& attacker, OnDamage onDamage,
                                                    std::function<bool()> filter) {
    auto promise = plat::MakePromise<>();
    attacker->Attack();
    occupantSorter->BringToFront(attacker);
    // Nothing waits for the support effect; only the main effect times the attack.
    if (plat::Ref<IEffect> support = attacker->AttackSupportEffect(); support) support->Play(attacker->Effectee());
    plat::Ref<IEffect> effect = attacker->AttackEffect();
    if (!effect) {
        // Nothing to time the blow to: it lands at once.
        DoDamage(onDamage, promise, attacker);
        return promise;
    }
    plat::Ref<IEffector> effector = effect->Play(attacker->Effectee());
    // The blow lands once, at the first landing step that the filter lets through.
    auto landed = std::make_shared<bool>(false);
    // A step the filter refuses leaves the flag unset, so a refusal at ReturnStart still lets End
    // land the blow. Once set, the flag keeps a second step from dealing the damage twice and from
    // lowering the attacker twice.
    auto land = [this, landed, filter, onDamage, promise, attacker] {
        if (*landed || (filter && !filter())) return;
        *landed = true;
        DoDamage(onDamage, promise, attacker);
    };
    if (IsTargeting(effect))
        effector->When(EffectLifecycle::InvokeTarget).Do(this, land);
    else
        effector->When(EffectLifecycle::ReturnStart, EffectLifecycle::End).Do(this, land);
    // The attack is over only when both the damage has been dealt and the effect has finished,
    // whichever comes last.
    return kestrel::promise::All<void>::Of({promise, effector->Promise()});
}

void MonsterAttacker::DoDamage(const OnDamage& onDamage, const plat::Ref<plat::IPromise<>>& promise,
                               const plat::Ref<IMonsterView>& attacker) {
    // A missing callback and a callback that returns no promise are handled alike: the attack
    // resolves at once. Otherwise both the promise and the sorting order wait for the damage to
    // finish.
    plat::Ref<plat::IPromise<>> dealt = onDamage ? onDamage() : plat::Ref<plat::IPromise<>>();
    if (dealt) {
        dealt->Then(this, [this, promise, attacker] {
            promise->Resolve();
            occupantSorter->Return(attacker);
        });
        return;
    }
    promise->Resolve();
    occupantSorter->Return(attacker);
}

}  // namespace Harrowdel
