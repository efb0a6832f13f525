/*
 * Registers the Bash asset with its stage records and builds its texts from the epicentre damage
 * of the stage asked for.
 */
#include "game/level/skills/bash.h"

#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(BashLevel, AreaAttackLevel);
using BashBase = AreaAttackOf<BashLevel>;
PLAT_REGISTER(BashBase, AreaAttack, levels);
PLAT_REGISTER(Bash, BashBase);

std::string Bash::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("BashSkill");
}

std::string Bash::GetDescription(kestrel::ILangBase& lang, int level) const {
    const BashLevel* record = Stage(level);
    // Stages count from 1, so 0 or a number past the list gives an empty text.
    if (!record) return {};
    return lang.Get("BashSkillDescription", {record->EpicenterDamage().RandomIntValue()});
}

std::string Bash::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const BashLevel* record = Stage(level);
    const BashLevel* previous = Stage(level - 1);
    // Stage 1 has no predecessor and ends here too, as does a stage past the last.
    if (!record || !previous) return lang.Get("EvoNotAvailable");
    // Each value is its own roll; a fixed range gives a fixed number.
    const int damage = record->EpicenterDamage().RandomIntValue();
    // With fixed ranges of 3 for the previous stage and 5 for this one, the text gets 5 and 2.
    const int increase = record->EpicenterDamage().RandomIntValue() - previous->EpicenterDamage().RandomIntValue();
    return lang.Get("BashSkillDescriptionNextStep", {damage, increase});
}

}  // namespace Harrowdel
