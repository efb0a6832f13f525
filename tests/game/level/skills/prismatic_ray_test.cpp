// Prismatic ray: the rows a sweep has reached, a column hit row by row with a fresh roll each and a stun, whatever
// the length of the frames, and the distance rule measured to an occupant's nearest cell.
#include <gtest/gtest.h>

#include "game/level/skills/prismatic_ray.h"
#include "tests/game/level/skills/ranged_fixture.h"

namespace Harrowdel::testing {
namespace {

TEST(PrismaticRayRows, EveryRowTheTipHasReachedIsDue) {
    struct Case {
        int height;
        float progress;
        int due;
    };
    // Six rows in sight make five steps: the front row at the very start, all six at the end.
    for (const Case& c : {Case{5, 0.0f, 1}, Case{5, 0.19f, 1}, Case{5, 0.2f, 2}, Case{5, 0.61f, 4}, Case{5, 1.0f, 6},
                          Case{3, 1.0f, 4}, Case{0, 0.5f, 1}, Case{3, -0.1f, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.height << " " << c.progress);
        EXPECT_EQ(RowsDue(c.height, c.progress), c.due);
    }
}

class PrismaticRayTest : public RangedFixture {
  protected:
    plat::Ref<PrismaticRay> Skill(float minSteps, float maxSteps, int maxDistance = 2147483647) {
        auto skill = plat::New<PrismaticRay>();
        skill->maxDistance = maxDistance;
        PrismaticRayLevel level;
        level.epicenterDamage = kestrel::util::Range(minSteps, maxSteps, 0);
        skill->levels.list.push_back(level);
        return skill;
    }
};

TEST_F(PrismaticRayTest, TheRayHitsEveryRowOfTheColumnOnceAndStuns) {
    // Long frames too: a frame that carries the tip over several rows hits all of them.
    for (double frame : {0.1, 0.5}) {
        SCOPED_TRACE(frame);
        auto front = Monster(Coordinate::Get(2, 8), 100, 0);
        auto tall = Monster(Coordinate::Get(2, 6), 100, 0, 1, 2);  // rows 6 and 7: hit twice
        auto aside = Monster(Coordinate::Get(3, 8), 100, 0);
        auto die = MakeDie(Skill(2.0f, 2.0f));
        auto executor = MakeExecutor<PrismaticRayExecutor>(die->Skill());
        auto fired = FireAt(executor, die, Tile(2, 6));
        for (int i = 0; i < 100 && fired->IsPending(); ++i) {
            now += frame;
            engine.Frame();
        }
        ASSERT_FALSE(fired->IsPending());
        EXPECT_TRUE(std::get<0>(fired->Result()));
        EXPECT_EQ(Left(front), 80);
        EXPECT_EQ(Left(tall), 60);
        EXPECT_EQ(Left(aside), 100);
        EXPECT_TRUE(front->Stunned());
        EXPECT_TRUE(tall->Stunned());
        EXPECT_FALSE(aside->Stunned());
        for (auto occupant : {plat::Ref<ITileOccupantView>(front), plat::Ref<ITileOccupantView>(tall),
                              plat::Ref<ITileOccupantView>(aside)})
            Clear(occupant);
    }
    EXPECT_EQ(yields, 2);
}

TEST_F(PrismaticRayTest, AnOccupantReachingIntoRangeMakesAFarTileAimable) {
    // Reach of one row: a tall monster's upper tile is aimable, an empty tile of the second row is not.
    Monster(Coordinate::Get(1, 7), 30, 0, 1, 2);
    Monster(Coordinate::Get(3, 8), 30, 0);
    auto die = MakeDie(Skill(1.0f, 1.0f, 1));
    auto executor = MakeExecutor<PrismaticRayExecutor>(die->Skill());
    executor->Ready(plat::Ref<IDiceView>(die));
    std::vector<plat::Ref<IHighlightable>> targets;
    executor->GetTargets(targets, false);
    auto listed = [&targets](const plat::Ref<ITileView>& tile) {
        return std::find(targets.begin(), targets.end(), plat::Ref<IHighlightable>(tile)) != targets.end();
    };
    EXPECT_TRUE(listed(Tile(1, 7)));
    EXPECT_TRUE(listed(Tile(3, 8)));
    EXPECT_FALSE(listed(Tile(3, 7)));
    EXPECT_FALSE(listed(Tile(0, 8)));  // reachable, but no monster in its column
}

TEST_F(PrismaticRayTest, AColumnEmptiedBeforeTheRayStillEnds) {
    auto lone = Monster(Coordinate::Get(0, 8), 10, 0);
    auto die = MakeDie(Skill(1.0f, 1.0f));
    auto executor = MakeExecutor<PrismaticRayExecutor>(die->Skill());
    auto fired = FireAt(executor, die, Tile(0, 8));
    Clear(plat::Ref<ITileOccupantView>(lone));  // gone while the die charges
    ASSERT_TRUE(Settle(fired));
    EXPECT_TRUE(std::get<0>(fired->Result()));
    EXPECT_EQ(yields, 1);
}

}  // namespace
}  // namespace Harrowdel::testing
