// The charm: who may be charmed, the blow's size from the stage and the monster's size, who is struck (a melee
// monster's neighbours, a ranged monster's pick of the board, never itself), and the stun it ends with.
#include <gtest/gtest.h>

#include "game/level/skills/hypnotize.h"
#include "tests/game/level/skills/trick_fixture.h"

namespace Harrowdel::testing {
namespace {

// Casts the charm on a small board and checks health, stun and yields afterwards. SetUp gives the
// skill five stages and short tweens, Striker places an attacker with a chosen range, and Charm
// fires the executor at a tile and hands back its promise. Tests pass that promise through Acted
// before reading any result, because the blow plays out over time. Where the choice of victim
// matters, the randomizer scripts the draws and records the ranges it was asked for.
class HypnotizeTest : public TrickFixture {
  protected:
    void SetUp() override {
        TrickFixture::SetUp();
        skill->levels.list.resize(5);
        for (int i = 0; i < 5; ++i) skill->levels.list[std::size_t(i)].extraDamage = i / 2;
        skill->attackMoveAmount = 0.3f;
        skill->attackTween = kestrel::util::Tween(kestrel::util::EaseType::linear, 0.2f);
        skill->attackReturnTween = kestrel::util::Tween(kestrel::util::EaseType::linear, 0.2f);
    }
    // A monster that strikes at the given range.
    plat::Ref<MonsterView> Striker(int x, int y, int range, int w = 1, int h = 1) {
        plat::Ref<MonsterView> monster = Monster(x, y, 12, w, h);
        plat::Cast<MonsterSettings>(monster->Settings())->attackRange = range;
        return monster;
    }
    plat::Ref<plat::Promise<bool>> Charm(int x, int y, int evolution = 1) {
        return Cast<HypnotizeExecutor>(plat::Ref<IPlayerSkill>(skill), evolution, x, y);
    }

