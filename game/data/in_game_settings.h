// Game-wide level tuning: critical hits, stun particles, the colours and animation of the dice's skill-charge
// indicators, and the revive price record of the live features.
#pragma once

#include <vector>

#include "game/data/level_values.h"
#include "game/data/runeward_live_feature.h"
#include "platform/core/color.h"

namespace Harrowdel {

class ICriticalHits {
  public:
    virtual ~ICriticalHits() = default;
    virtual float BaseChance() const = 0;
    virtual float IncreaseStep() const = 0;
    virtual float DecreaseStep() const = 0;
    virtual float Change() const = 0;
    virtual float Min() const = 0;
    // The larger of max and min.
    virtual float Max() const = 0;
    virtual bool AllowPartialSteps() const = 0;
};

struct CriticalHits : ICriticalHits {
    float baseChance = 0.1f;
    float increaseStep = 0.03f;
    float decreaseStep = 0.03f;
    float change = 0.01f;
    float min = 0.05f;
    float max = 0.2f;
    bool allowPartialSteps = false;

    float BaseChance() const override { return baseChance; }
    float IncreaseStep() const override { return increaseStep; }
    float DecreaseStep() const override { return decreaseStep; }
    float Change() const override { return change; }
    float Min() const override { return min; }
    float Max() const override { return max > min ? max : min; }
    bool AllowPartialSteps() const override { return allowPartialSteps; }
};

// The critical chance of a player strength against a level strength: the base chance, one change more for each
// increase step the player is above, one less for each decrease step below, clamped.
float CriticalChance(const ICriticalHits& hits, float levelStrength, float playerStrength);

struct ChargeAnimParams {
    float chargePerSecond = 0.0f;
    float chargeMaxDuration = 0.0f;
    float chargePulseScale = 0.0f;
    float chargePulseDuration = 0.0f;
};

struct SkillChargeColors {
    plat::Color main;
    plat::Color outline;
};

class IInGameSettings {
  public:
    virtual ~IInGameSettings() = default;
    virtual const ICriticalHits& GetCriticalHits() const = 0;
    virtual const std::vector<kestrel::io::PrefabHandle<>>& StunParticlesPrefabs() const = 0;
    virtual plat::Color DefaultTargetingColor() const = 0;
    // The colours of the first rule for the die's row, the level type and the episode; the defaults otherwise.
    virtual SkillChargeColors GetSkillChargeColors(bool isInBackRow, LevelType levelType, int episode) const = 0;
    virtual const ChargeAnimParams& SkillChargeAnimParams() const = 0;
};

class InGameSettings : public plat::Object, public IInGameSettings {
  public:
    struct SkillChargeColorSetting {
        LevelType levelType = LevelType::Sagamap;
        bool checkEpisode = false;
        int episode = 0;
        plat::Color mainColor;
        plat::Color outlineColor;
        bool affectFrontRow = false;
        bool affectBackRow = false;
    };

    const ICriticalHits& GetCriticalHits() const override { return criticalHits; }
    const std::vector<kestrel::io::PrefabHandle<>>& StunParticlesPrefabs() const override {
        return stunParticlesPrefabs;
    }
    plat::Color DefaultTargetingColor() const override { return defaultTargetingColor; }
    SkillChargeColors GetSkillChargeColors(bool isInBackRow, LevelType levelType, int episode) const override;
    const ChargeAnimParams& SkillChargeAnimParams() const override { return skillChargeAnimParams; }

    Harrowdel::CriticalHits criticalHits;
    std::vector<kestrel::io::PrefabHandle<>> stunParticlesPrefabs;
    plat::Color defaultTargetingColor;
    std::vector<SkillChargeColorSetting> skillChargeColorSettings;
    ChargeAnimParams skillChargeAnimParams;
    plat::Color defaultChargeMain;
    plat::Color defaultChargeOutline;
};

class IResourcePriceSettings {
  public:
    virtual ~IResourcePriceSettings() = default;
    virtual int RevivePrice() const = 0;
    virtual float ReviveAmount() const = 0;
    virtual float OfferReviveWithAdProbability() const = 0;
};

class ResourcePriceSettings : public RunewardLiveFeature, public IResourcePriceSettings {
  public:
    int RevivePrice() const override { return revivePrice; }
    float ReviveAmount() const override { return reviveAmount; }
    float OfferReviveWithAdProbability() const override { return offerReviveWithAdProbability; }

    int revivePrice = 0;
    float reviveAmount = 0.0f;
    float offerReviveWithAdProbability = 0.0f;
};

// The health a revive restores: back to the revive share of the start health from any current health.
int ReviveHeal(const IResourcePriceSettings& prices, int startHealth, int currentHealth);

}  // namespace Harrowdel
