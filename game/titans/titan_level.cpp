/*
 * Computes the strength of a titan level and sums the damage dealt in it. The balancer holds hit
 * points and difficulty that must be set before it is asked for a strength; the recorder gets one
 * call per hit and splits it into sword, skill and critical shares.
 */
#include "game/titans/titan_level.h"

#include <cmath>

#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(TitanLevelBalancer, plat::Object, StatCounter);
PLAT_REGISTER(TitanRecorder, plat::Object);

// An attack of 1234 gives 123 + 100 = 223, and 25 gives 2 + 100 = 102.
int TitanLevelBalancer::TitanAttack(int attack) {
    return static_cast<int>(std::nearbyint(static_cast<float>(attack) / 10.0f)) + 100;
}

plat::Ref<ILevelStrength> TitanLevelBalancer::CalculateLevelStrength(const plat::Ref<LevelMeta>& level,
                                                                     const std::vector<plat::Ref<IDiceView>>& dice,
                                                                     const std::vector<ElementType>* fortuneFavors,
                                                                     float, float) {
    // No level counts as force 1; a force of 1.5 at difficulty 2 gives 3, so three times the base
    // strength.
    float force = (level ? level->ForceMultiplier() : 1.0f) * titanDifficultyMultiplier_;
    int totalStrength = static_cast<int>(std::ceil(force * static_cast<float>(IStatCounter::BaseStrength)));
    plat::Ref<IConfigurableLevelStrength> strength =
        StatCounter->GetLevelStrength(totalStrength, dice, fortuneFavors, force, false, -1.0f);
    if (!strength) return {};
    strength->SetRecommendedTeamPower(RecommendedTeamPowerFor(strength->MonsterForceMultiplier()));
    strength->SetTitanHitPoints(titanHitPoints_);
    strength->SetTitanHitPointsMax(titanHitPointsMax_);
    // This replaces the attack just read, so it must run once per strength: 1000 becomes 200, and
    // a second pass would make it 120.
    strength->SetAttack(TitanAttack(strength->Attack()));
    return strength;
}

void TitanRecorder::AddDamage(int damage, bool skill, bool crit) {
    totalDamage_ += damage;
    if (skill) {
        if (crit) {
            // A critical hit of 100 books 50 to each share, so the skill total still grows by 100.
            critDamage_ += damage / 2;
            skillDamage_ += damage / 2;
        } else {
            skillDamage_ += damage;
        }
        return;
    }
    swordDamage_ += damage;
    ++swordHits_;
}

}  // namespace Harrowdel
