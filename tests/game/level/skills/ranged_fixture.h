// The services the ranged skills reach beyond the grid: battle numbers of a fixed team, a phase switcher that records
// each yield and resumes at once, a routine starter, a drawn-in-order randomizer, a cascader, the health bar and the
// locks counter. The board is the one of the board tests: 5 columns, 9 rows, the front 3 in sight and the half row
// behind.
#pragma once

#include <cmath>
#include <deque>

#include "framework/core/coroutine_starter.h"
#include "framework/util/random.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/cascader.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/hud_views.h"
#include "tests/game/level/skills/skill_fixture.h"

namespace Harrowdel::testing {

// A team whose attack and defence the test sets; steps turn into points with halves to the even neighbour.
class TeamRules : public plat::Object, public IBattleRules {
  public:
    Monsters Attackers() override { return {}; }
    Monsters GetAttackers(bool, bool) override { return {}; }
    int Attack() const override { return attack; }
    int Defence() const override { return defence; }
    float CriticalHitChance() const override { return 0.0f; }
    int StartHealth() const override { return 100; }
    int TitanHitPoints() const override { return 0; }
    int TitanHitPointsMax() const override { return 0; }
    int MonsterAttackStrength(const plat::Ref<IMonsterView>&, bool) override { return 1; }
    plat::Ref<ILevelStrength> LevelStrength() const override { return {}; }
    float ForceMultiplier() const override { return 1.0f; }
    int Damage(const plat::Ref<IMonsterView>&, float) override { return attack; }
    int AttackRange(const plat::Ref<IMonsterView>&) override { return 1; }
    bool IsShielded(const plat::Ref<IMonsterView>&) override { return false; }
    int BarStepsToDamage(float steps) const override {
        return static_cast<int>(std::nearbyint(steps * static_cast<float>(attack)));
    }
    float DamageToBarSteps(int damage) const override { return static_cast<float>(damage) / attack; }
    int GetThreatLevel(const plat::Ref<IMonsterView>&) override { return 0; }
    Monsters EligibleTargets() override { return {}; }
    plat::Ref<IMonsterView> FindTarget(int, const Monsters*, int) override { return {}; }

    int attack = 10;
    int defence = 5;
};

// Draws the queued indices first (modulo the range), then the lowest value.
class QueuedRandom : public plat::Object, public kestrel::util::IRandomizer {
  public:
    bool Hit(float probability) override { return probability > 0.0f; }
    float Value() override { return 0.0f; }
    int Range(int min, int max) override {
        if (queued.empty() || max <= min) return min;
        int value = queued.front();
        queued.pop_front();
        return min + value % (max - min);
    }
    float Range(float min, float) override { return min; }
    std::deque<int> queued;
};

class RecordingCascader : public plat::Object, public ICascader {
  public:
    bool Cascading() const override { return false; }
    bool Vacated(const std::vector<Coordinate>& emptied, bool test) override { return Vacated(emptied, test, true); }
    bool Vacated(const std::vector<Coordinate>& emptied, bool test, bool) override {
        if (!test) vacated.insert(vacated.end(), emptied.begin(), emptied.end());
        return false;
    }
    void Vacated(const std::vector<Coordinate>&, Occupants& results) override { results.clear(); }
    const Occupants& Update() override { return none; }
    void Reserve(const std::vector<Coordinate>&) override {}
    void ClearReservations() override {}
    void ForceCascade(const plat::Ref<ITileOccupantView>&) override {}
    const std::vector<Coordinate>& Reservations() const override { return noCells; }

    std::vector<Coordinate> vacated;
    Occupants none;
    std::vector<Coordinate> noCells;
};

// The player's bar as far as shields go.
class ShieldBar : public kestrel::engine::EngineComponent, public IHealthBar {
  public:
    ShieldBar() { SetRequiresContext(false); }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override { result.clear(); }
    int PendingDamage() const override { return 0; }
    int Max() const override { return 100; }
    void SetMax(int) override {}
    int NumShields() const override { return shields; }
    void AddShields(int points, bool, std::shared_ptr<HealthBarDecorator>) override { AddShields(points, false); }
    void AddShields(int points, bool) override {
        shields += points;
        grants.push_back(points);
    }
    int Health() const override { return 100; }
    void ResetShields(bool) override { shields = 0; }
    void UpdateHealth() override {}
    void TargetFromDice(kestrel::engine::IComponent&) override {}
    void TargetShieldFromDice(kestrel::engine::IComponent&) override { ++aimed; }
    void TargetFromGrid(plat::GameObject&) override {}
    plat::Ref<IParticleAttractor> ParticleAttractor() override { return {}; }
    int Modify(int) override { return 0; }
    HealthModifiedEvent& HealthModified() override { return modified; }
    bool Block() const override { return false; }

