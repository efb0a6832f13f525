// The attack phase on a real board with the real battle rules and real dice: hits stay on one monster until the plan
// dooms it, and a planned kill that falls short does not hold the phase.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "game/level/board/battle_rules.h"
#include "game/level/board/dice/dice_results.h"
#include "game/level/phases/attack_phase.h"
#include "game/level/phases/monster_skill_phase.h"
#include "tests/game/level/board/board_fixture.h"
#include "tests/game/level/phases/phase_fakes.h"

namespace Harrowdel::testing {
namespace {

using Cell = kestrel::geom::Coordinate;

// Stands in for the falling of tiles: nothing ever moves, and orders to cascade or reserve are
// dropped. Two of its methods return references, so the empty lists they hand out are fields that
// live as long as the object.
class NoCascade : public plat::Object, public ICascader {
  public:
    bool Cascading() const override { return false; }
    bool Vacated(const std::vector<Coordinate>&, bool) override { return false; }
    bool Vacated(const std::vector<Coordinate>&, bool, bool) override { return false; }
    void Vacated(const std::vector<Coordinate>&, Occupants&) override {}
    const Occupants& Update() override { return none; }
    void Reserve(const std::vector<Coordinate>&) override {}
    void ClearReservations() override {}
    void ForceCascade(const plat::Ref<ITileOccupantView>&) override {}
    const std::vector<Coordinate>& Reservations() const override { return cells; }
    Occupants none;
    std::vector<Coordinate> cells;
};

// Keeps the last scale it was given in a public field, which lets a test read the speed the phase
// leaves behind.
class PlainTime : public plat::Object, public ITimeChanger {
  public:
    float scale = 1.0f;
    float TimeScale() const override { return scale; }
    void SetTimeScale(float value) override { scale = value; }
    void SetDoubleSpeedEnabled(bool) override {}
    bool GetDoubleSpeedStatus() const override { return false; }
    void DisableDoubleSpeed(bool) override {}
};

class AttackPhaseTest : public BoardFixture {
  protected:
    void SetUp() override {
        BoardFixture::SetUp();
        sword.faceName = "Sword";
        skillPhase = plat::New<MonsterSkillPhase>();
        rules = plat::New<BattleRules>();
        rules->gridController.Set(model);
        rules->skillPhase.Set(plat::Ref<IMonsterSkillPhase>(skillPhase));
        rules->levelStrength.Set(plat::Ref<ILevelStrength>(plat::New<LevelStrength>(0.0f, 3, 30, 2, 1.0f, 0)));
        recorder_ = plat::New<TargetRecorder>();
        time = plat::New<PlainTime>();
        // The executor and the fixture share this one vector, so dice that SwordDie adds after
        // SetUp still reach the plan.
        dice = std::make_shared<std::vector<plat::Ref<IDiceView>>>();
        attack = plat::New<AttackPhaseExecutor>();
        attack->timeChanger.Set(plat::Ref<ITimeChanger>(time));
        attack->gridController.Set(model);
        attack->dice.Set(dice);
        attack->gameRecorder.Set(plat::Ref<IGameRecorder>(recorder_));
        attack->battleRules.Set(plat::Ref<IBattleRules>(rules));
        attack->cascader.Set(plat::Ref<ICascader>(plat::New<NoCascade>()));
        phase = plat::New<AttackPhase>();
        phase->attackDelay = 0.3f;
        phase->speedUp = 0.1f;
        attack->SetExecutable(plat::Ref<IExecutable>(plat::Ref<IAttackPhase>(phase)));
        starter = plat::GameObject::Create("Starter")->AddComponent<kestrel::context::CoroutineStarter>();
    }

    // A die whose six faces are swords, attacking with the given number of hits.
    plat::Ref<IDiceView> SwordDie(int attacks) {
        auto object = plat::GameObject::Create("Die");
        // All six faces are alike, so the die shows a sword whichever face the result picks.
        for (int i = 0; i < 6; ++i) {
            auto face = plat::GameObject::Create("Face");
            face->Transform().SetParent(&object->Transform(), false);
            // Takes the address of the fixture's field, which outlives the test body; the address
            // of a local here would dangle once the helper returns.
            face->AddComponent<FaceView>()->SetFace(&sword);
        }
        plat::Ref<DiceView> die = object->AddComponent<DiceView>();
        die->SetResult(plat::New<RandomDiceResult>(1));
        die->SetAttacks(attacks);
        // The state has to agree with the hit count: one hit is a plain attack, two or more make
        // the die critical.
        die->SetState(attacks > 1 ? DiceState::Critical : DiceState::Attacking);
        dice->push_back(plat::Ref<IDiceView>(die));
        return plat::Ref<IDiceView>(die);
    }

