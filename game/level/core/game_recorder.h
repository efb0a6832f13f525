// The running record of one level (target, locks, loot, treasure, replaced dice, critical-hit mode, the context of
// the damage dealt now, the turn's damage, rolls) and the counter of its statistics beside it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/resources.h"
#include "game/level/core/level_views_fwd.h"
#include "platform/core/date_time.h"
#include "platform/core/object.h"

namespace Harrowdel {

class IDamageContext;
class LevelMeta;
class PlayerStatistics;

// The level's dice in play, in the order of the player's chosen dice: one list per level scene, bound as a value.
using LevelDiceViews = std::shared_ptr<std::vector<plat::Ref<IDiceView>>>;

// How the next sword highlights treat critical hits: None leaves it to chance, Never forbids them, NextHit forces
// one and falls back to None, NextRound and Forever force them for the rest of the level.
enum class CriticalHitMode : std::int32_t { None = 0, Never = 1, NextHit = 2, NextRound = 3, Forever = 4 };

// One hit on the player (or a heal, with negative damage and no source).
struct PlayerDamageEvent {
    plat::Ref<ITileOccupantView> source;
    int damage = 0;

    PlayerDamageEvent() = default;
    PlayerDamageEvent(plat::Ref<ITileOccupantView> source, int damage) : source(std::move(source)), damage(damage) {}
    const plat::Ref<ITileOccupantView>& Source() const { return source; }
    int Damage() const { return damage; }
};

class IGameCounter {
  public:
    virtual ~IGameCounter() = default;
    virtual void DiceSkillUsed(const std::string& diceType) = 0;
    virtual void TargetingUsed() = 0;
    // Seconds the player waited before a roll.
    virtual void IdleTime(float now) = 0;
    virtual void OccupantReplaced(const plat::Ref<ITileOccupantView>& replaced) = 0;
    virtual const std::vector<float>& GetIdleTimes() const = 0;
    virtual int GetTargetingUsed() const = 0;
    virtual int EnemiesWhenHealingPotionWasUsed() const = 0;
    virtual void SetEnemiesWhenHealingPotionWasUsed(int enemies) = 0;
    // Adds the level's counts into the player's lifetime statistics.
    virtual void CollectStatistics(PlayerStatistics& statistics) const = 0;
    virtual const std::vector<PlayerDamageEvent>& GetPlayerDamageEvents() const = 0;
    virtual const std::vector<plat::Ref<ITileOccupantView>>& GetReplacedOccupants() const = 0;
};

class IGameRecorder {
  public:
    using DiceList = std::vector<plat::Ref<IDiceView>>;

    virtual ~IGameRecorder() = default;

    virtual plat::Ref<IMonsterView> Target() const = 0;
    // Sets the target and announces it, also when it does not change; a cleared target is never player-chosen.
    virtual void SetTarget(const plat::Ref<IMonsterView>& monster, bool playerTargeted) = 0;
    virtual bool PlayerTargeted() const = 0;
    // dice was replaced by by for this level; an earlier entry for dice is overwritten.
    virtual void Replace(const plat::Ref<IDiceView>& dice, const plat::Ref<IDiceView>& by) = 0;
    // Forgets and answers the die that replacedBy replaced, or none.
    virtual plat::Ref<IDiceView> ReleaseReplaced(const plat::Ref<IDiceView>& replacedBy) = 0;
    // Spends (positive) or gives back (negative) locks; refused whole when out of bounds; always announced.
    virtual void UseLocks(int amount, bool display, bool ignoreMax) = 0;
    virtual int Locks() const = 0;
    virtual int MaxLocks() const = 0;
    virtual const DiceList& Dice() const = 0;
    virtual plat::Ref<LevelMeta> Level() const = 0;
    // Banks the gathered loot; false when there was none.
    virtual bool FlushLoot() = 0;
    virtual IGameCounter& Counters() = 0;
    virtual void Collect(const plat::Ref<ITileOccupantView>& occupant) = 0;
    virtual const std::vector<plat::Ref<ITileOccupantView>>& Collected() const = 0;
    virtual plat::DateTime LevelStartTime() const = 0;
    virtual void SetLevelStartTime(plat::DateTime time) = 0;
    virtual CriticalHitMode CriticalHit() const = 0;
    virtual void SetCriticalHit(CriticalHitMode mode) = 0;
    virtual int RewardExperience() const = 0;
    virtual void SetRewardExperience(int experience) = 0;
    // Damage that reached the player's health since the last roll.
    virtual int TurnDamage() const = 0;
    virtual void SetTurnDamage(int damage) = 0;
    // The live loot record, which loot collectors add to.
    virtual GameResources& Loot() = 0;
    virtual plat::Ref<IDamageContext> DamageContext() const = 0;
    virtual void SetDamageContext(const plat::Ref<IDamageContext>& context) = 0;
    virtual int RollCount() const = 0;
    virtual void SetRollCount(int count) = 0;
};

}  // namespace Harrowdel
