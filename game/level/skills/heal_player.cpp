/*
 * Builds the texts of a healing skill from its stage records and carries out the heal.
 * ExecuteSkill aims at the health bar and starts the effect; the health changes in the callback,
 * once that effect is done.
 */
#include "game/level/skills/heal_player.h"

#include "game/level/skills/skill_numbers.h"
#include "game/level/skills/skill_texts.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(HealPlayerLevel, PlayerSkillLevel, heal);
// The stage list sits in the shared base of skills with records of this kind.
PLAT_REGISTER(PlayerSkillOf<HealPlayerLevel>, PlayerSkill, levels);
PLAT_REGISTER(HealPlayer, PlayerSkillOf<HealPlayerLevel>);

std::string HealPlayer::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("HealPlayerSkill");
}

std::string HealPlayer::GetDescription(kestrel::ILangBase& lang, int level) const {
    const HealPlayerLevel* stage = Stage(level);
    if (!stage) return {};
    return lang.Get("HealPlayerSkillDescription", {Percent(stage->heal)});
}

std::string HealPlayer::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const HealPlayerLevel* stage = Stage(level);
    const HealPlayerLevel* previous = Stage(level - 1);
    // The first level has no previous stage to compare with and gets the fallback text.
    if (!stage || !previous) return EvoNotAvailable(lang);
    return lang.Get("HealPlayerSkillDescriptionNextStep",
                    {Percent(stage->heal), Percent(stage->heal - previous->heal)});
}

void HealPlayerExecutor::ExecuteSkill() {
    DefensiveSkillExecutor::ExecuteSkill();
    AimAtHealthBar();
    plat::Ref<IEffector> effector = PlayActivate();
    OnEffectDone(effector, this, [this] {
        // The stage and the maximum health are read when the effect has ended, so the heal follows
        // their values at that moment.
        const IHealPlayerLevel* stage = GetLevel<IHealPlayerLevel>();
        if (stage && healthBar) {
            int heal = CeilPoints(stage->Heal(), healthBar->Max());
            // Modify takes a change with damage as positive, so healing 10 points is passed as
            // -10.
            if (heal > 0) healthBar->Modify(-heal);
        }
        // Stands outside the check so that the skill also ends when nothing was healed.
        AfterSkill();
    });
}

}  // namespace Harrowdel
