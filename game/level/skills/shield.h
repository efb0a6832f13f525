// Shield: shield points on the health bar, in multiples of the team's defence, granted as the effect reaches the bar.
#pragma once

#include <string>
#include <vector>

#include "framework/util/rlist_wrapper.h"
#include "game/level/core/battle_rules.h"
#include "game/level/skills/defensive_skill_executor.h"

namespace Harrowdel {

class IShieldLevel {
  public:
    virtual ~IShieldLevel() = default;
    // Shield points in multiples of the team's defence.
    virtual float Shields() const = 0;
};
struct ShieldLevel : PlayerSkillLevel, IShieldLevel {
    float shields = 0.0f;
    float Shields() const override { return shields; }
};
using ShieldLevelWrapper = kestrel::util::RListWrapper<ShieldLevel>;

class IShield : public virtual IPlayerSkill {};

class Shield : public PlayerSkillOf<ShieldLevel>, public virtual IShield {
  public:
    std::string TextName() const override { return "Shield"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
};

class ShieldExecutor : public DefensiveSkillExecutor<IShield> {
  public:
    plat::Inject<IBattleRules> battleRules;

  protected:
    void ExecuteSkill() override;
};

}  // namespace Harrowdel