    FaceVariant sword;
    plat::Ref<MonsterSkillPhase> skillPhase;
    plat::Ref<BattleRules> rules;
    // Without the trailing underscore this would hide the recorder inherited from the base
    // fixture.
    plat::Ref<TargetRecorder> recorder_;
    plat::Ref<PlainTime> time;
    LevelDiceViews dice;
    plat::Ref<AttackPhaseExecutor> attack;
    plat::Ref<AttackPhase> phase;
    plat::Ref<kestrel::context::CoroutineStarter> starter;
};

// Each monster takes 5 damage to kill (4 + 1) and each die deals 3. The first two dice add up to 6
// and doom one monster, so the third has to turn to the other, which its 3 cannot kill.
TEST_F(AttackPhaseTest, HitsStayOnOneMonsterUntilThePlanDoomsItThenMoveOn) {
    plat::Ref<IMonsterView> left = PlaceMonster(Cell::Get(0, rows - 1), 4, 1);
    plat::Ref<IMonsterView> right = PlaceMonster(Cell::Get(3, rows - 1), 4, 1);
    // Pins the damage per hit before the plan is checked, since the sums below hold only for 3.
    ASSERT_EQ(rules->Damage(left, 1.0f), 3);
    for (int i = 0; i < 3; ++i) SwordDie(1);
    ASSERT_TRUE(attack->Intercept());
    // Plans without starting the phase's coroutine, so no blow lands and the checks see the plan
    // alone.
    attack->CreateAttacks();
    const auto& plan = attack->Attacks();
    ASSERT_EQ(plan.size(), 3u);
    // Which monster comes first is left open; what matters is that the first two hits share a
    // target.
    EXPECT_EQ(plan[0]->Monster(), plan[1]->Monster());
    EXPECT_FALSE(plan[0]->KillingBlow());  // 3 < 4 + 1
    EXPECT_TRUE(plan[1]->KillingBlow());   // 6 >= 5
    EXPECT_NE(plan[2]->Monster(), plan[0]->Monster());
    // Holds the monsters the plan counts as killed, before any hit has landed. The third hit's
    // target is absent, with 3 of the 5 it needs.
    EXPECT_EQ(attack->Dead(), IBattleRules::Monsters{plan[0]->Monster()});
    // Planning alone uses up the dice, the one without a killing blow included.
    for (const auto& die : *dice) EXPECT_TRUE(die->Consumed());
}

// Two hits of 3 are planned against 5, so the second is marked as the kill. The armour added
// halfway makes that mark untrue, and a phase that waited for the death would never finish.
TEST_F(AttackPhaseTest, APlannedKillThatFallsShortDoesNotHoldThePhase) {
    plat::Ref<IMonsterView> monster = PlaceMonster(Cell::Get(2, rows - 1), 4, 1);
    SwordDie(1);
    SwordDie(1);
    ASSERT_TRUE(attack->Intercept());
    // CreateAttacks is not called here: starting the phase makes the plan. The armour must
    // therefore be set after this line, or the plan would take it into account.
    auto run = starter->Start(attack->Start());
    // The first hit has landed; before the second, the monster gains armour the plan did not count.
    monster->SetArmor(40);
    // The frame limit turns a phase that hangs into a failed check instead of an endless test.
    for (int i = 0; i < 60 && run->IsRunning(); ++i) Frames(1);
    EXPECT_FALSE(run->IsRunning());
    EXPECT_FALSE(monster->Dead());
    // The speed must be back to normal even though the promised kill did not happen.
    EXPECT_FLOAT_EQ(time->scale, 1.0f);
    ASSERT_EQ(attack->Attacks().size(), 2u);
    // The mark keeps what was planned and is not corrected by the outcome, so it cannot be read as
    // proof of a death.
    EXPECT_TRUE(attack->Attacks()[1]->KillingBlow());
}

}  // namespace
}  // namespace Harrowdel::testing
