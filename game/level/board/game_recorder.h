// The level's running record and the counter of its statistics.
#pragma once

#include <utility>
#include <vector>

#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/level/core/face_types.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/level_signals.h"
#include "game/player/inventory.h"
#include "platform/core/ordered_map.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

// Gathers the level's counts in two ways: rolls, destroyed occupants and player damage arrive
// through the injected signals, the rest through direct calls. Apart from the healing potion's
// enemy number, which is overwritten, values only grow, and no method here resets them.
class GameCounter : public plat::Object, public IGameCounter {
  public:
    plat::Inject<OccupantDestroyedSignal> occupantDestroyedSignal;
    plat::Inject<RollEndSignal> rollEndSignal;
    plat::Inject<DamageSignal> damageSignal;

    // Needs the three signals injected. Until it has run, none of them reaches this object, though
    // the direct calls already count.
    void PostConstruct();

    void DiceSkillUsed(const std::string& diceType) override { ++diceSkillUseCounter_[diceType]; }
    void TargetingUsed() override { ++targetingUsed_; }
    // Appends the value without summing: calls with 3.0 and 7.5 leave two entries, not 10.5.
    void IdleTime(float now) override { idleTimeCounter_.push_back(now); }
    // Each call adds an entry, even for an occupant already in the log.
    void OccupantReplaced(const plat::Ref<ITileOccupantView>& replaced) override {
        replacedOccupantLog_.push_back(replaced);
    }
    // This is the live list, not a copy; a later IdleTime call may move its storage, so iterators
    // must not be kept across one.
    const std::vector<float>& GetIdleTimes() const override { return idleTimeCounter_; }
    int GetTargetingUsed() const override { return targetingUsed_; }
    int EnemiesWhenHealingPotionWasUsed() const override { return enemiesWhenHealingPotionWasUsed_; }
    void SetEnemiesWhenHealingPotionWasUsed(int enemies) override { enemiesWhenHealingPotionWasUsed_ = enemies; }
    void CollectStatistics(PlayerStatistics& statistics) const override;
    const std::vector<PlayerDamageEvent>& GetPlayerDamageEvents() const override { return playerDamageLog_; }
    const std::vector<plat::Ref<ITileOccupantView>>& GetReplacedOccupants() const override {
        return replacedOccupantLog_;
    }

    void OnRoll(const std::vector<plat::Ref<IDiceView>>& dice);
    // The replacements are ignored here; they enter the log only through OccupantReplaced.
    void OnOccupantDestroyed(const plat::Ref<ITileOccupantView>& occupant,
                             const std::vector<plat::Ref<ITileOccupantView>>& replacements);
    void OnPlayerDamageTaken(const DamagePlayerPayload& payload);

    const plat::OrderedMap<FaceType, int>& DiceLockCounter() const { return diceLockCounter_; }
    const plat::OrderedMap<FaceType, int>& RollCounter() const { return rollCounter_; }
    const plat::OrderedMap<std::string, int>& MonstersCounter() const { return monstersCounter_; }
    const plat::OrderedMap<std::string, int>& ItemsCounter() const { return itemsCounter_; }

  private:
    // Holds dice that were locked when a roll ended, by the face they showed. Such dice are left
    // out of rollCounter_, so the sum of both is the number of dice with a readable face.
    plat::OrderedMap<FaceType, int> diceLockCounter_;
    plat::OrderedMap<std::string, int> diceSkillUseCounter_;
    plat::OrderedMap<std::string, int> monstersCounter_;
    plat::OrderedMap<std::string, int> itemsCounter_;
    plat::OrderedMap<FaceType, int> rollCounter_;
    std::vector<float> idleTimeCounter_;
    int targetingUsed_ = 0;
    // One entry per damage signal in order of arrival, with the attacker and the damage; hits by
    // the same attacker are not merged.
    std::vector<PlayerDamageEvent> playerDamageLog_;
    std::vector<plat::Ref<ITileOccupantView>> replacedOccupantLog_;
    // Reads 0 until it is set, so 0 can mean either no enemies or no recorded use.
    int enemiesWhenHealingPotionWasUsed_ = 0;
};

