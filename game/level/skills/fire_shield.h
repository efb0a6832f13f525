// Fire shield: aimed at the health bar or at the board, the die first sends a shield to the player's health bar and,
// once that has landed, fires a wall of fire from the right end of the front row that spreads along the row by the
// stage's reductions, decorating every monster it hits with the fire's recipient effects.
#pragma once

#include <string>
#include <vector>

#include "game/level/core/health_bar.h"
#include "game/level/skills/area_attack.h"

namespace Harrowdel {

class IFireShieldLevel : public virtual IAreaAttackLevel {
  public:
    virtual int Shields() const = 0;
};

struct FireShieldLevel : AreaAttackLevel, virtual IFireShieldLevel {
    // The shield granted, in units of the team's defence.
    int shields = 0;
    int Shields() const override { return shields; }
};

using FireShieldLevelWrapper = kestrel::util::RListWrapper<FireShieldLevel>;

class IFireShield : public virtual IAreaAttack {
  public:
    virtual plat::Ref<Effect> DefenceEffect() const = 0;
};

class FireShield : public AreaAttackOf<FireShieldLevel>, public virtual IFireShield {
  public:
    std::string GetDescription(kestrel::ILangBase& lang, int level) const override;
    std::string GetDescriptionNextStep(kestrel::ILangBase& lang, int level) const override;
    std::string GetSkillName(kestrel::ILangBase& lang) const override;
    std::string TextName() const override { return "FireShield"; }
    void LoadResources(kestrel::io::IResourceManager& resources) override;

    plat::Ref<Effect> DefenceEffect() const override;

    EffectHandle defenceEffect;
};

class FireShieldExecutor : public AreaAttackExecutor<IFireShield> {
    using AreaBase = AreaAttackExecutor<IFireShield>;

  public:
    plat::Inject<IHealthBar> healthBar;

    void GetTargets(std::vector<plat::Ref<IHighlightable>>& result, bool includeUntargetable) override;

  protected:
    bool ValidTarget(const plat::Ref<ITileView>& tile) override;
    void GetAffectedArea(Coordinate location, AffectedArea& result) override;
    void UpdateOutline() override;
    GameObjectRef modifyTarget(const plat::Ref<ITileView>& tile) override;
    void ExecuteSkill() override;
    void onExecute(const plat::Ref<ITileOccupantView>& occupant, int damage, int healthBefore) override;

  private:
    void AddShields();
    void Burn();
    bool shielded_ = false;
    bool burning_ = false;
};

}  // namespace Harrowdel
