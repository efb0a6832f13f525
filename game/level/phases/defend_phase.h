// The monsters that can attack strike the player one by one.
#pragma once

#include <cstdint>
#include <string>

#include <memory>
#include <vector>

#include "game/level/core/battle_rules.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/monster_attacker.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"

namespace Harrowdel {

class DefendPhase : public Phase, public virtual IDefendPhase {
  public:
    float monsterAttackDelay = 0.0f;

    float MonsterAttackDelay() const override { return monsterAttackDelay; }
};

// One monster's strike on the player.
class Defence {
  public:
    Defence(int damage, plat::Ref<IMonsterView> monster) : monster_(std::move(monster)), damage_(damage) {}

    const plat::Ref<IMonsterView>& Monster() const { return monster_; }
    int Damage() const { return damage_; }
    bool Processed() const { return processed_; }
    void SetProcessed(bool processed) { processed_ = processed; }
    bool IgnoreAttack() const { return ignoreAttack_; }
    void SetIgnoreAttack(bool ignore) { ignoreAttack_ = ignore; }

  private:
    plat::Ref<IMonsterView> monster_;
    int damage_ = 0;
    bool ignoreAttack_ = false;
    bool processed_ = false;
};

// Every monster that can attack strikes in turn; the phase ends once every strike has reached the player.
class DefendPhaseExecutor : public PhaseExecutor<IDefendPhase> {
  public:
    plat::Inject<IBattleRules> battleRules;
    plat::Inject<IMonsterAttacker> monsterAttacker;
    plat::Inject<DamageSignal> damaged;

    bool Intercept() override { return !battleRules->Attackers().empty(); }
    const std::vector<std::shared_ptr<Defence>>& Defences() const { return defences_; }

  protected:
    plat::Routine DoStart(plat::Ref<IDefendPhase> phase) override;

  private:
    plat::Ref<plat::IPromise<>> OnDamage(const std::shared_ptr<Defence>& defence);

    std::vector<std::shared_ptr<Defence>> defences_;
};

}  // namespace Harrowdel
