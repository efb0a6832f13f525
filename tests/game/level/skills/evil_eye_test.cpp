// Evil eye: the whole row swept from its left end, each cell of an occupant hit while it lasts, a monster's countdown
// pushed back once, the freed cells handed to the cascader; and the die can aim as soon as it is readied.
#include <gtest/gtest.h>

#include "game/level/skills/evil_eye.h"
#include "game/level/views/occupant_counter.h"
#include "tests/game/level/skills/ranged_fixture.h"

namespace Harrowdel::testing {
namespace {

class EvilEyeTest : public RangedFixture {
  protected:
    plat::Ref<EvilEye> Skill(float minSteps, float maxSteps, int countdownMod) {
        auto skill = plat::New<EvilEye>();
        skill->targetMoveTween.duration = 0.1f;
        EvilEyeLevel level;
        level.coundownMod = countdownMod;
        level.damageRange = kestrel::util::Range(minSteps, maxSteps, 0);
        skill->levels.list.push_back(level);
        return skill;
    }
    // Gives the monster a skill counter showing the countdown.
    plat::Ref<IOccupantCounter> AddCounter(const plat::Ref<MonsterView>& monster, int countdown) {
        auto object = plat::GameObject::Create("Counter");
        object->Transform().SetParent(&monster->OccupantFrame()->GameObject().Transform(), false);
        plat::Ref<OccupantCounter> counter = object->AddComponent<Free<OccupantCounter>>();
        counter->SetCountDown(countdown);
        plat::Cast<OccupantFrame>(monster->OccupantFrame())->InitializeCounter();
        return plat::Ref<IOccupantCounter>(counter);
    }
};

TEST_F(EvilEyeTest, TheEyeSweepsTheWholeRowFromItsLeftEnd) {
    // Aimed at the right-most occupant; a wide monster across two columns is hit on each cell, delayed once.
    auto wide = Monster(Coordinate::Get(0, 7), 100, 0, 2, 1);
    auto counter = AddCounter(wide, 2);
    auto rock = Place(Coordinate::Get(2, 7));  // no health: passed over
    auto weak = Monster(Coordinate::Get(3, 7), 10, 0);
    auto target = Monster(Coordinate::Get(4, 7), 100, 0);
    auto below = Monster(Coordinate::Get(4, 8), 100, 0);
    auto die = MakeDie(Skill(2.0f, 2.0f, 3));
    auto executor = MakeExecutor<EvilEyeExecutor>(die->Skill());
    // No board highlight first: readying lists the targets.
    auto fired = FireAt(executor, die, Tile(4, 7));
    ASSERT_TRUE(Settle(fired));
    EXPECT_TRUE(std::get<0>(fired->Result()));
    EXPECT_EQ(Left(wide), 60);
    EXPECT_EQ(counter->CountDown(), 5);
    EXPECT_EQ(Left(target), 80);
    EXPECT_EQ(Left(below), 100);
    // The kill frees the weak monster's cell for the cascade, and the turn waits for it.
    EXPECT_EQ(cascader->vacated, (std::vector<Coordinate>{Coordinate::Get(3, 7)}));
    EXPECT_EQ(yields, 1);
    (void)rock;
    (void)weak;
}

TEST_F(EvilEyeTest, OnlyAMonsterOfTheMonsterKindHasItsCountdownPushedBack) {
    // A trap with a counter is hit like the rest, but its countdown keeps its pace.
    auto trap = Monster(Coordinate::Get(0, 8), 100, 0);
    plat::Cast<MonsterSettings>(trap->Settings())->occupantType = OccupantType::Trap;
    auto trapCounter = AddCounter(trap, 2);
    auto monster = Monster(Coordinate::Get(1, 8), 100, 0);
    auto monsterCounter = AddCounter(monster, 2);
    auto die = MakeDie(Skill(1.0f, 1.0f, 3));
    auto executor = MakeExecutor<EvilEyeExecutor>(die->Skill());
    auto fired = FireAt(executor, die, Tile(1, 8));
    ASSERT_TRUE(Settle(fired));
    EXPECT_EQ(Left(trap), 90);
    EXPECT_EQ(trapCounter->CountDown(), 2);
    EXPECT_EQ(monsterCounter->CountDown(), 5);
}

TEST_F(EvilEyeTest, WithoutAKillTheSkillEndsWithoutYielding) {
    Monster(Coordinate::Get(1, 8), 100, 0);
    auto die = MakeDie(Skill(1.0f, 1.0f, 0));
    auto executor = MakeExecutor<EvilEyeExecutor>(die->Skill());
    auto fired = FireAt(executor, die, Tile(1, 8));
    ASSERT_TRUE(Settle(fired));
    EXPECT_TRUE(std::get<0>(fired->Result()));
    EXPECT_EQ(yields, 0);
    EXPECT_TRUE(cascader->vacated.empty());
}

TEST_F(EvilEyeTest, OnlyLivingVisibleOccupantsAreAimable) {
    Monster(Coordinate::Get(1, 8), 100, 0);
    Place(Coordinate::Get(2, 8));            // nothing to hurt
    Monster(Coordinate::Get(3, 3), 100, 0);  // beyond the visible rows
    auto die = MakeDie(Skill(1.0f, 1.0f, 0));
    for (auto [tile, fires] : {std::pair{Tile(2, 8), false}, std::pair{Tile(0, 8), false}, std::pair{Tile(3, 3), false},
                               std::pair{Tile(1, 8), true}}) {
        auto fresh = MakeExecutor<EvilEyeExecutor>(die->Skill());
        auto fired = FireAt(fresh, die, tile);
        ASSERT_TRUE(Settle(fired));
        EXPECT_EQ(std::get<0>(fired->Result()), fires);
    }
}

}  // namespace
}  // namespace Harrowdel::testing
