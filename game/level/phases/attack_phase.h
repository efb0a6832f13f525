// The sword dice's hits on the monsters.
#pragma once

#include <cstdint>
#include <string>

#include <memory>
#include <vector>

#include "game/level/core/battle_rules.h"
#include "game/level/core/cascader.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/grid_controller.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/core/time_scale.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class AttackPhase : public Phase, public virtual IAttackPhase {
  public:
    float attackDelay = 0.0f;
    float criticalAttackDelay = 0.0f;
    bool endOnKill = false;
    EffectHandle attackEffect;
    EffectHandle criticalEffect;
    float speedUp = 0.0f;
    float titanOffset = 0.0f;

    float AttackDelay() const override { return attackDelay > 0.0f ? attackDelay : 0.0f; }
    float CriticalAttackDelay() const override { return criticalAttackDelay > 0.0f ? criticalAttackDelay : 0.0f; }
    bool EndOnKill() const override { return endOnKill; }
    plat::Ref<IEffect> GetEffect(bool critical) const override {
        return RefOf(critical ? criticalEffect : attackEffect);
    }
    float SpeedUp() const override { return speedUp; }
    float TitanOffset() const override { return titanOffset; }
};

// One planned hit of a sword die on a monster.
class Attack {
  public:
    Attack(plat::Ref<IDiceView> sword, plat::Ref<IMonsterView> monster, int damage, bool killingBlow, bool last)
        : sword_(std::move(sword)),
          monster_(std::move(monster)),
          damage_(damage),
          killingBlow_(killingBlow),
          last_(last) {}

    const plat::Ref<IDiceView>& Sword() const { return sword_; }
    const plat::Ref<IMonsterView>& Monster() const { return monster_; }
    int Damage() const { return damage_; }
    // The damage planned on the monster in this run reaches its health and armour, and it does not regenerate.
    bool KillingBlow() const { return killingBlow_; }
    // The die's final hit of the turn.
    bool Last() const { return last_; }
    bool Executed() const { return executed_; }
    void SetExecuted(bool executed) { executed_ = executed; }
    // The promise of the hit's damage, kept so that the run can tell whether the hit really killed.
    const plat::Ref<plat::IPromise<bool>>& Hit() const { return hit_; }
    void SetHit(plat::Ref<plat::IPromise<bool>> hit) { hit_ = std::move(hit); }

  private:
    plat::Ref<IDiceView> sword_;
    plat::Ref<IMonsterView> monster_;
    int damage_ = 0;
    bool killingBlow_ = false;
    bool last_ = false;
    bool executed_ = false;
    plat::Ref<plat::IPromise<bool>> hit_;
};

// Plans the turn's sword hits, then plays them from the dice to the monsters one after another.
class AttackPhaseExecutor : public PhaseExecutor<IAttackPhase> {
  public:
    using AttackPtr = std::shared_ptr<Attack>;

    plat::Inject<ITimeChanger> timeChanger;
    plat::Inject<IGridController> gridController;
    plat::Inject<LevelDiceViews> dice;
    plat::Inject<IGameRecorder> gameRecorder;
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<ICascader> cascader;

    bool Intercept() override;
    const std::vector<AttackPtr>& Attacks() const { return attacks_; }
    const IBattleRules::Monsters& Dead() const { return dead_; }

    // Fills the plan of the run.
    void CreateAttacks();

  protected:
    plat::Routine DoStart(plat::Ref<IAttackPhase> phase) override;

  private:
    bool TestCascade(const std::vector<AttackPtr>& attacks);
    void OnHit(const AttackPtr& attack);
    void OnRelease(const AttackPtr& attack);
    std::vector<plat::Ref<IDiceView>> DiceList() const;

    std::vector<AttackPtr> attacks_;
    IBattleRules::Monsters dead_;
};

}  // namespace Harrowdel
