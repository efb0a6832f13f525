/*
 * Turns tuning records into answers for play: a critical chance from two strengths, the colours of
 * a skill-charge indicator and the health a revive gives. The functions only read their settings,
 * so they keep no state between calls and can run in any order.
 */
#include "game/data/in_game_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(CriticalHits, baseChance, increaseStep, decreaseStep, change, min, max, allowPartialSteps);
PLAT_RECORD(ChargeAnimParams, chargePerSecond, chargeMaxDuration, chargePulseScale, chargePulseDuration);
PLAT_RECORD(InGameSettings::SkillChargeColorSetting, levelType, checkEpisode, episode, mainColor, outlineColor,
            affectFrontRow, affectBackRow);
PLAT_REGISTER(InGameSettings, plat::Object, criticalHits, stunParticlesPrefabs, defaultTargetingColor,
              skillChargeColorSettings, skillChargeAnimParams, defaultChargeMain, defaultChargeOutline);
PLAT_REGISTER(ResourcePriceSettings, RunewardLiveFeature, revivePrice, reviveAmount, offerReviveWithAdProbability);

float CriticalChance(const ICriticalHits& hits, float levelStrength, float playerStrength) {
    // Strengths below 1 never reach the divisions, and the base chance is returned without the
    // clamp.
    if (levelStrength < 1.0f || playerStrength < 1.0f) return hits.BaseChance();
    float steps = 0.0f;
    float sign = 0.0f;
    if (playerStrength > levelStrength) {
        // Both branches divide the larger strength by the smaller, so sign alone carries the
        // direction. With the default steps, 110 against 100 is 0.1 / 0.03, about 3.3 steps.
        steps = (playerStrength / levelStrength - 1.0f) / hits.IncreaseStep();
        sign = 1.0f;
    } else if (playerStrength < levelStrength) {
        steps = (levelStrength / playerStrength - 1.0f) / hits.DecreaseStep();
        sign = -1.0f;
    }
    float whole = std::trunc(steps);
    float chance = hits.BaseChance() + sign * hits.Change() * whole;
    // In that example whole steps give 0.1 + 3 * 0.01 = 0.13, and the partial step adds about
    // 0.0033.
    if (hits.AllowPartialSteps()) chance += sign * hits.Change() * (steps - whole);
    // std::clamp requires a minimum not above the maximum, which CriticalHits::Max ensures.
    return std::clamp(chance, hits.Min(), hits.Max());
}

SkillChargeColors InGameSettings::GetSkillChargeColors(bool isInBackRow, LevelType levelType, int episode) const {
    // The first match wins, so a specific episode's rule must stand before a general one for the
    // same row and level type.
    for (auto& rule : skillChargeColorSettings) {
        bool row = isInBackRow ? rule.affectBackRow : rule.affectFrontRow;
        if (row && rule.levelType == levelType && (!rule.checkEpisode || rule.episode == episode))
            return {rule.mainColor, rule.outlineColor};
    }
    return {defaultChargeMain, defaultChargeOutline};
}

int ReviveHeal(const IResourcePriceSettings& prices, int startHealth, int currentHealth) {
    // From health -4, with start health 30 and a share of 0.5, this is 15 + 4 = 19, which ends at
    // 15.
    float heal = prices.ReviveAmount() * static_cast<float>(startHealth) + static_cast<float>(std::abs(currentHealth));
    return static_cast<int>(std::ceil(heal));
}

}  // namespace Harrowdel
