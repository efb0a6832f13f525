// The battle arithmetic (single-precision products rounded up, bar steps to the even neighbour) and the choice of
// attackers and targets on a 5 x 9 board.
#include <gtest/gtest.h>

#include "game/level/board/battle_rules.h"
#include "game/level/core/healer.h"
#include "game/level/phases/monster_skill_phase.h"
#include "tests/game/level/board/board_fixture.h"

namespace Harrowdel::testing {
namespace {

using Cell = kestrel::geom::Coordinate;

class BattleRulesTest : public BoardFixture {
  protected:
    // Overriding SetUp hides the base version, so it is called by name, ahead of the lines that
    // use the base fixture's controller.
    void SetUp() override {
        BoardFixture::SetUp();
        skillPhase = plat::New<MonsterSkillPhase>();
        rules = plat::New<BattleRules>();
        rules->gridController.Set(plat::Ref<IGridController>(controller));
        rules->skillPhase.Set(plat::Ref<IMonsterSkillPhase>(skillPhase));
        Strength(7, 1.25f);
    }
    // Puts a whole new LevelStrength into the rules, so a later call replaces both the attack and
    // the force; the other arguments stay fixed.
    void Strength(int attack, float force) {
        rules->levelStrength.Set(plat::Ref<ILevelStrength>(plat::New<LevelStrength>(0.1f, attack, 30, 2, force, 0)));
    }
    // A monster with the given reach, strength and base threat.
    plat::Ref<IMonsterView> Monster(Cell at, int range = 1, int strength = 2, int threat = 1) {
        plat::Ref<MonsterView> monster = PlaceMonster(at, 3, 0);
        // Cast to the concrete settings type so that the fields can be written after the monster
        // is on the board.
        auto settings = plat::Cast<MonsterSettings>(monster->Settings());
        settings->attackRange = range;
        settings->attackStrength = strength;
        settings->baseThreatLevel = threat;
        return monster;
    }

