/*
 * Adds shield points to the health bar when the activate effect hits, and ends the skill when the
 * effect is done. The amount comes from the stage's multiple and the team's defence.
 */
#include "game/level/skills/shield.h"

#include "game/level/skills/skill_numbers.h"
#include "game/level/skills/skill_texts.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(ShieldLevel, PlayerSkillLevel, shields);
// The stage list sits in the shared base of skills with records of this kind.
PLAT_REGISTER(PlayerSkillOf<ShieldLevel>, PlayerSkill, levels);
PLAT_REGISTER(Shield, PlayerSkillOf<ShieldLevel>);

std::string Shield::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("ShieldSkill");
}

// The stage's multiple of the defence is part of the key: "ShieldSkillDescription1.5".
std::string Shield::GetDescription(kestrel::ILangBase& lang, int level) const {
    const ShieldLevel* stage = Stage(level);
    if (!stage) return {};
    return lang.Get("ShieldSkillDescription" + FloatText(stage->shields));
}

std::string Shield::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const ShieldLevel* previous = Stage(level - 1);
    if (!previous || !Stage(level)) return EvoNotAvailable(lang);
    // The key is built from the previous stage's multiple, so a step up from 1.5 reads
    // "ShieldSkillDescription1.5NextStep".
    return lang.Get("ShieldSkillDescription" + FloatText(previous->shields) + "NextStep");
}

void ShieldExecutor::ExecuteSkill() {
    DefensiveSkillExecutor::ExecuteSkill();
    AimAtShields();
    plat::Ref<IEffector> effector = PlayActivate();
    OnEffectHit(effector, this, [this] {
        const IShieldLevel* stage = GetLevel<IShieldLevel>();
        if (!stage || !healthBar || !battleRules) return;
        // Fractions round up in the player's favour: 1.5 times a defence of 5 is 7.5 and gives 8
        // points. A result of 0 adds nothing.
        int points = CeilPoints(stage->Shields(), battleRules->Defence());
        if (points > 0) healthBar->AddShields(points, false);
    });
    // Registered apart from the hit, so the skill still ends when the hit handler returns early.
    OnEffectDone(effector, this, [this] { AfterSkill(); });
}

}  // namespace Harrowdel
