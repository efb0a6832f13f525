/*
 * Gives the player extra dice locks after two effects have played in turn. ExecuteSkill aims at
 * the locks counter and plays the activation effect; when that is done the increase effect plays
 * on the counter, and then the locks are handed to the game recorder and the skill ends. The
 * increase effect must have been loaded by LoadResources, or the accessor gives an empty
 * reference.
 */
#include "game/level/skills/constriction.h"

#include "framework/io/resource_manager.h"
#include "game/level/skills/skill_texts.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(ConstrictionLevel, PlayerSkillLevel, extraLocks);
// The stage list sits in the shared base of skills with records of this kind.
PLAT_REGISTER(PlayerSkillOf<ConstrictionLevel>, PlayerSkill, levels);
PLAT_REGISTER(Constriction, PlayerSkillOf<ConstrictionLevel>, locksIncreaseEffect);

std::string Constriction::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("ConstrictionSkill");
}

std::string Constriction::GetDescription(kestrel::ILangBase& lang, int level) const {
    const ConstrictionLevel* stage = Stage(level);
    if (!stage) return {};
    return lang.Get("ConstrictionSkillDescription", {stage->extraLocks});
}

std::string Constriction::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const ConstrictionLevel* stage = Stage(level);
    const ConstrictionLevel* previous = Stage(level - 1);
    // Going from 2 to 3 extra locks passes 3 and a gain of 1; without both records there is no
    // gain to show.
    if (!stage || !previous) return EvoNotAvailable(lang);
    return lang.Get("ConstrictionSkillDescriptionNextStep",
                    {stage->extraLocks, stage->extraLocks - previous->extraLocks});
}

plat::Ref<Effect> Constriction::LocksIncreaseEffect() const {
    // An effect that is not loaded yet is reported as empty, so asking for it here does not call
    // Get on an unloaded handle.
    if (!locksIncreaseEffect.IsLoaded()) return {};
    return plat::Ref<Effect>(locksIncreaseEffect.Get());
}

void Constriction::LoadResources(kestrel::io::IResourceManager& resources) {
    PlayerSkill::LoadResources(resources);
    // Get is called for the loading it does, and its result is dropped.
    if (!locksIncreaseEffect.IsEmpty() && !locksIncreaseEffect.IsLoaded()) locksIncreaseEffect.Get();
}

void ConstrictionExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeExtras) {
    DefensiveSkillExecutor::GetTargets(result, includeExtras);
    if (locks) result.push_back(plat::Ref<IHighlightable>(locks.Get()));
}

void ConstrictionExecutor::ExecuteSkill() {
    DefensiveSkillExecutor::ExecuteSkill();
    GameObjectRef counter = locks ? GameObjectRef(&locks->GameObject()) : GameObjectRef();
    if (counter && dice) TargetAtHud(plat::Ref<IEffect>(Skill()->ActivateEffect()), *dice, counter, targeting.Get());
    plat::Ref<IEffector> effector = PlayActivate();
    OnEffectDone(effector, this, [this, counter] {
        // Without a counter an empty effect is passed to Play, so the chain below still leads to
        // the locks and AfterSkill.
        plat::Ref<IEffect> increase =
            counter ? plat::Ref<IEffect>(Skill()->LocksIncreaseEffect()) : plat::Ref<IEffect>();
        Play(increase, counter)->Then(this, [this] {
            // Locks are given by using a negative number of them: 2 extra locks become
            // UseLocks(-2, true, true).
            const IConstrictionLevel* stage = GetLevel<IConstrictionLevel>();
            // A level without locking ignores the gift.
            if (stage && gameRecorder && stage->ExtraLocks() > 0)
                gameRecorder->UseLocks(-stage->ExtraLocks(), true, true);
            // Stands outside the condition, so the skill also ends when no locks are given.
            AfterSkill();
        });
    });
}

}  // namespace Harrowdel
