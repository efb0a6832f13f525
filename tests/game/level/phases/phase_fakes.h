// What the turn phases talk to, cut down to what they read and set: a game recorder that keeps the target, the
// damage context, the dice in play and the critical-hit mode, and the player's bar as far as shields go.
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/engine/component.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/health_bar.h"

namespace Harrowdel::testing {

// Target, damage context and critical mode are plain stores: the setter writes a public field and
// the getter returns it, so a test can prepare or check them directly. The setters for reward
// experience, turn damage and roll count drop their value, so a phase that writes one of these
// reads 0 back.
class TargetRecorder : public plat::Object, public IGameRecorder {
  public:
    plat::Ref<IMonsterView> target;
    plat::Ref<IDamageContext> context;
    DiceList dice;
    GameResources loot;

    plat::Ref<IMonsterView> Target() const override { return target; }
    // The flag is ignored, so PlayerTargeted() stays false however the target was chosen.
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
    // The return type is a reference, so there is no empty value to hand back; the throw makes a
    // phase that asks for counters fail instead of running on.
    IGameCounter& Counters() override { throw std::logic_error("no counters"); }
    // Drops the occupant: Collected() shows just what a test put into the field itself.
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

// The player's bar as far as shields go: it counts the shields, each grant of them and the dice aimed at it.
class ShieldBar : public kestrel::engine::EngineComponent, public IHealthBar {
  public:
    ShieldBar() { SetRequiresContext(false); }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override { result.clear(); }
    int PendingDamage() const override { return 0; }
    int Max() const override { return 100; }
    void SetMax(int) override {}
    int NumShields() const override { return shields; }
    // Forwards to the shorter overload so that both kinds of grant end up in one tally; the
    // decorator is dropped.
    void AddShields(int points, bool, std::shared_ptr<HealthBarDecorator>) override { AddShields(points, false); }
    // Keeps the sum and the single grants apart: grants of 2 and 3 leave shields at 5 and grants
    // at {2, 3}. A grant of 0 is recorded too.
    void AddShields(int points, bool) override {
        shields += points;
        grants.push_back(points);
    }
    int Health() const override { return 100; }
    // Clears the sum but not the grants, so a test can still see what was given before the reset.
    void ResetShields(bool) override { shields = 0; }
    void UpdateHealth() override {}
    void TargetFromDice(kestrel::engine::IComponent&) override {}
    void TargetShieldFromDice(kestrel::engine::IComponent&) override { ++aimed; }
    void TargetFromGrid(plat::GameObject&) override {}
    plat::Ref<IParticleAttractor> ParticleAttractor() override { return {}; }
    // Damage and healing have no effect here: health stays 100, the shields are not used up and
    // HealthModified() is not raised.
    int Modify(int) override { return 0; }
    HealthModifiedEvent& HealthModified() override { return modified; }
    bool Block() const override { return false; }

    int shields = 0;
    int aimed = 0;
    std::vector<int> grants;
    HealthModifiedEvent modified;
};

}  // namespace Harrowdel::testing
