/*
 * Supplies the fireball's texts, turning a stage's damage and first reduction into the figures
 * shown to the player.
 */
#include "game/level/skills/fireball.h"

#include <cmath>

#include "game/localization/lang_base.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(FireballLevel, AreaAttackLevel);
using FireballBase = AreaAttackOf<FireballLevel>;
PLAT_REGISTER(FireballBase, AreaAttack, levels);
PLAT_REGISTER(Fireball, FireballBase);

// Subtracts the first reduction from the maximum damage and rounds up. Damage 5 with a reduction
// of 3 to 4 gives 1 and 2, shown as "1-2"; equal ends collapse to one figure. Without reductions
// the full maximum is shown.
std::string Fireball::NeighbourText(const FireballLevel& record) {
    if (record.DamageReductions().empty()) return ShortNumber(record.EpicenterDamage().Max());
    const auto& reduction = record.DamageReductions().front().Reduction();
    const float max = record.EpicenterDamage().Max();
    const float low = std::ceil(max - reduction.Max());
    const float high = std::ceil(max - reduction.Min());
    if (low == high) return ShortNumber(low);
    return ShortNumber(low) + "-" + ShortNumber(high);
}

std::string Fireball::GetSkillName(kestrel::ILangBase& lang) const {
    return lang.Get("FireballSkill");
}

std::string Fireball::GetDescription(kestrel::ILangBase& lang, int level) const {
    const FireballLevel* record = Stage(level);
    if (!record) return {};
    // The advanced text needs at least as many reductions as there are directions.
    const bool everyDirection = record->DamageReductions().size() >= kestrel::geom::directions::All.size();
    return lang.Get(everyDirection ? "FireballSkillAdvancedDescription" : "FireballSkillBasicDescription",
                    {record->EpicenterDamage().ToIntString(), NeighbourText(*record)});
}

std::string Fireball::GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const {
    const FireballLevel* record = Stage(level);
    const FireballLevel* previous = Stage(level - 1);
    // Below level 4 there is no next-step text, even when both stages exist.
    if (level < 4 || !record || !previous) return lang.Get("EvoNotAvailable");
    // The gain compares maximums only: 6 rising to 8 shows 2.
    const float increase = record->EpicenterDamage().Max() - previous->EpicenterDamage().Max();
    return lang.Get("FireballSkillBasicDescriptionNextStep",
                    {record->EpicenterDamage().ToIntString(), ShortNumber(increase), NeighbourText(*record)});
}

}  // namespace Harrowdel