    int shields = 0;
    int aimed = 0;
    std::vector<int> grants;
    HealthModifiedEvent modified;
};

class LocksCounter : public kestrel::engine::EngineComponent, public ILocksView {
  public:
    LocksCounter() { SetRequiresContext(false); }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override { result.clear(); }
    int Locks() const override { return locks; }
    void SetLocks(int value) override { locks = value; }
    void ModifyLocks(int diff, bool) override { locks += diff; }
    void NotEnoughLocks() override {}
    plat::Ref<plat::GameObject> TutorialTarget() override { return {}; }
    int locks = 0;
};

class RangedFixture : public SkillFixture {
  protected:
    void SetUp() override {
        SkillFixture::SetUp();
        // The grid model is handed out as a value, and values are injected when first handed out.
        binder->Bind<OccupantDamagedSignal>().ToValue(damaged);
        binder->Bind<IGridView>().ToValue(plat::Ref<IGridView>(grid));
        auto starterObject = plat::GameObject::Create("Routines");
        starter = starterObject->AddComponent<kestrel::context::CoroutineStarter>();
        binder->Bind<IBattleRules>().ToValue(plat::Ref<IBattleRules>(rules));
        binder->Bind<PhaseYieldSignal>().ToValue(yield);
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(
            plat::Ref<kestrel::context::ICoroutineStarter>(starter));
        binder->Bind<kestrel::util::IRandomizer>().ToValue(plat::Ref<kestrel::util::IRandomizer>(random));
        binder->Bind<ICascader>().ToValue(plat::Ref<ICascader>(cascader));
        bar = plat::GameObject::Create("HealthBar")->AddComponent<ShieldBar>();
        binder->Bind<IHealthBar>().ToValue(plat::Ref<IHealthBar>(bar));
        // The phase switcher: the yield is recorded, the board is taken as settled and the skill resumed.
        yield->AddListener(recorder.Get(), [this](const Resume& resume, const plat::Ref<IPhase>&) {
            ++yields;
            if (!resume.IsEmpty()) resume.Invoke();
        });
    }

    // Fires the die's executor at the tile as a player would: ready, rest on the tile, release.
    template <class X>
    plat::Ref<plat::Promise<bool>> FireAt(const plat::Ref<X>& executor, const plat::Ref<DiceView>& die,
                                          const plat::Ref<ITileView>& tile) {
        executor->Ready(plat::Ref<IDiceView>(die));
        executor->Hold(tile, 1.0f);
        return executor->Fire();
    }

    // Runs frames until the promise settles or the budget is spent; true when it settled.
    bool Settle(const plat::Ref<plat::Promise<bool>>& promise, int frames = 200) {
        for (int i = 0; i < frames && promise->IsPending(); ++i) Frames(1);
        return !promise->IsPending();
    }

    // A monster that skills can stun, with bars of ten points an icon, so that a hundred fits.
    plat::Ref<MonsterView> Monster(Coordinate at, int health, int armor, int w = 1, int h = 1) {
        auto settings = plat::New<MonsterSettings>();
        settings->initialHealth = health;
        settings->initialArmor = armor;
        settings->attackStrength = 1;
        settings->canBeStunnedBy = StunCause::Skill;
        settings->cascadeRules = plat::New<CascadeRule>();
        plat::Ref<MonsterView> monster = MakeOccupant<MonsterView>(w, h, settings);
        auto frame = plat::Cast<OccupantFrame>(monster->OccupantFrame());
        frame->healthBar = MakeBar(10, health, health, &frame->GameObject().Transform());
        frame->shieldBar = MakeBar(10, armor, armor, &frame->GameObject().Transform());
        controller->AddOccupant(at, plat::Ref<ITileOccupantView>(monster));
        monster->InitPosition(grid->TileSize());
        return monster;
    }

    void Clear(const plat::Ref<ITileOccupantView>& occupant) {
        controller->RemoveOccupant(occupant);
        controller->DestroyOccupant(occupant);
    }

    static int Left(const plat::Ref<MonsterView>& monster) { return monster->Health() + monster->Armor(); }

    plat::Ref<TeamRules> rules = plat::New<TeamRules>();
    plat::Ref<PhaseYieldSignal> yield = plat::New<PhaseYieldSignal>();
    plat::Ref<kestrel::context::CoroutineStarter> starter;
    plat::Ref<QueuedRandom> random = plat::New<QueuedRandom>();
    plat::Ref<RecordingCascader> cascader = plat::New<RecordingCascader>();
    plat::Ref<ShieldBar> bar;
    int yields = 0;
};

}  // namespace Harrowdel::testing