    plat::Ref<Hypnotize> skill = plat::New<Hypnotize>();
};

TEST_F(HypnotizeTest, OnlyMonstersThatStrikeAndCanBeStunnedAreTargets) {
    plat::Ref<MonsterView> harmless = Monster(0, 8, 5);
    // Each monster here fails one condition: this one has no attack and the next cannot be
    // stunned. Only (2, 8) passes them all.
    plat::Cast<MonsterSettings>(harmless->Settings())->attackStrength = 0;
    plat::Ref<MonsterView> steady = Monster(1, 8, 5);
    plat::Cast<MonsterSettings>(steady->Settings())->canBeStunnedBy = StunCause::None;
    Monster(2, 8, 5);
    Place(kestrel::geom::Coordinate::Get(3, 8));
    Monster(4, 3, 5);  // above the visible rows
    die = MakeDie(plat::Ref<IPlayerSkill>(skill));
    auto executor = MakeExecutor<HypnotizeExecutor>(plat::Ref<IPlayerSkill>(skill));
    executor->Ready(plat::Ref<IDiceView>(die));
    std::vector<plat::Ref<IHighlightable>> targets;
    executor->GetTargets(targets, false);
    EXPECT_EQ(targets, std::vector<plat::Ref<IHighlightable>>{plat::Ref<IHighlightable>(Tile(2, 8))});
}

struct BlowCase {
    int w, h, evolution;
    int damage;
};

class HypnotizeBlowTest : public HypnotizeTest, public ::testing::WithParamInterface<BlowCase> {};

// Attack 2, so one bar step is 2 points; the stages add 0, 0, 1, 1 and 2 steps.
TEST_P(HypnotizeBlowTest, TheBlowIsTheStageStepsPlusOnePerCellUpToThree) {
    const BlowCase c = GetParam();
    // The origin is the top cell, so 9 - h keeps the lowest row at 8: a height of 2 starts at row
    // 7. The charm aimed at (0, 8) then hits every size in the table.
    plat::Ref<MonsterView> ranged = Striker(0, 9 - c.h, 3, c.w, c.h);
    plat::Ref<MonsterView> victim = Monster(4, 8, 12);
    auto fired = Charm(0, 8, c.evolution);
    ASSERT_TRUE(Acted(fired));
    EXPECT_EQ(victim->Health(), 12 - c.damage);
    EXPECT_EQ(ranged->Health(), 12);
    EXPECT_TRUE(ranged->Stunned());
    EXPECT_EQ(yields->yields, 1);
}

// Damage is (stage steps + cells, at most 3) * 2. Stage 5 with one cell gives (2 + 1) * 2 = 6; a 2
// by 2 monster at stage 1 counts 3 of its 4 cells, (0 + 3) * 2 = 6; a 2 by 1 monster at stage 3
// gives (1 + 2) * 2 = 6.
INSTANTIATE_TEST_SUITE_P(Sizes, HypnotizeBlowTest,
                         ::testing::Values(BlowCase{1, 1, 5, 6}, BlowCase{2, 2, 1, 6}, BlowCase{2, 1, 3, 6},
                                           BlowCase{1, 1, 1, 2}, BlowCase{1, 2, 1, 4}));

TEST_F(HypnotizeTest, AMonsterWithNobodyToStrikeIsStillStunned) {
    plat::Ref<MonsterView> alone = Striker(2, 8, 3);
    // Stunned beforehand, so the cast also covers a target that has to be woken before it can act.
    alone->Stun(StunCause::Skill, true);
    auto fired = Charm(2, 8);
    ASSERT_TRUE(Acted(fired));
    EXPECT_EQ(alone->Health(), 12) << "it never strikes itself";
    EXPECT_TRUE(alone->Stunned()) << "woken for the charm, stunned again after it";
    EXPECT_EQ(yields->yields, 1);
}

TEST_F(HypnotizeTest, AMeleeMonsterStrikesANeighbourAndStepsBack) {
    plat::Ref<MonsterView> brute = Striker(1, 8, 1);
    plat::Ref<MonsterView> far = Monster(4, 8, 12);
    // Directly above the brute and its only neighbour, so the result does not depend on a draw.
    plat::Ref<MonsterView> near = Monster(1, 7, 12);
    // Taken before the cast and compared exactly afterwards, so the step back must end on the
    // starting position and not merely near it.
    glm::vec3 home = brute->Effectee()->Transform().LocalPosition();
    auto fired = Charm(1, 8);
    ASSERT_TRUE(Acted(fired));
    EXPECT_EQ(near->Health(), 12 - 2);
    EXPECT_EQ(far->Health(), 12) << "out of a melee monster's reach";
    EXPECT_EQ(brute->Effectee()->Transform().LocalPosition(), home);
    EXPECT_TRUE(brute->Stunned());
}

TEST_F(HypnotizeTest, AMeleeMonsterBesideOnlyAnObstacleStrikesNobody) {
    plat::Ref<MonsterView> brute = Striker(0, 8, 1);
    // The only occupied neighbour is not a monster. The monster at column 3 is out of reach, so
    // the charm has no victim but must still stun the brute and yield once.
    Place(kestrel::geom::Coordinate::Get(1, 8));
    plat::Ref<MonsterView> far = Monster(3, 8, 12);
    auto fired = Charm(0, 8);
    ASSERT_TRUE(Acted(fired));
    EXPECT_EQ(far->Health(), 12);
    EXPECT_TRUE(brute->Stunned());
    EXPECT_EQ(yields->yields, 1);
}

TEST_F(HypnotizeTest, ARangedMonsterDrawsOneCellPerOtherMonster) {
    Striker(0, 8, 3);
    // Covers four cells, columns 2 and 3 of rows 7 and 8. Counting cells instead of monsters would
    // make the recorded range (0, 5); the upper bound is exclusive.
    Monster(2, 7, 12, 2, 2);
    Monster(4, 8, 12);
    randomizer->draws = {1};
    auto fired = Charm(0, 8);
    ASSERT_TRUE(Acted(fired));
    ASSERT_FALSE(randomizer->ranges.empty());
    EXPECT_EQ(randomizer->ranges.back(), std::make_pair(0, 2)) << "two candidates, the big one counted once";
}

TEST_F(HypnotizeTest, DescriptionsQuoteTheLargestBlow) {
    // The quoted number is the steps for a monster of three or more cells: 0 + 3 at stage 1, 2 + 3
    // at stage 5 and 1 + 3 at stage 3.
    EXPECT_EQ(skill->GetDescription(lang, 1), "HypnotizeSkillDescription(3)");
    EXPECT_EQ(skill->GetDescription(lang, 5), "HypnotizeSkillDescription(5)");
    EXPECT_EQ(skill->GetDescriptionNextStep(lang, 3), "HypnotizeSkillDescriptionNextStep(4,1)");
}

}  // namespace
}  // namespace Harrowdel::testing
