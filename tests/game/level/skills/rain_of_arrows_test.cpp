// Rain of arrows: a volley's roll split into arrows that never deal more than the roll, planning that stops on a
// monster the plan already kills, and a firing that hits every planned arrow and hands the turn back once.
#include <gtest/gtest.h>

#include "game/level/skills/rain_of_arrows.h"
#include "tests/game/level/skills/ranged_fixture.h"

namespace Harrowdel::testing {
namespace {

class RainOfArrowsTest : public RangedFixture {
  protected:
    plat::Ref<RainOfArrows> Skill(int divide, float minSteps, float maxSteps, int extraTargets) {
        auto skill = plat::New<RainOfArrows>();
        skill->divideAttack = divide;
        skill->attackDelay = 0.1f;
        RainOfArrowsLevel level;
        level.epicenterDamage = kestrel::util::Range(minSteps, maxSteps, 0);
        level.extraTargets = extraTargets;
        skill->levels.list.push_back(level);
        return skill;
    }
    std::vector<int> Damages(const std::vector<RainDamage>& arrows) {
        std::vector<int> result;
        for (const RainDamage& arrow : arrows) result.push_back(arrow.Damage());
        return result;
    }
};

TEST_F(RainOfArrowsTest, AVolleySplitsItsRollIntoArrowsThatNeverExceedIt) {
    struct Case {
        int divide;
        float steps;
        int attack;
        std::vector<int> arrows;
    };
    // 2 steps of 10 in 3 arrows: 6.67 rounds to 7, and the last is cut to what the volley has left.
    // 1 step of 10 in 4 arrows: 2.5 rounds to 2, so the volley deals 8 of its 10.
    for (const Case& c : {Case{3, 2.0f, 10, {7, 7, 6}}, Case{4, 1.0f, 10, {2, 2, 2, 2}}, Case{1, 3.0f, 4, {12}}}) {
        SCOPED_TRACE(c.divide);
        rules->attack = c.attack;
        Monster(Coordinate::Get(1, 8), 500, 0);
        auto die = MakeDie(Skill(c.divide, c.steps, c.steps, 0));
        auto executor = MakeExecutor<RainOfArrowsExecutor>(die->Skill());
        executor->Ready(plat::Ref<IDiceView>(die));
        std::vector<plat::Ref<ITileView>> valid{Tile(1, 8)};
        std::vector<RainDamage> arrows;
        executor->CreateDamages(arrows, *dynamic_cast<const IRainOfArrowsLevel*>(die->SkillLevel()), valid);
        EXPECT_EQ(Damages(arrows), c.arrows);
        Clear(controller->GetOccupant(Coordinate::Get(1, 8)));
    }
}

TEST_F(RainOfArrowsTest, PlanningStopsOnAMonsterThePlanAlreadyKills) {
    // Five health against arrows of 7: one arrow, and no extra volley finds anything left to aim at.
    auto weak = Monster(Coordinate::Get(0, 8), 5, 0);
    auto die = MakeDie(Skill(3, 2.0f, 2.0f, 2));
    auto executor = MakeExecutor<RainOfArrowsExecutor>(die->Skill());
    executor->Ready(plat::Ref<IDiceView>(die));
    std::vector<RainDamage> arrows = executor->Plan();
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0].Monster().Identity(), plat::Ref<IMonsterView>(weak).Identity());

    // A 2 x 2 monster killed by the plan leaves all four of its tiles: the other monster takes the rest.
    Clear(plat::Ref<ITileOccupantView>(weak));
    auto big = Monster(Coordinate::Get(0, 7), 7, 0, 2, 2);
    auto other = Monster(Coordinate::Get(4, 8), 500, 0);
    random->queued = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<plat::Ref<ITileView>> valid;
    controller->GetVisibleTiles(valid, [](const plat::Ref<ITileView>& tile) { return !tile->Empty(); }, false);
    std::vector<RainDamage> planned;
    executor->CreateDamages(planned, *dynamic_cast<const IRainOfArrowsLevel*>(die->SkillLevel()), valid);
    ASSERT_EQ(planned.size(), 1u);
    ASSERT_EQ(valid.size(), 1u);
    EXPECT_EQ(valid[0]->Occupant().Identity(), plat::Ref<ITileOccupantView>(other).Identity());
    (void)big;
}

TEST_F(RainOfArrowsTest, FiringAnywhereHitsEveryArrowAndYieldsOnce) {
    auto a = Monster(Coordinate::Get(0, 8), 100, 0);
    auto b = Monster(Coordinate::Get(3, 6), 100, 5);
    auto die = MakeDie(Skill(2, 2.0f, 2.0f, 1));  // two volleys of two arrows of 10
    auto executor = MakeExecutor<RainOfArrowsExecutor>(die->Skill());
    // An empty tile is a fine aim while a monster is in sight.
    auto fired = FireAt(executor, die, Tile(4, 5));
    ASSERT_TRUE(Settle(fired));
    EXPECT_TRUE(std::get<0>(fired->Result()));
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(Left(a) + Left(b), 205 - 40);
}

TEST_F(RainOfArrowsTest, AnArrowWhoseMonsterHasGoneIsSkippedAndTheRainStillEnds) {
    auto lone = Monster(Coordinate::Get(2, 8), 100, 0);
    auto skill = Skill(3, 3.0f, 3.0f, 0);  // three arrows of 10
    skill->attackDelay = 1.0f;
    auto die = MakeDie(skill);
    auto executor = MakeExecutor<RainOfArrowsExecutor>(die->Skill());
    auto fired = FireAt(executor, die, Tile(2, 8));
    Frames(3);
    ASSERT_EQ(Left(lone), 90);  // the first arrow has landed, the others wait their turn
    Clear(plat::Ref<ITileOccupantView>(lone));
    ASSERT_TRUE(Settle(fired));
    EXPECT_TRUE(std::get<0>(fired->Result()));
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(Left(lone), 90);
}

TEST_F(RainOfArrowsTest, NoVisibleMonsterOffersNoTarget) {
    Place(Coordinate::Get(2, 8));  // an obstacle is no monster
    auto die = MakeDie(Skill(1, 1.0f, 1.0f, 0));
    auto executor = MakeExecutor<RainOfArrowsExecutor>(die->Skill());
    auto fired = FireAt(executor, die, Tile(2, 8));
    ASSERT_FALSE(fired->IsPending());
    EXPECT_FALSE(std::get<0>(fired->Result()));
    EXPECT_EQ(yields, 0);
}

}  // namespace
}  // namespace Harrowdel::testing
