/*
 * Heals a share of the turn's recorded damage when the activate effect hits the health bar, and
 * ends the skill when that effect is done.
 */
#include "game/level/skills/regenerate.h"

#include "game/level/skills/skill_numbers.h"
#include "game/level/skills/skill_texts.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(RegenerateLevel, PlayerSkillLevel, regenerate);
// The stage list sits in the shared base of skills with records of this kind.
PLAT_REGISTER(PlayerSkillOf<RegenerateLevel>, PlayerSkill, levels);
PLAT_REGISTER(Regenerate, PlayerSkillOf<RegenerateLevel>);

std::string Regenerate::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("RegenerateSkill");
}

std::string Regenerate::GetDescription(kestrel::ILangBase& lang, int level) const {
    const RegenerateLevel* stage = Stage(level);
    if (!stage) return {};
    // A full share has its own text without a number. Below that the share is shown as a
    // percentage rounded up, so 0.25 shows 25.
    if (stage->regenerate >= 1.0f) return lang.Get("RegenerateSkillDescriptionAdvanced");
    return lang.Get("RegenerateSkillDescriptionBasic", {CeilPoints(stage->regenerate, 100)});
}

std::string Regenerate::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    // Levels below 3 have no next-step text, even when their stage exists.
    if (level < 3 || !Stage(level)) return EvoNotAvailable(lang);
    return lang.Get("RegenerateSkillDescriptionBasicNextStep");
}

void RegenerateExecutor::GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool) {
    result.clear();
    if (healthBar) result.push_back(plat::Ref<IHighlightable>(healthBar.Get()));
    AddBoard(result, false);
}

void RegenerateExecutor::ExecuteSkill() {
    DefensiveSkillExecutor::ExecuteSkill();
    AimAtHealthBar();
    plat::Ref<IEffector> effector = PlayActivate();
    OnEffectHit(effector, this, [this] {
        const IRegenerateLevel* stage = GetLevel<IRegenerateLevel>();
        if (!stage || !healthBar || !gameRecorder) return;
        // The damage is read at the hit, not at the start of the skill. A share of 0.5 of 7 points
        // is 3.5, rounded up to 4; a result of 0 leaves the bar alone.
        int heal = CeilPoints(stage->Regenerate(), gameRecorder->TurnDamage());
        if (heal > 0) healthBar->Modify(-heal);
    });
    OnEffectDone(effector, this, [this] { AfterSkill(); });
}

}  // namespace Harrowdel
