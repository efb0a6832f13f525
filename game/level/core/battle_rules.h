// The level's battle arithmetic and target logic: the player's numbers for this level, a monster's attack, a
// player hit's damage, health-bar steps, threat levels, who can strike the player and whom the swords aim at.
// Nothing is cached: every answer is computed from the level strength, the grid and the monsters when asked.
#pragma once

#include <cstdint>
#include <vector>

#include "game/level/core/level_views_fwd.h"
#include "platform/core/object.h"

namespace Harrowdel {

class ILevelStrength;

// Whether a die's sword may be critical: never, by chance, or certainly.
enum class CritMode : std::int32_t { CannotCrit = 0, CanCrit = 1, MustCrit = 2 };

class IBattleRules {
  public:
    using Monsters = std::vector<plat::Ref<IMonsterView>>;

    virtual ~IBattleRules() = default;

    // The visible monsters that strike this turn, nearest row first, then left to right.
    virtual Monsters Attackers() = 0;
    virtual Monsters GetAttackers(bool ignoreSkill, bool includeStunned) = 0;
    virtual int Attack() const = 0;
    virtual int Defence() const = 0;
    virtual float CriticalHitChance() const = 0;
    virtual int StartHealth() const = 0;
    virtual int TitanHitPoints() const = 0;
    virtual int TitanHitPointsMax() const = 0;
    // Points one attack of the monster takes from the player.
    virtual int MonsterAttackStrength(const plat::Ref<IMonsterView>& monster, bool ignoreStatuses) = 0;
    virtual plat::Ref<ILevelStrength> LevelStrength() const = 0;
    virtual float ForceMultiplier() const = 0;
    // Points one player hit takes from the monster.
    virtual int Damage(const plat::Ref<IMonsterView>& monster, float multiplier) = 0;
    // The monster's reach in rows, its attack modifier's change included.
    virtual int AttackRange(const plat::Ref<IMonsterView>& monster) = 0;
    // The monster cannot be hit by swords now.
    virtual bool IsShielded(const plat::Ref<IMonsterView>& monster) = 0;
    // One bar step is worth Attack() points; halves go to the even neighbour.
    virtual int BarStepsToDamage(float steps) const = 0;
    virtual float DamageToBarSteps(int damage) const = 0;
    virtual int GetThreatLevel(const plat::Ref<IMonsterView>& monster) = 0;
    // The living, unshielded front-row monsters, ordered by their leftmost column.
    virtual Monsters EligibleTargets() = 0;
    // The monster to aim at next from the column of the current target (-1 for none), among those of the highest
    // eligible threat, provided it reaches minThreatLevel.
    virtual plat::Ref<IMonsterView> FindTarget(int currentTargetColumn, const Monsters* ignoreAsTargets,
                                               int minThreatLevel) = 0;
};

}  // namespace Harrowdel
