// HealShield, "FairyDust" in its texts: heals after one delay and raises shields after another.
#pragma once

#include <string>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "framework/util/rlist_wrapper.h"
#include "game/level/core/battle_rules.h"
#include "game/level/skills/defensive_skill_executor.h"

namespace Harrowdel {

class IHealShieldLevel {
  public:
    virtual ~IHealShieldLevel() = default;
    virtual float Heal() const = 0;
    // A share of the defence given by the battle rules, turned into points when the shields are
    // raised.
    virtual float Shields() const = 0;
};
struct HealShieldLevel : PlayerSkillLevel, IHealShieldLevel {
    float heal = 0.0f;
    float shields = 0.0f;
    float Heal() const override { return heal; }
    float Shields() const override { return shields; }
};
using HealShieldLevelWrapper = kestrel::util::RListWrapper<HealShieldLevel>;

// Lets the executor read the delays without knowing the class that stores them.
class IHealShield : public virtual IPlayerSkill {
  public:
    virtual float HealDelay() const = 0;
    virtual float ShieldDelay() const = 0;
};

class HealShield : public PlayerSkillOf<HealShieldLevel>, public virtual IHealShield {
  public:
    // Differs from the class name but matches the start of the text keys used for this skill.
    std::string TextName() const override { return "FairyDust"; }
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    float HealDelay() const override { return healDelay; }
    float ShieldDelay() const override { return shieldDelay; }

    // In seconds from the activation; zero or less means no wait at all. The same holds for
    // shieldDelay, which does not start from the end of the heal.
    float healDelay = 0.0f;
    float shieldDelay = 0.0f;
};

// Heals after one delay and shields after another; ends when both have happened and the effect is over.
class HealShieldExecutor : public DefensiveSkillExecutor<IHealShield> {
  public:
    // Needed for the shields alone; when unset, that part is skipped but still counts as done.
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<kestrel::context::ICoroutineStarter> coroutineStarter;

    // These three tell which parts are over. ExecuteSkill clears them on each run, and a part sets
    // its flag even if it changed nothing.
    bool healed = false;
    bool shielded = false;
    bool animated = false;

  protected:
    void ExecuteSkill() override;

  private:
    // Every part must call this after setting its flag, as nothing else ends the skill.
    void FinishWhenAllDone();
    bool finished_ = false;
};

}  // namespace Harrowdel
