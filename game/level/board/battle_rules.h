// The level's battle arithmetic and target logic over the level strength, the grid and the monsters' views.
#pragma once

#include "game/data/level_parameters.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/phase_kinds.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class BattleRules : public plat::Object, public IBattleRules {
  public:
    plat::Inject<ILevelStrength> levelStrength;
    plat::Inject<IGridController> gridController;
    // Only its skill threshold is read: the countdown at or below which a monster's skill fires this turn.
    plat::Inject<IMonsterSkillPhase> skillPhase;

    Monsters Attackers() override { return GetAttackers(false, false); }
    Monsters GetAttackers(bool ignoreSkill, bool includeStunned) override;
    int Attack() const override { return levelStrength->Attack(); }
    int Defence() const override { return levelStrength->Defence(); }
    float CriticalHitChance() const override { return levelStrength->CriticalChance(); }
    int StartHealth() const override { return levelStrength->Health(); }
    int TitanHitPoints() const override { return levelStrength->TitanHitPoints(); }
    int TitanHitPointsMax() const override { return levelStrength->TitanHitPointsMax(); }
    int MonsterAttackStrength(const plat::Ref<IMonsterView>& monster, bool ignoreStatuses) override;
    plat::Ref<ILevelStrength> LevelStrength() const override { return levelStrength.Get(); }
    float ForceMultiplier() const override { return levelStrength->MonsterForceMultiplier(); }
    int Damage(const plat::Ref<IMonsterView>& monster, float multiplier) override;
    int AttackRange(const plat::Ref<IMonsterView>& monster) override;
    bool IsShielded(const plat::Ref<IMonsterView>& monster) override;
    int BarStepsToDamage(float steps) const override;
    float DamageToBarSteps(int damage) const override;
    int GetThreatLevel(const plat::Ref<IMonsterView>& monster) override;
    Monsters EligibleTargets() override;
    plat::Ref<IMonsterView> FindTarget(int currentTargetColumn, const Monsters* ignoreAsTargets,
                                       int minThreatLevel) override;

    bool CanAttack(const plat::Ref<IMonsterView>& monster, bool ignoreSkill, bool includeStunned);
    // The highest threat on the front row, dead and shielded monsters included; 0 for none.
    int MaxThreatLevel();

  private:
    plat::Ref<IMonsterView> NextTarget(int currentTarget, const Monsters* ignoreAsTargets, int minThreatLevel);
    static int Leftest(const plat::Ref<IMonsterView>& monster);
};

}  // namespace Harrowdel
