/*
 * Supplies the rules by which the staggered base executor stuns monsters: which ones qualify, how
 * many extra ones to take, and what happens to each. ActOn reports the end of each single stun
 * through the promise it is given.
 */
#include "game/level/skills/screech.h"

#include "game/level/skills/skill_texts.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(ScreechLevel, PlayerSkillLevel, extraStuns);
PLAT_REGISTER(GridTargetingSkillOf<ScreechLevel>, GridTargetingSkill, levels);
PLAT_REGISTER(Screech, GridTargetingSkillOf<ScreechLevel>, screechDelay);

// An already stunned monster does not qualify, so no stun is spent on it.
bool StunnableBySkill(const plat::Ref<IMonsterView>& monster) {
    return monster && monster->CanBeStunned(StunCause::Skill) && !monster->Stunned();
}

std::string Screech::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("ScreechSkill");
}

std::string Screech::GetDescription(kestrel::ILangBase& lang, int level) const {
    const ScreechLevel* stage = Stage(level);
    if (!stage) return {};
    return lang.Get("ScreechSkillDescription", {stage->extraStuns});
}

std::string Screech::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const ScreechLevel* stage = Stage(level);
    const ScreechLevel* previous = Stage(level - 1);
    if (level <= 2 || !stage || !previous) return EvoNotAvailable(lang);
    // The text gets the new number of extra stuns and its growth: going from 2 to 3 passes 3 and
    // 1.
    return lang.Get("ScreechSkillDescriptionNextStep", {stage->extraStuns, stage->extraStuns - previous->extraStuns});
}

bool ScreechExecutor::Takes(const plat::Ref<IMonsterView>& monster) const {
    return StunnableBySkill(monster);
}

int ScreechExecutor::ExtraTargets() const {
    const IScreechLevel* stage = GetLevel<IScreechLevel>();
    return stage ? stage->ExtraStuns() : 0;
}

// The promise must be resolved on each path, so a missing monster resolves it at once.
void ScreechExecutor::ActOn(const plat::Ref<IMonsterView>& monster, const plat::Ref<plat::Promise<>>& promise) {
    if (!monster) {
        promise->Resolve();
        return;
    }
    if (dice) TargetOn(dice->GameObject(), monster->Effectee());
    plat::Ref<IEffector> effector = dice ? Skill()->ActivateSkill(GameObjectRef(&dice->GameObject())) : nullptr;
    // The stun lands at the hit, while the promise waits for the end of the effect.
    OnEffectHit(effector, this, [monster] {
        // The monster may have died while the effect flew.
        if (monster && monster->Attached()) monster->Stun(StunCause::Skill, false);
    });
    OnEffectDone(effector, this, [promise] { promise->Resolve(); });
}

}  // namespace Harrowdel
