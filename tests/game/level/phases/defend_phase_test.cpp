// The defend phase on a real board with the real battle rules: each monster that can attack strikes once with its own
// strength, a delay apart, and the phase ends only when every strike has reached the player.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/level/board/battle_rules.h"
#include "game/level/phases/defend_phase.h"
#include "game/level/phases/monster_skill_phase.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel::testing {
namespace {

using Cell = kestrel::geom::Coordinate;

// Lands nothing by itself: the test delivers the blows.
class HeldAttacker : public plat::Object, public IMonsterAttacker {
  public:
    struct Strike {
        plat::Ref<IMonsterView> attacker;
        OnDamage land;
        std::function<bool()> filter;
    };
    std::vector<Strike> strikes;

    plat::Ref<plat::IPromise<>> AttackMonster(const plat::Ref<IMonsterView>&, const plat::Ref<IMonsterView>&,
                                              MonsterDamage) override {
        return plat::MakePromise<>();
    }
    plat::Ref<plat::IPromise<>> AttackPlayer(const plat::Ref<IMonsterView>& attacker, OnDamage onDamage,
                                             std::function<bool()> filter) override {
        strikes.push_back({attacker, std::move(onDamage), std::move(filter)});
        return plat::MakePromise<>();
    }
    void Land(std::size_t i) {
        if (!strikes[i].filter || strikes[i].filter()) strikes[i].land();
    }
};

class DefendPhaseTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        skillPhase = plat::New<MonsterSkillPhase>();
        rules = plat::New<BattleRules>();
        rules->gridController.Set(model);
        rules->skillPhase.Set(plat::Ref<IMonsterSkillPhase>(skillPhase));
        rules->levelStrength.Set(plat::Ref<ILevelStrength>(plat::New<LevelStrength>(0.1f, 7, 30, 2, 1.0f, 0)));
        attacker = plat::New<HeldAttacker>();
        damage = plat::New<DamageSignal>();
        damage->AddListener(recorder.Get(), [this](const DamagePlayerPayload& hit) { hits.push_back(hit); });
        defend = plat::New<DefendPhaseExecutor>();
        defend->battleRules.Set(plat::Ref<IBattleRules>(rules));
        defend->monsterAttacker.Set(plat::Ref<IMonsterAttacker>(attacker));
        defend->damaged.Set(damage);
        phase = plat::New<DefendPhase>();
        phase->monsterAttackDelay = 0.25f;
        defend->SetExecutable(plat::Ref<IExecutable>(plat::Ref<IDefendPhase>(phase)));
        starter = plat::GameObject::Create("Starter")->AddComponent<kestrel::context::CoroutineStarter>();
    }
    plat::Ref<IMonsterView> Monster(Cell at, int strength) {
        plat::Ref<MonsterView> monster = PlaceMonster(at, 3, 0);
        plat::Cast<MonsterSettings>(monster->Settings())->attackStrength = strength;
        return monster;
    }

    plat::Ref<MonsterSkillPhase> skillPhase;
    plat::Ref<BattleRules> rules;
    plat::Ref<HeldAttacker> attacker;
    plat::Ref<DamageSignal> damage;
    std::vector<DamagePlayerPayload> hits;
    plat::Ref<DefendPhaseExecutor> defend;
    plat::Ref<DefendPhase> phase;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
};

TEST_F(DefendPhaseTest, EachAttackerStrikesOnceADelayApartAndThePhaseWaitsForEveryBlow) {
    EXPECT_FALSE(defend->Intercept());
    plat::Ref<IMonsterView> left = Monster({0, rows - 1}, 2);
    plat::Ref<IMonsterView> right = Monster({3, rows - 1}, 3);
    ASSERT_TRUE(defend->Intercept());

    auto run = starter->Start(defend->Start());
    ASSERT_EQ(attacker->strikes.size(), 1u);
    Frames(1);
    EXPECT_EQ(attacker->strikes.size(), 1u);
    Frames(2);
    ASSERT_EQ(attacker->strikes.size(), 2u);
    // A monster that only now stands in reach is not in this run.
    Monster({1, rows - 1}, 1);
    Frames(5);
    EXPECT_EQ(attacker->strikes.size(), 2u);
    EXPECT_TRUE(run->IsRunning());

    attacker->Land(1);
    attacker->Land(0);
    Frames(1);
    EXPECT_FALSE(run->IsRunning());
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Attacker(), plat::Ref<ITileOccupantView>(right));
    EXPECT_EQ(hits[0].Damage(), rules->MonsterAttackStrength(right, false));
    EXPECT_EQ(hits[1].Attacker(), plat::Ref<ITileOccupantView>(left));
    EXPECT_TRUE(hits[1].EmitParticles());
}

// A monster killed while its strike is under way (a reflected hit, a skill) never lands its blow: the phase waits for
// the living attackers only, and does not hang on the dead one.
TEST_F(DefendPhaseTest, AnAttackerThatDiesBeforeItsBlowLandsDoesNotHoldThePhase) {
    plat::Ref<IMonsterView> dying = Monster({0, rows - 1}, 2);
    plat::Ref<IMonsterView> living = Monster({3, rows - 1}, 3);
    auto run = starter->Start(defend->Start());
    Frames(3);
    ASSERT_EQ(attacker->strikes.size(), 2u);
    dying->SetDead(true);
    Frames(5);
    EXPECT_TRUE(run->IsRunning());
    for (std::size_t i = 0; i < attacker->strikes.size(); ++i)
        if (attacker->strikes[i].attacker == living) attacker->Land(i);
    Frames(1);
    EXPECT_FALSE(run->IsRunning());
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Attacker(), plat::Ref<ITileOccupantView>(living));
}

}  // namespace
}  // namespace Harrowdel::testing
