// A game recorder that keeps only what the turn phases read and set: the target, the damage context, the dice in
// play and the critical-hit mode.
#pragma once

#include <stdexcept>

#include "game/level/core/game_recorder.h"

namespace Harrowdel::testing {

class TargetRecorder : public plat::Object, public IGameRecorder {
  public:
    plat::Ref<IMonsterView> target;
    plat::Ref<IDamageContext> context;
    DiceList dice;
    GameResources loot;

    plat::Ref<IMonsterView> Target() const override { return target; }
    void SetTarget(const plat::Ref<IMonsterView>& monster, bool) override { target = monster; }
    bool PlayerTargeted() const override { return false; }
    void Replace(const plat::Ref<IDiceView>&, const plat::Ref<IDiceView>&) override {}
    plat::Ref<IDiceView> ReleaseReplaced(const plat::Ref<IDiceView>&) override { return {}; }
    void UseLocks(int, bool, bool) override {}
    int Locks() const override { return 0; }
    int MaxLocks() const override { return 0; }
    const DiceList& Dice() const override { return dice; }
    plat::Ref<LevelMeta> Level() const override { return {}; }
    bool FlushLoot() override { return false; }
    IGameCounter& Counters() override { throw std::logic_error("no counters"); }
    void Collect(const plat::Ref<ITileOccupantView>&) override {}
    const std::vector<plat::Ref<ITileOccupantView>>& Collected() const override { return collected; }
    plat::DateTime LevelStartTime() const override { return {}; }
    void SetLevelStartTime(plat::DateTime) override {}
    CriticalHitMode CriticalHit() const override { return critical; }
    void SetCriticalHit(CriticalHitMode mode) override { critical = mode; }
    int RewardExperience() const override { return 0; }
    void SetRewardExperience(int) override {}
    int TurnDamage() const override { return 0; }
    void SetTurnDamage(int) override {}
    GameResources& Loot() override { return loot; }
    plat::Ref<IDamageContext> DamageContext() const override { return context; }
    void SetDamageContext(const plat::Ref<IDamageContext>& value) override { context = value; }
    int RollCount() const override { return 0; }
    void SetRollCount(int) override {}
    std::vector<plat::Ref<ITileOccupantView>> collected;
    CriticalHitMode critical = CriticalHitMode::None;
};

}  // namespace Harrowdel::testing
