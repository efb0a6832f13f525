/*
 * Carries out monster skills: hits on the player, heals, charges, locks, dice swaps, self
 * destruction and rage. DoExecute runs first and stores amounts and targets in fields; DoEffect,
 * or an overridden PlaySkillEffect, then ties the outcome to the signals of the effect being
 * played. Since an effect may report both an invoke moment and its end, several kinds hook both
 * and use a flag to let the outcome through once. Kinds that finish later must reach Complete on
 * each path, also when a bar is missing or the monster is gone, because callers poll Done. Heal
 * and Charge hold a phase blocker for their wait instead.
 */
#include "game/level/monsters/monster_skill_executors.h"

#include "game/level/core/titan_view.h"

#include <algorithm>
#include <set>

#include "framework/engine/particle_helpers.h"
#include "framework/util/random.h"
#include "game/dice/dice_state.h"
#include "game/effects/targeting_effect.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_extra_data.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/recipe.h"
#include "game/level/core/targeting.h"
#include "game/level/monsters/recipes.h"
#include "platform/particles/particle_system.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_engine.h"

namespace Harrowdel {

namespace {

// Decided by the effect's runtime type; no effect counts as not targeting.
bool IsTargeting(const plat::Ref<Effect>& effect) {
    return effect && dynamic_cast<ITargetingEffect*>(effect.Get()) != nullptr;
}

// Returns null when the occupant is null or its frame is not readable. Callers must treat null as
// having nothing to raise and still finish their firing.
plat::Ref<IMonsterHealthBar> HealthBarOf(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantFrame> frame = occupant ? occupant->OccupantFrame() : plat::Ref<IOccupantFrame>();
    return frame.IsReadable() ? frame->HealthBar() : plat::Ref<IMonsterHealthBar>();
}

plat::Ref<IMonsterHealthBar> ShieldBarOf(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantFrame> frame = occupant ? occupant->OccupantFrame() : plat::Ref<IOccupantFrame>();
    return frame.IsReadable() ? frame->ShieldBar() : plat::Ref<IMonsterHealthBar>();
}

plat::Ref<IOccupantCounter> CounterOf(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantFrame> frame = occupant ? occupant->OccupantFrame() : plat::Ref<IOccupantFrame>();
    return frame.IsReadable() ? frame->Counter() : plat::Ref<IOccupantCounter>();
}

// A copy of a particle template, or none when the template is missing.
plat::Ref<plat::ParticleSystem> Particles(kestrel::io::PrefabHandle<>& handle, plat::Transform* parent) {
    // An unloaded template gives null instead of waiting for the load, so callers need a path that
    // works without particles.
    if (handle.Empty() || !handle.Loaded()) return {};
    plat::Ref<plat::GameObject> copy = handle.Get(true, parent);
    return copy ? copy->GetComponent<plat::ParticleSystem>() : plat::Ref<plat::ParticleSystem>();
}

// The face whose rolls feed an indicator of the type.
FaceType ChargeFaceOf(SkillChargeType type) {
    switch (type) {
        case SkillChargeType::Magic:
            return FaceType::Lightning;
        case SkillChargeType::Luck:
            return FaceType::Star;
        case SkillChargeType::Spirit:
            break;
    }
    return FaceType::Spiral;
}

// Whether the indicator's record lists the face among its charge faces; without a record, by its charge type.
bool TakesFace(ISkillChargeIndicator& indicator, FaceType face) {
    // The record wins over the charge type, so an indicator with a record may take several faces,
    // or none when its list is empty.
    if (auto record = plat::Cast<ISkillChargeRecipe>(indicator.GetRecipe())) {
        const auto& faces = record->ChargeFaces();
        return std::find(faces.begin(), faces.end(), face) != faces.end();
    }
    // For example, a Luck indicator without a record takes Star and refuses Lightning.
    return ChargeFaceOf(indicator.Type()) == face;
}

template <class T>
T RandomOf(const std::vector<T>& items) {
    // An empty list gives a default T, which is a null reference for views; ChooseTarget passes
    // that on as having no target.
    if (items.empty()) return T();
    // Drawn from the game play's source of chance, so that a seeded game picks the same each time.
    return items[static_cast<std::size_t>(kestrel::util::PlayRandom().Range(0, static_cast<int>(items.size())))];
}

}  // namespace

// Called once a skill has changed a monster's armor. It flags the active recipe for a refresh only
// if that recipe is an armor recipe; other recipes are left alone.
void RequestArmorRecipeRefresh(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IRecipeExecutor> recipe = occupant ? occupant->ActiveRecipe() : plat::Ref<IRecipeExecutor>();
    if (recipe.IsReadable() && plat::Cast<IArmorRecipe>(recipe->RecipeBase())) recipe->SetForceRefresh(true);
}

// Lightning bolt

template <class I>
void LightningBoltExecutor<I>::DoExecute() {
    // The damage is fixed here and read later in DoEffect, so this has to run before the effect is
    // played.
    plat::Ref<IMonsterView> monster = Monster();
    if (AnimationOnExecute() && monster) monster->Play(OccupantAnimation::Skill);
    damage = ForcedDamage(battleRules->ForceMultiplier(), this->Skill()->Damage());
    // The aim is set now because a targeting effect needs its target before it starts playing.
    if (monster && IsTargeting(this->Skill()->ActivateEffect()))
        if (plat::Ref<plat::GameObject> effectee = monster->Effectee()) healthBar->TargetFromGrid(*effectee);
}

template <class I>
void LightningBoltExecutor<I>::DoEffect(const plat::Ref<IEffector>& effector) {
    plat::Ref<IMonsterView> monster = Monster();
    // With no effect there is no signal to wait for, so the hit lands at once.
    if (!effector) {
        onDamagePlayer(damage, monster);
        return;
    }
    // The hit lands at the skill's invoke moment, in the middle of the effect; the flag stops a
    // repeat of that signal, or the effect's end, from dealing it again.
    effector->When(this->Skill()->Invoke()).Once(this, [this, monster] {
        if (onDamageCalled) return;
        onDamageCalled = true;
        onDamagePlayer(damage, monster);
    });
    // A cancelled effect still deals the hit, once.
    effector->OnComplete(this, [this, monster] {
        if (!onDamageCalled) onDamagePlayer(damage, monster);
        // Cleared at the end so that a later firing of the same executor can deal its own hit.
        onDamageCalled = false;
    });
}

// The template's bodies are in this source file, so each data type used with it needs an
// instantiation here, or the link fails.
template class LightningBoltExecutor<ILightningBolt>;
template class LightningBoltExecutor<CurseDice>;
template class LightningBoltExecutor<DrainPlayerLife>;

void TitanSkillExecutor::DoExecute() {
    plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(Occupant());
    // Entering the level state comes before GetDamage, because the skill keeps a count of firings
    // that has to belong to this level first.
    levelState->Enter(*Skill());
    // A skill that may not be interrupted lifts the stun before its animation plays.
    if (!Skill()->Interruptable() && monster) monster->RemoveStun();
    if (AnimationOnExecute() && monster) monster->Play(OccupantAnimation::Skill);
    damage = Skill()->GetDamage(battleRules->StartHealth());
    if (monster && IsTargeting(Skill()->ActivateEffect()))
        if (plat::Ref<plat::GameObject> effectee = monster->Effectee()) healthBar->TargetFromGrid(*effectee);
}

// Both endings lead to Finish: directly when there is no effect, otherwise from the effect's end.
// The invoke signal deals the hit but does not finish the firing.
void TitanSkillExecutor::DoEffect(const plat::Ref<IEffector>& effector) {
    plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(Occupant());
    if (!effector) {
        onDamagePlayer(damage, monster);
        Finish();
        return;
    }
    effector->When(Skill()->Invoke()).Once(this, [this, monster] {
        if (onDamageCalled) return;
        onDamageCalled = true;
        onDamagePlayer(damage, monster);
    });
    // A cancelled effect still deals the hit, once.
    effector->OnComplete(this, [this, monster] {
        if (!onDamageCalled) onDamagePlayer(damage, monster);
        onDamageCalled = false;
        Finish();
    });
}

// The boost is applied after the dispatch and the amount was computed in DoExecute, so this hit
// does not include it; it counts from later damage on.
void TitanSkillExecutor::onDamagePlayer(int amount, const plat::Ref<IMonsterView>& occupant) {
    damaged->Dispatch(amount, plat::Ref<ITileOccupantView>(occupant), true);
    if (plat::Ref<ITitanView> titan = plat::Cast<ITitanView>(occupant))
        titan->IncreaseDamage(Skill()->NormalDamageBoost());
}

// Raises the skill's count after the hit has been dealt. If the count was 2 while the damage was
// worked out, 3 is stored for the next firing.
void TitanSkillExecutor::Finish() {
    Skill()->SetIncreaseIncrement(Skill()->IncreaseIncrement() + 1);
    Complete();
}

// Resets the guard for this firing, then lets whichever comes first, the invoke signal or the
// effect's end, do the recovery.
void TitanRecoverShieldsExecutor::DoEffect(const plat::Ref<IEffector>& effector) {
    invoked = false;
    if (!effector) {
        Recover();
        return;
    }
    effector->When(Skill()->Invoke()).Once(this, [this] { Recover(); });
    effector->OnComplete(this, [this] { Recover(); });
}

// Complete is called even when the occupant is no titan, since otherwise the callers would go on
// waiting.
void TitanRecoverShieldsExecutor::Recover() {
    if (invoked) return;
    invoked = true;
    if (plat::Ref<ITitanView> titan = plat::Cast<ITitanView>(Occupant())) {
        titan->RecoverDestroyedShields(Skill()->DestroyedShields());
        titan->RecoverExposedShields(Skill()->ExposedShields());
    }
    Complete();
}

// The hit goes out at once, but the firing completes only when the promise for the added curses
// resolves.
void CurseDiceExecutor::onDamagePlayer(int amount, const plat::Ref<IMonsterView>& occupant) {
    damaged->Dispatch(amount, plat::Ref<ITileOccupantView>(occupant), true);
    diceCurser->AddCurses(*Skill())->Then(this, [this] { Complete(); });
}

void DrainPlayerLifeExecutor::onDamagePlayer(int amount, const plat::Ref<IMonsterView>& occupant) {
    // Shields that cover the whole hit stop the drain. With an amount of 2, two shields mean a
    // plain hit, while one shield lets the monster heal too.
    if (healthBar->NumShields() >= amount || !occupant) {
        damaged->Dispatch(amount, plat::Ref<ITileOccupantView>(occupant), true);
        Complete();
        return;
    }
    // The drain amount is given in bar steps and the bar counts in damage units, so it is
    // converted first.
    const int heal = battleRules->BarStepsToDamage(Skill()->DrainAmount());
    auto raise = [this, occupant, heal] {
        plat::Ref<IMonsterHealthBar> bar = HealthBarOf(plat::Ref<ITileOccupantView>(occupant));
        // This may run after the particles have flown, when the monster can already be detached;
        // the firing must still complete.
        if (!bar || !occupant->Attached()) {
            Complete();
            return;
        }
        bar->SetValue(bar->Current() + heal)->Finally(this, [this] { Complete(); });
    };
    plat::Ref<IParticleAttractor> attractor;
    // The attractor becomes a child of the monster at its local origin, so the particles are drawn
    // to wherever the monster stands.
    if (!Skill()->healthAttractor.Empty() && Skill()->healthAttractor.Loaded())
        if (plat::Ref<plat::GameObject> copy =
                Skill()->healthAttractor.Get(true, &occupant->GameObject().Transform())) {
            copy->Transform().SetLocalPosition(glm::vec3(0.0f));
            attractor = copy->GetComponent<ParticleAttractor>();
        }
    plat::Ref<plat::ParticleSystem> blood = Particles(Skill()->bloodParticles, nullptr);
    // The flight needs both the attractor and the blood particles. If either is missing the bar
    // rises straight away, so the heal does not depend on the assets.
    if (attractor && blood) {
        healer->HealOccupant(attractor, blood, heal, raise);
    } else {
        raise();
    }
    // The hit does not wait for the heal. Completion is left to the raise step, which covers its
    // own early exits.
    damaged->Dispatch(amount, plat::Ref<ITileOccupantView>(occupant), true);
}

// Healing

void HealExecutor::DoExecute() {
    // The blocker is added before the heal starts and removed when its promise settles either way.
    // The same reference serves for both calls, so that Remove matches what Add put in.
    plat::Ref<IPhaseStartBlocker> self(this);
    phaseBlockers->Add(self);
    plat::Ref<ITileOccupantView> occupant = Occupant();
    auto heal = plat::Cast<Heal>(Executable());
    plat::Ref<plat::ParticleSystem> particles = heal ? Particles(heal->healParticles, nullptr) : nullptr;
    plat::Ref<plat::GameObject> origin = occupant ? occupant->Effectee() : plat::Ref<plat::GameObject>();
    healer->Heal(origin.Get(), particles, Skill()->HealAmount())->Finally(this, [this, self] {
        phaseBlockers->Remove(self);
    });
}

// Sends a pulse over the grid from the first occupant and heals each monster as it is reached. The
// firing completes when the pulse ends, not when the raised bars come to rest.
void HealMonstersExecutor::DoEffect(const plat::Ref<IEffector>&) {
    plat::Ref<ITileOccupantView> origin = Occupant();
    if (!origin) {
        Complete();
        return;
    }
    if (!Skill()->DontAnimate()) origin->Play(OccupantAnimation::Skill);
    // Converted once, before the pulse, so each monster reached gets the same amount.
    const int amount = battleRules->BarStepsToDamage(Skill()->HealAmount());
    // The pulse reaches a large monster once per cell; it is healed once.
    auto healed = std::make_shared<std::set<const void*>>();
    auto pulse = gridPulse->Start<IMonsterView>(
        origin, Skill()->PulseSpeed(), Skill()->HealDelay(),
        [this, origin, amount, healed](const plat::Ref<IMonsterView>& monster, kestrel::geom::Coordinate) {
            // The healer does not heal itself.
            if (!monster || plat::Ref<ITileOccupantView>(monster) == origin) return;
            // The insert fails for a view that is already in the set, which is how further cells
            // of a large monster are skipped.
            if (!healed->insert(plat::Ref<ITileOccupantView>(monster).Identity()).second) return;
            HealMonster(monster, amount);
        });
    pulse.completion->Finally(this, [this] { Complete(); });
}

// Heals armor if the monster has any, otherwise health. The attachment check is needed because the
// pulse takes time and a monster may have left the grid before it is reached.
void HealMonstersExecutor::HealMonster(const plat::Ref<IMonsterView>& monster, int amount) {
    if (!monster->Attached()) return;
    if (plat::Ref<IEffect> effect = Skill()->HealEffect())
        if (plat::Ref<plat::GameObject> effectee = monster->Effectee()) effect->Play(effectee);
    plat::Ref<ITileOccupantView> view(monster);
    // Health stops at the bar's maximum: 8 health plus 4 on a bar of 10 gives 10.
    if (monster->Armor() < 1) {
        if (plat::Ref<IMonsterHealthBar> bar = HealthBarOf(view))
            bar->SetValue(std::min(monster->Health() + amount, bar->Max()), bar->IncreaseEffect());
        return;
    }
    if (plat::Ref<IMonsterHealthBar> bar = ShieldBarOf(view)) {
        // Armor may pass the old maximum, which is raised first so that the bar can hold the
        // value. Armor 3 plus 4 on a bar of 5 sets the maximum to 7 and then the value to 7.
        const int armor = monster->Armor() + amount;
        if (armor > bar->Max()) bar->SetMax(armor);
        bar->SetValue(armor, bar->IncreaseEffect());
    }
}

// Picks a visible, attached monster whose health is below its bar's absolute maximum. When the
// skill puts damaged monsters first, the draw is among those under their initial health, and falls
// back to the wider list if there are none. Returns null when nobody can be healed.
plat::Ref<IMonsterView> TotemHealExecutor::ChooseTarget() {
    std::vector<plat::Ref<IMonsterView>> visible;
    gridController->GetVisibleOccupants<IMonsterView>(visible);
    std::vector<plat::Ref<IMonsterView>> candidates;
    std::vector<plat::Ref<IMonsterView>> damaged;
    for (const auto& monster : visible) {
        // Occupants that started without health are passed over.
        if (!monster->Attached() || monster->InitialHealth() < 1) continue;
        plat::Ref<IMonsterHealthBar> bar = HealthBarOf(plat::Ref<ITileOccupantView>(monster));
        if (!bar || monster->Health() >= bar->AbsoluteMaxValue()) continue;
        candidates.push_back(monster);
        if (Skill()->PriorityDamaged() && monster->Health() < monster->InitialHealthValue()) damaged.push_back(monster);
    }
    if (!damaged.empty()) return RandomOf(damaged);
    return RandomOf(candidates);
}

// Replaces the shared version because the target must be chosen and aimed at before the effect
// plays. The effect starts from the totem, whichever occupant was passed in, and DoEffect is not
// called from here.
plat::Ref<IEffector> TotemHealExecutor::PlaySkillEffect(const plat::Ref<ITileOccupantView>&) {
    plat::Ref<ITileOccupantView> totem = Occupant();
    if (!totem) {
        Complete();
        return {};
    }
    plat::Ref<IMonsterView> target = ChooseTarget();
    totem->Play(OccupantAnimation::Skill);
    plat::GameObject& totemObject = totem->GameObject();
    // With nobody to heal, the totem shows its cancel effect and the firing completes after it, or
    // at once if there is none.
    if (!target) {
        plat::Ref<IEffect> cancel = Skill()->HealCancelEffect();
        plat::Ref<IEffector> effector = cancel ? cancel->Play(plat::Ref<plat::GameObject>(&totemObject)) : nullptr;
        if (effector)
            effector->Then(this, [this] { Complete(); });
        else
            Complete();
        return effector;
    }
    // Aiming comes before Play, since a targeting effect needs to know where to go.
    TargetOn(totemObject, target->Effectee());
    plat::Ref<Effect> activate = Skill()->ActivateEffect();
    if (!activate) {
        HealTarget(target);
        return {};
    }
    plat::Ref<IEffector> effector = activate->Play(plat::Ref<plat::GameObject>(&totemObject));
    if (!effector) {
        HealTarget(target);
        return {};
    }
    if (IsTargeting(activate)) {
        // Both hooks may fire; the guard in HealTarget lets the first one heal.
        effector->When(EffectLifecycle::InvokeTarget).Once(this, [this, target] { HealTarget(target); });
        // An effect that never reached its target still mends it at its end.
        effector->OnComplete(this, [this, target] { HealTarget(target); });
    } else {
        effector->OnComplete(this, [this, target] { HealTarget(target); });
    }
    return effector;
}

void TotemHealExecutor::DoEffect(const plat::Ref<IEffector>& effector) {
    // Reached only when another skill plays the effect (a multi-skill): mend when that effect ends.
    plat::Ref<IMonsterView> target = ChooseTarget();
    if (!target) {
        Complete();
        return;
    }
    if (effector)
        effector->OnComplete(this, [this, target] { HealTarget(target); });
    else
        HealTarget(target);
}

// Heals once, however many signals arrive. The bar is raised after the heal effect has finished,
// or immediately when no effect plays, and the firing completes when the bar has settled.
void TotemHealExecutor::HealTarget(const plat::Ref<IMonsterView>& monster) {
    if (healed_) return;
    healed_ = true;
    const int amount = battleRules->BarStepsToDamage(static_cast<float>(Skill()->HealAmount()));
    auto raise = [this, monster, amount] {
        plat::Ref<IMonsterHealthBar> bar = HealthBarOf(plat::Ref<ITileOccupantView>(monster));
        // Checked again here because the monster may have been detached while the effect was
        // playing.
        if (!bar || !monster->Attached()) {
            Complete();
            return;
        }
        bar->SetValue(std::min(bar->Current() + amount, bar->Max()), bar->IncreaseEffect())->Finally(this, [this] {
            Complete();
        });
    };
    plat::Ref<IEffect> effect = Skill()->HealOccupantEffect();
    plat::Ref<IEffector> effector =
        effect && monster->Attached() ? effect->Play(plat::Ref<plat::GameObject>(&monster->GameObject())) : nullptr;
    if (effector)
        effector->Then(this, raise);
    else
        raise();
}

// Charge, locks and dice

void ChargeExecutor::DoExecute() {
    // Charges the indicators of the level's dice that take the skill's face. Dice without an
    // indicator and indicators that are already full are skipped. The charging itself is done by
    // whoever listens to the dispatched payload.
    plat::Ref<IPhaseStartBlocker> self(this);
    phaseBlockers->Add(self);
    // This short wait applies when no indicator is charged; otherwise the animation time of the
    // last one charged replaces it.
    float release = 0.2f;
    const LevelDiceViews& list = dice.Get();
    std::vector<plat::Ref<IDiceView>> team = list ? *list : std::vector<plat::Ref<IDiceView>>();
    for (const auto& die : team) {
        plat::Ref<ISkillChargeIndicator> indicator = die ? skills->GetIndicator(die) : nullptr;
        if (!indicator || indicator->Full()) continue;
        if (!TakesFace(*indicator, Skill()->Face())) continue;
        // The payload carries the value to reach, not the step: a value of 2 with an amount of 3
        // sends 5.
        const int target = indicator->Value() + Skill()->Amount();
        release = indicator->GetAnimDuration(target);
        SkillChargePayload payload;
        payload.dice = die;
        payload.execute = true;
        payload.chargeTo = target;
        payload.activate = true;
        payload.animate = true;
        skills->SkillCharged().Dispatch(payload);
    }
    // The blocker stays until the charge animation has had its time.
    plat::Tweens().DelayedCall(release, this, [this, self] { phaseBlockers->Remove(self); });
}

// Use by an item is held by a phase blocker in DoExecute, so only a monster's firing has to keep
// its callers waiting here.
void GiveLocksExecutor::SetReady() {
    if (!IsExecutedByItem()) Pending();
}

plat::Ref<IEffect> GiveLocksExecutor::LocksEffect() {
    const plat::Ref<kestrel::io::IResourceManager>& resources = resourceManager.Get();
    return resources.IsReadable() ? Skill()->LocksIncreaseEffect(*resources) : plat::Ref<IEffect>();
}

// A negative count passed to UseLocks gives locks. A skill with 3 locks yields min(-3, owned) = -3
// and gives three; a skill with -5 against 2 owned yields min(5, 2) = 2 and takes two.
void GiveLocksExecutor::ApplyLocks() {
    // Gives any number of locks, above the maximum too, and takes at most what the player has.
    const int amount = std::min(-Skill()->Locks(), locks->Locks());
    gameRecorder->UseLocks(amount, true, true);
}

// The item path: the locks are applied once the locks effect has ended, and the blocker is removed
// after that. A monster's firing leaves here and does its work in DoEffect.
void GiveLocksExecutor::DoExecute() {
    if (!IsExecutedByItem()) return;
    plat::Ref<IPhaseStartBlocker> self(this);
    phaseBlockers->Add(self);
    plat::Ref<IEffect> effect = LocksEffect();
    plat::Ref<IEffector> effector = effect ? effect->Play(plat::Ref<plat::GameObject>(&locks->GameObject())) : nullptr;
    auto finish = [this, self] {
        ApplyLocks();
        phaseBlockers->Remove(self);
    };
    if (effector)
        effector->Then(this, finish);
    else
        finish();
}

// The monster path, the counterpart of DoExecute. The guard is reset first, because both hooks
// below call Give.
void GiveLocksExecutor::DoEffect(const plat::Ref<IEffector>& effector) {
    if (IsExecutedByItem()) return;
    invoked = false;
    if (!effector) {
        Give();
        return;
    }
    effector->When(Skill()->Invoke()).Once(this, [this] { Give(); });
    effector->OnComplete(this, [this] { Give(); });
}

// Runs once per firing. The locks change after their own effect has ended, and only then does the
// firing complete.
void GiveLocksExecutor::Give() {
    if (invoked) return;
    invoked = true;
    plat::Ref<IEffect> effect = LocksEffect();
    plat::Ref<IEffector> effector = effect ? effect->Play(plat::Ref<plat::GameObject>(&locks->GameObject())) : nullptr;
    auto finish = [this] {
        ApplyLocks();
        Complete();
    };
    if (effector)
        effector->Then(this, finish);
    else
        finish();
}

// Swaps the dice in the game's data now and leaves the exchange on screen to ShowReplacer. Each
// early return leaves the fields unset, which DoEffect checks before it does anything.
void ReplaceDiceExecutor::DoExecute() {
    const LevelDiceViews& list = dice.Get();
    if (!list) return;
    std::vector<plat::Ref<IDiceView>> candidates;
    for (const auto& die : *list)
        if (die && !die->Replacement()) candidates.push_back(die);
    if (candidates.empty()) return;
    plat::Ref<IDiceView> out = RandomOf(candidates);
    plat::Ref<IDiceView> in = diceBuilder->Create(Skill()->ReplaceWith(), 1, 1, true);
    if (!in) return;
    replaced = out;
    replacer = in;
    // The new die takes over the old one's state before the old one is put to rest; in the other
    // order it would inherit Resting.
    replacer->SetState(replaced->State());
    replaced->SetState(DiceState::Resting);
    gameRecorder->Replace(replaced, replacer);
    // This changes the level's shared list in place, so other users of the list see the new die
    // from here on.
    std::replace(list->begin(), list->end(), replaced, replacer);
    plat::Ref<ITileOccupantView> occupant = Occupant();
    if (occupant && IsTargeting(Skill()->ActivateEffect()))
        TargetOn(occupant->GameObject(), plat::Ref<plat::GameObject>(&replaced->GameObject()));
}

void ReplaceDiceExecutor::DoEffect(const plat::Ref<IEffector>& effector) {
    if (!replaced || !replacer) return;
    if (!effector) {
        // Without an effect the new die shows at once, so the team never lacks a die on screen.
        ShowReplacer();
        return;
    }
    effector->When(EffectLifecycle::InvokeTarget).Once(this, [this] { ShowReplacer(); });
    effector->OnComplete(this, [this] { ShowReplacer(); });
}

// Puts the new die exactly where the old one is, then switches which of the two is active. Both
// the target signal and the effect's end lead here, and the flag lets the first one act.
void ReplaceDiceExecutor::ShowReplacer() {
    if (shown_ || !replaced || !replacer) return;
    shown_ = true;
    plat::Transform& from = replaced->GameObject().Transform();
    plat::Transform& to = replacer->GameObject().Transform();
    // The parent is set first, because the local scale set below is relative to it.
    to.SetParent(from.Parent(), false);
    to.SetPosition(from.Position());
    to.SetRotation(from.Rotation());
    to.SetLocalScale(from.LocalScale());
    replacer->GameObject().SetActive(true);
    replaced->GameObject().SetActive(false);
}

// Self destruction

void SelfDestructionExecutor::DoExecute() {
    // Callers are held from here until the monster has been removed, and the flags of an earlier
    // firing are cleared.
    Pending();
    dealt_ = false;
    ended_ = false;
    plat::Ref<ITileOccupantView> occupant = Occupant();
    // With the armor option the damage is multiplied by the armor in bar steps: armor worth 3
    // steps and a forced damage of 4 make 12. Without armor, or without an occupant, the factor is
    // 0 and no hit is sent.
    int factor = 1;
    if (Skill()->MultiplyDamageByArmor())
        factor = occupant ? RoundHalfEven(battleRules->DamageToBarSteps(occupant->Armor())) : 0;
    damage = factor * ForcedDamage(battleRules->ForceMultiplier(), Skill()->Damage());
    if (occupant && IsTargeting(Skill()->ActivateEffect()))
        if (plat::Ref<plat::GameObject> effectee = occupant->Effectee()) healthBar->TargetFromGrid(*effectee);
    // Fired on destroy, only this runs: nobody plays the effect, so the blast deals nothing and nothing waits.
    if (occupant && !occupant->Attached()) Complete();
}

// The hit lands when the effect reaches its target and the monster is removed when the effect
// ends. An effect that ends without reaching the target deals the hit first and then removes the
// monster.
void SelfDestructionExecutor::DoEffect(const plat::Ref<IEffector>& effector) {
    if (!effector) {
        DamagePlayer(damage, false);
        End();
        return;
    }
    effector->When(EffectLifecycle::InvokeTarget).Once(this, [this] { DamagePlayer(damage, false); });
    effector->OnComplete(this, [this] {
        DamagePlayer(damage, dealt_);
        End();
    });
}

// Marks the hit as dealt even when the amount is 0, so a later signal cannot send one.
void SelfDestructionExecutor::DamagePlayer(int amount, bool alreadyDamaged) {
    if (alreadyDamaged || dealt_) return;
    dealt_ = true;
    if (amount != 0) damaged->Dispatch(amount, Occupant(), true);
}

// Destroys the occupant through the grid. Loot, frame flags and replacement are all set up before
// DamageOccupant, because the removal makes use of them.
void SelfDestructionExecutor::End() {
    if (ended_) return;
    ended_ = true;
    plat::Ref<ITileOccupantView> occupant = Occupant();
    if (!occupant || !occupant->Attached()) {
        Complete();
        return;
    }
    if (Skill()->RemoveLoot()) occupant->ClearLoot();
    // The listener has to be in place before the damage, as the detachment may happen during that
    // call.
    occupant->OccupantStateChange().AddListener(this, &SelfDestructionExecutor::OnDetach);
    if (plat::Ref<IOccupantFrame> frame = occupant->OccupantFrame(); frame.IsReadable()) {
        frame->SetDestroySilently(Skill()->DestroyFrameSilently());
        frame->SetDamageSilently(Skill()->DamageFrameSilently());
    }
    // An empty group sets nothing here, so a transformation prepared earlier, as by the hex
    // revert, stays in force.
    const auto& group = Skill()->ReplaceGroup();
    if (group && !group->ItemTransformations().empty()) {
        occupant->SetReplaceable(true);
        occupant->SetTransformTo(group);
    }
    // Damage equal to the full health is dealt, whatever health is left.
    gridController->DamageOccupant(occupant, kestrel::geom::Coordinate::NONE, occupant->FullHealth(), true, true, {},
                                   Skill()->OverrideDeathEffect());
}

// Waits for the change to Detached and ignores other states. The listener is removed at once so
// that it does not react to a later change.
void SelfDestructionExecutor::OnDetach(plat::Ref<ITileOccupantView> occupant, OccupantState, OccupantState to) {
    if (to != OccupantState::Detached) return;
    occupant->OccupantStateChange().RemoveListener(this, &SelfDestructionExecutor::OnDetach);
    plat::Ref<ITileOccupantSettings> settings = occupant->Settings();
    if (settings && settings->ExplicitReplace()) {
        Complete();
        return;
    }
    // Completion is handed to the phase yield, so it comes when that resumes; an occupant with
    // explicit replacement completes directly above.
    phases->Yield()->Dispatch(Resume(this, [this] { Complete(); }), plat::Ref<IPhase>());
}

// Turns a living occupant back into the group stored in its extra data, then runs the usual self
// destruction. The data is cleared after use so that the same revert is not set up twice.
void HexRevertExecutor::DoExecute() {
    plat::Ref<ITileOccupantView> occupant = Occupant();
    if (occupant && occupant->Health() > 0)
        if (auto group = plat::Cast<ReplaceGroupData>(occupant->ExtraData())) {
            occupant->SetReplaceable(true);
            occupant->SetTransformTo(group->group);
            occupant->SetExtraData({});
        }
    SelfDestructionExecutor::DoExecute();
}

// Multi skill and refresh armor

void MultiSkillExecutor::SetReady() {
    // Builds one executor per child skill. Occupants are set before SetReady because a nested
    // multi skill copies its own occupants to its children at that point.
    std::vector<plat::Ref<ITileOccupantView>> copied;
    for (const auto& occupant : occupants) copied.emplace_back(occupant);
    executors.clear();
    for (int i = 0; i < Skill()->SkillCount(); ++i) {
        plat::Ref<IMonsterSkillExecutor> executor = monsterSkillProvider->Executor(Skill()->GetSkill(i));
        // A child without an executor is left out, so it cannot hold up the completion test.
        if (!executor) continue;
        executor->SetOccupants(copied);
        executor->SetReady();
        executors.push_back(executor);
    }
    // The firing is done when the children are; this test replaces the one set by Pending or
    // Complete.
    isDone = [this] { return AllDone(); };
}

void MultiSkillExecutor::DoExecute() {
    for (const auto& executor : executors) executor->Execute();
}

// One effect, that of the multi skill itself, is played for the whole group. Each child gets its
// effector through DoEffect, and must also cope with a null one.
plat::Ref<IEffector> MultiSkillExecutor::PlaySkillEffect(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IEffector> effector = MonsterSkillExecutor::PlaySkillEffect(occupant);
    for (const auto& executor : executors) executor->DoEffect(effector);
    return effector;
}

// True for an empty list, so a multi skill without usable children does not keep its callers
// waiting.
bool MultiSkillExecutor::AllDone() const {
    return std::all_of(executors.begin(), executors.end(), [](const auto& executor) { return executor->Done(); });
}

// Refused while the monster still has armor, so the skill serves to restore armor that is used up.
bool RefreshArmorExecutor::Enableable() {
    plat::Ref<ITileOccupantView> occupant = Occupant();
    return occupant && occupant->Armor() < 1;
}

void RefreshArmorExecutor::DoExecute() {
    Pending();
    plat::Ref<ITileOccupantView> monster = Occupant();
    plat::Ref<IMonsterHealthBar> bar = ShieldBarOf(monster);
    if (!bar) {
        Complete();
        return;
    }
    // The counter and the recipe are updated only when the bar has settled, and the monster is
    // captured so that they belong to the one whose bar was raised.
    bar->SetValue(bar->Max(), bar->IncreaseEffect())->Finally(this, [this, monster] {
        if (plat::Ref<IOccupantCounter> counter = CounterOf(monster)) {
            counter->SetEnabled(false);
            counter->SetCountDown(Skill()->Duration());
        }
        RequestArmorRecipeRefresh(monster);
        Complete();
    });
}

// Rage

int RageExecutor::CalculateAddition(int current, int add, int max) {
    // Limits an addition so that the sum stays within max; a max of 0 or less means no limit.
    // Current 3, add 4 and max 5 give 2, and a current already above max gives 0.
    const int result = max > 0 && current + add >= max ? max - current : add;
    return std::max(result, 0);
}

// Rage's settings count in bar steps while monsters store armor in damage units; this and FromReal
// convert between the two.
int RageExecutor::ToReal(int steps) const {
    return battleRules->BarStepsToDamage(static_cast<float>(steps));
}

int RageExecutor::FromReal(int armor) const {
    return RoundHalfEven(battleRules->DamageToBarSteps(armor));
}

// Works in bar steps. At 2 steps with an add of 3 and a maximum of 4, the target is 4 and the
// result 2; a maximum below 1 sets no limit. A monster already above the maximum gets 0, not a
// loss.
int RageExecutor::ArmorToAdd() {
    if (Skill()->ArmorAdd() < 1) return 0;
    plat::Ref<ITileOccupantView> monster = Occupant();
    const int current = monster ? FromReal(monster->Armor()) : 0;
    int target = current + Skill()->ArmorAdd();
    if (Skill()->ArmorMax() >= 1) target = std::min(target, Skill()->ArmorMax());
    return std::max(target - current, 0);
}

bool RageExecutor::BoostAttack() const {
    return Occupant() && Skill()->AttackAdd() > 0;
}

// The skill can be enabled when it would change something, be it armor or attack.
bool RageExecutor::Enableable() {
    return ArmorToAdd() > 0 || BoostAttack();
}

void RageExecutor::DoExecute() {
    Pending();
    plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(Occupant());
    if (!monster) {
        Complete();
        return;
    }
    // The armor step, then the attack step, one after the other.
    auto chain = plat::MakePromise<>();
    const int steps = ArmorToAdd();
    plat::Ref<IEffect> armorEffect = Skill()->ArmorEffect();
    plat::Ref<IEffect> attackEffect = Skill()->AttackEffect();
    const bool boost = BoostAttack();
    // The status is added before either effect plays, so the attack bonus does not wait for the
    // animations.
    if (boost) monster->AddStatus(plat::New<RageStatus>(Skill()->AttackAdd(), lang->Get(Skill()->NameKey())));
    auto attackStep = [this, monster, attackEffect, boost] {
        plat::Ref<IEffector> effector =
            boost && attackEffect ? attackEffect->Play(plat::Ref<plat::GameObject>(&monster->GameObject())) : nullptr;
        if (effector)
            effector->Then(this, [this] { AfterExecute(); });
        else
            AfterExecute();
    };
    // With no armor to add, the attack step starts directly and also takes care of completion.
    if (steps <= 0) {
        attackStep();
        return;
    }
    // Only the added steps are converted, so the armor already there is not altered by rounding.
    const int armor = monster->Armor() + ToReal(steps);
    plat::Ref<IMonsterHealthBar> bar = ShieldBarOf(plat::Ref<ITileOccupantView>(monster));
    // The bar starts to move first. The attack step then waits for the armor effect if one plays,
    // else for the bar, and starts at once if there is neither.
    plat::Ref<plat::Promise<>> barMoved = bar ? bar->SetValue(armor, bar->IncreaseEffect()) : nullptr;
    plat::Ref<IEffector> effector =
        armorEffect ? armorEffect->Play(plat::Ref<plat::GameObject>(&monster->GameObject())) : nullptr;
    if (effector)
        effector->Then(this, attackStep);
    else if (barMoved)
        barMoved->Finally(this, attackStep);
    else
        attackStep();
}

// The common end of both steps. The counter is switched off and given the skill's duration, and an
// armor recipe is told to refresh, before callers see the firing as done.
void RageExecutor::AfterExecute() {
    plat::Ref<ITileOccupantView> monster = Occupant();
    if (plat::Ref<IOccupantCounter> counter = CounterOf(monster)) {
        counter->SetEnabled(false);
        counter->SetCountDown(Skill()->Duration());
    }
    RequestArmorRecipeRefresh(monster);
    Complete();
}

}  // namespace Harrowdel
