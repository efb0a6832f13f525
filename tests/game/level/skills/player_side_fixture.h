// The board of the skill tests with the player's side around it: a health bar and a locks counter that keep their
// numbers, rules with a set defence, a recorder of lock changes and turn damage, and a routine starter.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/core/coroutine_starter.h"
#include "game/level/board/battle_rules.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/hud_views.h"
#include "tests/game/level/phases/phase_fakes.h"
#include "tests/game/level/skills/skill_fixture.h"

namespace Harrowdel::testing {

// A bar that keeps its numbers: damage takes shields first, heals stop at the maximum.
class CountingHealthBar : public kestrel::engine::EngineComponent, public IHealthBar {
  public:
    CountingHealthBar() { SetRequiresContext(false); }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override { result.clear(); }
    int PendingDamage() const override { return 0; }
    int Max() const override { return max; }
    void SetMax(int value) override { max = health = value; }
    int NumShields() const override { return shields; }
    void AddShields(int points, bool, std::shared_ptr<HealthBarDecorator> decorator) override {
        shields += points;
        if (decorator) ++decorators;
    }
    void AddShields(int points, bool particles) override { AddShields(points, particles, nullptr); }
    int Health() const override { return health; }
    void ResetShields(bool damaged) override {
        shields = 0;
        if (damaged) ++failures;
    }
    void UpdateHealth() override {}
    void TargetFromDice(kestrel::engine::IComponent&) override {}
    void TargetShieldFromDice(kestrel::engine::IComponent&) override {}
    void TargetFromGrid(plat::GameObject&) override {}
    plat::Ref<IParticleAttractor> ParticleAttractor() override { return {}; }
    int Modify(int amount) override {
        if (amount < 0) {
            health = std::min(max, health - amount);
            return 0;
        }
        int absorbed = std::min(shields, amount);
        shields -= absorbed;
        int lost = std::min(health, amount - absorbed);
        health -= lost;
        if (absorbed > 0 && shields == 0) ResetShields(true);
        return lost;
    }
    HealthModifiedEvent& HealthModified() override { return modified; }
    bool Block() const override { return false; }

    int max = 30;
    int health = 10;
    int shields = 0;
    int decorators = 0;
    int failures = 0;
    HealthModifiedEvent modified;
};

class CountingLocks : public kestrel::engine::EngineComponent, public ILocksView {
  public:
    CountingLocks() { SetRequiresContext(false); }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override { result.clear(); }
    int Locks() const override { return 0; }
    void SetLocks(int) override {}
    void ModifyLocks(int, bool) override {}
    void NotEnoughLocks() override {}
    plat::Ref<plat::GameObject> TutorialTarget() override { return {}; }
};

struct DefenceRules : BattleRules {
    int defence = 3;
    int Defence() const override { return defence; }
};

// Keeps the lock changes and reports a set turn damage.
struct LocksRecorder : TargetRecorder {
    void UseLocks(int amount, bool display, bool ignoreMax) override {
        used.push_back(amount);
        allowedPastMax = ignoreMax;
        (void)display;
    }
    int TurnDamage() const override { return turnDamage; }
    std::vector<int> used;
    bool allowedPastMax = false;
    int turnDamage = 0;
};

// The board with the player's side around it: the health bar, the locks, the rules, the recorder, a routine
// starter.
class PlayerSideFixture : public SkillFixture {
  protected:
    void SetUp() override {
        SkillFixture::SetUp();
        bar = plat::GameObject::Create("HealthBar")->AddComponent<CountingHealthBar>();
        locks = plat::GameObject::Create("Locks")->AddComponent<CountingLocks>();
        starter = plat::GameObject::Create("Starter")->AddComponent<kestrel::context::CoroutineStarter>();
        binder->Bind<IHealthBar>().ToValue(plat::Ref<IHealthBar>(bar));
        binder->Bind<ILocksView>().ToValue(plat::Ref<ILocksView>(locks));
        // Handed out as made: the rules read only their set defence.
        binder->Bind<IBattleRules>().ToProvider([this] { return plat::Ref<IBattleRules>(rules); });
        binder->Bind<IGameRecorder>().ToValue(plat::Ref<IGameRecorder>(recorder));
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(
            plat::Ref<kestrel::context::ICoroutineStarter>(starter));
    }

    plat::Ref<CountingHealthBar> bar;
    plat::Ref<CountingLocks> locks;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<DefenceRules> rules = plat::New<DefenceRules>();
    plat::Ref<LocksRecorder> recorder = plat::New<LocksRecorder>();
};

}  // namespace Harrowdel::testing
