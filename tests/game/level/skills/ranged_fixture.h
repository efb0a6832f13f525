// The services the ranged skills reach beyond the grid: battle numbers of a fixed team, a phase switcher that records
// each yield and resumes at once, a routine starter, a drawn-in-order randomizer, a cascader, the health bar (a
// ShieldBar) and the locks counter. The board is the one of the board tests: 5 columns, 9 rows, the front 3 in sight
// and the half row behind.
#pragma once

#include <deque>

#include "framework/util/random.h"
#include "game/level/core/cascader.h"
#include "game/level/core/hud_views.h"
#include "tests/game/level/phases/phase_fakes.h"
#include "tests/game/level/skills/skill_fixture.h"

namespace Harrowdel::testing {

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

class RangedFixture : public AttackFixture {
  protected:
    void SetUp() override {
        AttackFixture::SetUp();
        // A team of attack 10 and defence 5, against monsters that strike with one point.
        rules->defence = 5;
        rules->monsterStrength = 1;
        binder->Bind<kestrel::util::IRandomizer>().ToValue(plat::Ref<kestrel::util::IRandomizer>(random));
        binder->Bind<ICascader>().ToValue(plat::Ref<ICascader>(cascader));
        bar = plat::GameObject::Create("HealthBar")->AddComponent<ShieldBar>();
        binder->Bind<IHealthBar>().ToValue(plat::Ref<IHealthBar>(bar));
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

    plat::Ref<QueuedRandom> random = plat::New<QueuedRandom>();
    plat::Ref<RecordingCascader> cascader = plat::New<RecordingCascader>();
    plat::Ref<ShieldBar> bar;
};

}  // namespace Harrowdel::testing
