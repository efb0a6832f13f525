// HealPlayer: heals a share of the player's maximum health when its effect has reached the bar.
#pragma once

#include <string>
#include <vector>

#include "framework/util/rlist_wrapper.h"
#include "game/level/skills/defensive_skill_executor.h"

namespace Harrowdel {

class IHealPlayerLevel {
  public:
    virtual ~IHealPlayerLevel() = default;
    // A share of the player's maximum health.
    virtual float Heal() const = 0;
};
struct HealPlayerLevel : PlayerSkillLevel, IHealPlayerLevel {
    float heal = 0.0f;
    float Heal() const override { return heal; }
};
using HealPlayerLevelWrapper = kestrel::util::RListWrapper<HealPlayerLevel>;

class IHealPlayer : public virtual IPlayerSkill {};

class HealPlayer : public PlayerSkillOf<HealPlayerLevel>, public virtual IHealPlayer {
  public:
    std::string TextName() const override { return "HealPlayer"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
};

class HealPlayerExecutor : public DefensiveSkillExecutor<IHealPlayer> {
  protected:
    void ExecuteSkill() override;
};

}  // namespace Harrowdel