// Holds the state shared during a level. Many members are plain storage whose meaning is kept by
// the callers; the rules lie in SetTarget, Replace, ReleaseReplaced, UseLocks and FlushLoot, which
// keep several values in step or tell other code about the change.
class GameRecorder : public plat::Object, public IGameRecorder {
  public:
    plat::Inject<IInventoryController> inventoryController;
    plat::Inject<LevelReadySignal> levelReadySignal;
    plat::Inject<DiceLockedSignal> diceLockedSignal;
    plat::Inject<LevelDiceViews> dice;
    plat::Inject<TargetSignal> targetSignal;
    plat::Inject<IGameCounter> counter;

    // Has to run before the first level ready signal, since it registers the listener that fills
    // in the level and its locks.
    void PostConstruct();
    // Reads the lock numbers straight from the level, so it must be given one that exists.
    void OnLevelReady(const plat::Ref<LevelMeta>& level);

    plat::Ref<IMonsterView> Target() const override { return target_; }
    void SetTarget(const plat::Ref<IMonsterView>& monster, bool playerTargeted) override;
    bool PlayerTargeted() const override { return playerTargeted_; }
    void Replace(const plat::Ref<IDiceView>& dice, const plat::Ref<IDiceView>& by) override;
    // Looks up by the replacement, gives back the die it stood in for and forgets the pair, so
    // asking again finds nothing unless another die had the same replacement. Empty when there is
    // no match.
    plat::Ref<IDiceView> ReleaseReplaced(const plat::Ref<IDiceView>& replacedBy) override;
    void UseLocks(int amount, bool display, bool ignoreMax) override;
    int Locks() const override { return playState_.usableLocks; }
    int MaxLocks() const override { return playState_.maxLocks; }
    // The injected list itself, so changes made to it elsewhere show up here at once.
    const DiceList& Dice() const override { return *dice.Get(); }
    plat::Ref<LevelMeta> Level() const override { return level_; }
    // Returns true only if there was loot to hand to the inventory.
    bool FlushLoot() override;
    IGameCounter& Counters() override { return *counter.Get(); }
    void Collect(const plat::Ref<ITileOccupantView>& occupant) override { collectables_.push_back(occupant); }
    const std::vector<plat::Ref<ITileOccupantView>>& Collected() const override { return collectables_; }
    plat::DateTime LevelStartTime() const override { return levelStartTime_; }
    void SetLevelStartTime(plat::DateTime time) override { levelStartTime_ = time; }
    CriticalHitMode CriticalHit() const override { return criticalHit_; }
    void SetCriticalHit(CriticalHitMode mode) override { criticalHit_ = mode; }
    int RewardExperience() const override { return rewardExperience_; }
    void SetRewardExperience(int experience) override { rewardExperience_ = experience; }
    int TurnDamage() const override { return turnDamage_; }
    void SetTurnDamage(int damage) override { turnDamage_ = damage; }
    // Callers change the loot through this reference. FlushLoot empties the same object, so a kept
    // reference then shows no loot.
    GameResources& Loot() override { return loot_; }
    plat::Ref<IDamageContext> DamageContext() const override { return damageContext_; }
    void SetDamageContext(const plat::Ref<IDamageContext>& context) override { damageContext_ = context; }
    int RollCount() const override { return rollCount_; }
    void SetRollCount(int count) override { rollCount_ = count; }

  private:
    LevelPlayState playState_;
    plat::Ref<IMonsterView> target_;
    plat::Ref<LevelMeta> level_;
    // Each pair holds the replaced die first and its replacement second. Replace keeps the first
    // unique; the second may repeat, and ReleaseReplaced then takes the oldest pair.
    std::vector<std::pair<plat::Ref<IDiceView>, plat::Ref<IDiceView>>> replacements_;
    // Filled by Collect, duplicates included, and emptied when the next level is ready.
    std::vector<plat::Ref<ITileOccupantView>> collectables_;
    plat::DateTime levelStartTime_;
    // True only while target_ was set with a monster and at the player's choice.
    bool playerTargeted_ = false;
    GameResources loot_;
    plat::Ref<IDamageContext> damageContext_;
    int turnDamage_ = 0;
    CriticalHitMode criticalHit_ = CriticalHitMode::None;
    int rewardExperience_ = 0;
    int rollCount_ = 0;
};

}  // namespace Harrowdel
