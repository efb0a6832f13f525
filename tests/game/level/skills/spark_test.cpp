// Spark: sparks of one step each, never more on a monster than cover what it has left; stuns on monsters that can
// still be stunned, each once; and the turn handed back after every thrown effect.
#include <gtest/gtest.h>

#include "game/level/skills/spark.h"
#include "tests/game/level/skills/ranged_fixture.h"

namespace Harrowdel::testing {
namespace {

class SparkTest : public RangedFixture {
  protected:
    plat::Ref<Spark> Skill(int targets) {
        auto skill = plat::New<Spark>();
        skill->attackDelay = 0.2f;
        skill->stunDelay = 0.1f;
        skill->attackDuration = 0.1f;
        SparkLevel level;
        level.targets = targets;
        skill->levels.list.push_back(level);
        return skill;
    }
    plat::Ref<SparkExecutor> Ready(const plat::Ref<DiceView>& die) {
        auto executor = MakeExecutor<SparkExecutor>(die->Skill());
        executor->Ready(plat::Ref<IDiceView>(die));
        return executor;
    }
};

TEST_F(SparkTest, AMonsterTakesNoMoreSparksThanCoverWhatItHasLeft) {
    struct Case {
        int health;
        int armor;
        std::size_t sparks;
    };
    // Sparks of 10 on a lone monster, three to throw.
    for (const Case& c : {Case{10, 0, 1}, Case{6, 5, 2}, Case{50, 0, 3}}) {
        SCOPED_TRACE(c.health);
        auto monster = Monster(Coordinate::Get(2, 8), c.health, c.armor);
        auto executor = Ready(MakeDie(Skill(3)));
        std::vector<plat::Ref<ITileView>> damageable;
        executor->DamageableTiles(damageable);
        EXPECT_EQ(executor->AssignSparks(damageable, 3).size(), c.sparks);
        Clear(plat::Ref<ITileOccupantView>(monster));
    }
}

TEST_F(SparkTest, OnlyLivingUnstunnedMonstersAreStunCandidates) {
    auto armoured = Monster(Coordinate::Get(0, 8), 0, 5);  // no health, some armour
    auto stunned = Monster(Coordinate::Get(1, 8), 20, 0);
    stunned->Stun(StunCause::Skill, false);
    auto fresh = Monster(Coordinate::Get(2, 7), 20, 0);
    auto executor = Ready(MakeDie(Skill(3)));

    std::vector<plat::Ref<ITileView>> damageable;
    executor->DamageableTiles(damageable);
    EXPECT_EQ(damageable.size(), 3u);  // all three can be hurt
    std::vector<plat::Ref<ITileView>> stunnable;
    executor->StunnableTiles(stunnable);
    ASSERT_EQ(stunnable.size(), 1u);
    EXPECT_EQ(stunnable[0]->Occupant().Identity(), plat::Ref<ITileOccupantView>(fresh).Identity());
    (void)armoured;
}

TEST_F(SparkTest, FiringSparksStunsEachCandidateOnceAndYieldsAfterEverything) {
    // A 2 x 2 monster counts once among the stuns; more targets than candidates stun each once.
    auto big = Monster(Coordinate::Get(0, 7), 100, 0, 2, 2);
    auto small = Monster(Coordinate::Get(4, 8), 100, 0);
    auto die = MakeDie(Skill(4));
    auto executor = MakeExecutor<SparkExecutor>(die->Skill());
    auto fired = FireAt(executor, die, Tile(3, 5));  // an empty tile
    ASSERT_TRUE(Settle(fired));
    EXPECT_TRUE(std::get<0>(fired->Result()));
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(Left(big) + Left(small), 200 - 40);
    EXPECT_TRUE(big->Stunned());
    EXPECT_TRUE(small->Stunned());
}

TEST_F(SparkTest, NothingToAffectOffersNoTarget) {
    auto stunnedEmpty = Monster(Coordinate::Get(0, 8), 0, 0);
    stunnedEmpty->Stun(StunCause::Skill, false);
    auto die = MakeDie(Skill(2));
    auto executor = MakeExecutor<SparkExecutor>(die->Skill());
    auto fired = FireAt(executor, die, Tile(0, 8));
    ASSERT_FALSE(fired->IsPending());
    EXPECT_FALSE(std::get<0>(fired->Result()));
}

}  // namespace
}  // namespace Harrowdel::testing