    plat::Ref<MonsterSkillPhase> skillPhase;
    plat::Ref<BattleRules> rules;
};

TEST_F(BattleRulesTest, ProductsAreRoundedUpAndBarStepsGoToTheEvenNeighbour) {
    plat::Ref<IMonsterView> monster = Monster({0, 8}, 1, 3);
    struct Case {
        int attack;
        float force;
        int strength;
        int damage;
        int halfStep;
    };
    // 1.25 x 3 = 3.75; 1.01 x 1 = 1.01; 7 x 0.5 = 3.5 and 5 x 0.5 = 2.5.
    for (const Case& c : {Case{7, 1.25f, 4, 7, 4}, Case{5, 1.0f, 3, 5, 2}}) {
        Strength(c.attack, c.force);
        EXPECT_EQ(rules->MonsterAttackStrength(monster, false), c.strength);
        EXPECT_EQ(rules->Damage(monster, 1.0f), c.damage);
        EXPECT_EQ(rules->BarStepsToDamage(0.5f), c.halfStep);
    }
    Strength(7, 1.01f);
    plat::Cast<MonsterSettings>(monster->Settings())->attackStrength = 1;
    EXPECT_EQ(rules->MonsterAttackStrength(monster, true), 2);
    // The way back from damage to steps divides by the attack: 14 / 7 = 2.
    EXPECT_FLOAT_EQ(rules->DamageToBarSteps(14), 2.0f);

    // The modifier scales the player's damage to this monster: 7 x 1.5 = 10.5. A factor of 0
    // brings it to 0, and the monster then counts as shielded.
    monster->SetAttackModifier(plat::New<StrengthModifier>(1.5f, nullptr));
    EXPECT_EQ(rules->Damage(monster, 1.0f), 11);  // 10.5 rounded up
    monster->SetAttackModifier(plat::New<StrengthModifier>(0.0f, nullptr));
    EXPECT_EQ(rules->Damage(monster, 1.0f), 0);
    EXPECT_TRUE(rules->IsShielded(monster));
}

TEST_F(BattleRulesTest, AttackersReachTheFrontRowUnlessStunnedOrOutOfRange) {
    plat::Ref<IMonsterView> front = Monster({0, 8});
    plat::Ref<IMonsterView> second = Monster({2, 7}, 1);
    // Row 8 is the front row and needs a reach of 1, row 7 a reach of 2. The archer has 2 and
    // attacks; the second monster has 1 and does not. The harmless one stands in front but has no
    // strength, so it is left out as well.
    plat::Ref<IMonsterView> archer = Monster({4, 7}, 2);
    plat::Ref<IMonsterView> harmless = Monster({1, 8}, 1, 0);
    EXPECT_EQ(rules->Attackers(), (IBattleRules::Monsters{front, archer}));

    // With this modifier the second monster counts as an attacker from row 7, though its own range
    // is still 1.
    second->SetAttackModifier(plat::New<Silence>(1));
    EXPECT_EQ(rules->Attackers(), (IBattleRules::Monsters{front, second, archer}));

    // The monster is stunned after this call, whatever the false suggests; the assert makes sure
    // of it before the lists are compared.
    front->ForceStun(false);
    ASSERT_TRUE(front->Stunned());
    EXPECT_EQ(rules->Attackers(), (IBattleRules::Monsters{second, archer}));
    // With both flags set the stunned monster is listed again, while the one without strength
    // still is not.
    EXPECT_EQ(rules->GetAttackers(true, true), (IBattleRules::Monsters{front, second, archer}));
    EXPECT_EQ(rules->GetThreatLevel(harmless), 1);  // no strength: its base only
    EXPECT_EQ(rules->GetThreatLevel(archer), 3);    // base, strength and reach
}

TEST_F(BattleRulesTest, TargetsAreTheHighestThreatNearestToTheRightWrappingToTheLeft) {
    // Three monsters with the same settings have the same threat, so the column alone decides
    // between them.
    for (int x : {0, 2, 4}) Monster({x, 8});
    struct Case {
        int column;
        int chosen;
    };
    // From column 3 the nearest to the right is 4; from 5 nothing is left on that side, so the
    // search wraps round to 0. Column -1 starts before the first column.
    for (const Case& c : {Case{-1, 0}, Case{3, 4}, Case{5, 0}, Case{1, 2}}) {
        SCOPED_TRACE(c.column);
        plat::Ref<IMonsterView> target = rules->FindTarget(c.column, nullptr, 1);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->Location().x, c.chosen);
    }
    // The current target is kept while its threat is the highest, even when shielded; never once dead.
    plat::Ref<IMonsterView> middle = plat::Cast<IMonsterView>(controller->GetOccupant(Cell{2, 8}));
    middle->SetAttackModifier(plat::New<StrengthModifier>(0.0f, nullptr));
    EXPECT_EQ(rules->FindTarget(2, nullptr, 1), middle);
    middle->SetDead(true);
    EXPECT_EQ(rules->FindTarget(2, nullptr, 1)->Location().x, 4);
    // The search returns the monster in column 4, which is then ignored. With column 2 dead,
    // nothing is left to the right and the next search wraps to 0.
    IBattleRules::Monsters ignored{rules->FindTarget(2, nullptr, 1)};
    EXPECT_EQ(rules->FindTarget(2, &ignored, 1)->Location().x, 0);
}

TEST_F(BattleRulesTest, HarmlessFrontRowMonstersAreTargetedOnlyBelowTheThreshold) {
    // No strength and a base of 0 give a threat of 0: a threshold of 1 finds nobody, while 0 lets
    // both in and picks the first from the left.
    plat::Ref<IMonsterView> left = Monster({1, 8}, 1, 0, 0);
    Monster({3, 8}, 1, 0, 0);
    EXPECT_FALSE(rules->FindTarget(-1, nullptr, 1));
    EXPECT_EQ(rules->FindTarget(-1, nullptr, 0), left);
    // The threshold plays no part here, so both harmless monsters are counted.
    EXPECT_EQ(rules->EligibleTargets().size(), 2u);
}

}  // namespace
}  // namespace Harrowdel::testing
