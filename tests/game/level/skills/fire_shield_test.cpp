// Fire shield: the health bar or any reachable front tile is a target; the shield (team defence times the stage's
// shields) lands before the fire, and the fire always starts from the right end of the front row.
#include <gtest/gtest.h>

#include "game/level/skills/fire_shield.h"
#include "game/level/views/grid_view.h"
#include "tests/game/level/skills/ranged_fixture.h"

namespace Harrowdel::testing {
namespace {

class FireShieldTest : public RangedFixture {
  protected:
    void SetUp() override {
        RangedFixture::SetUp();
        // The health bar's tile, outside the grid.
        auto barTile = plat::GameObject::Create("HealthBarTile");
        healthBarTile = barTile->AddComponent<Free<HealthBarTileView>>();
        grid->healthBarTile = plat::Ref<ITileView>(healthBarTile);
    }
    // Three steps at the epicentre, one lost per tile toward the left.
    plat::Ref<FireShield> Skill(int shields) {
        auto skill = plat::New<FireShield>();
        FireShieldLevel level;
        level.shields = shields;
        level.epicenterDamage = kestrel::util::Range(3.0f, 3.0f, 0);
        level.limitDamageRange = 10;
        level.damageReductions.list.emplace_back(kestrel::geom::Direction::Left, kestrel::util::Range(1.0f, 1.0f, 0));
        skill->levels.list.push_back(level);
        return skill;
    }
    plat::Ref<HealthBarTileView> healthBarTile;
};

TEST_F(FireShieldTest, ShieldsFirstThenFireFromTheRightEndWhateverTheAim) {
    auto left = Monster(Coordinate::Get(0, 8), 100, 0);
    auto right = Monster(Coordinate::Get(4, 8), 100, 0);
    auto middle = Monster(Coordinate::Get(3, 8), 100, 0);
    rules->defence = 5;
    // Aimed at the health bar, then at the left-most front tile: the same result.
    for (plat::Ref<ITileView> aim : {plat::Ref<ITileView>(healthBarTile), Tile(0, 8)}) {
        auto die = MakeDie(Skill(2));
        auto executor = MakeExecutor<FireShieldExecutor>(die->Skill());
        const int before = Left(right);
        auto fired = FireAt(executor, die, aim);
        ASSERT_TRUE(Settle(fired));
        EXPECT_TRUE(std::get<0>(fired->Result()));
        EXPECT_EQ(before - Left(right), 30);
    }
    EXPECT_EQ(bar->grants, (std::vector<int>{10, 10}));
    EXPECT_EQ(100 - Left(middle), 2 * 20);
    EXPECT_EQ(Left(left), 100);  // four tiles from the epicentre: the fire has died out
    EXPECT_EQ(yields, 2);
}

TEST_F(FireShieldTest, TheFrontRowAndTheHealthBarAreTheTargets) {
    Monster(Coordinate::Get(1, 7), 10, 0);  // behind the front row
    auto die = MakeDie(Skill(1));
    auto executor = MakeExecutor<FireShieldExecutor>(die->Skill());
    executor->Ready(plat::Ref<IDiceView>(die));
    std::vector<plat::Ref<IHighlightable>> targets;
    executor->GetTargets(targets, false);
    ASSERT_EQ(targets.size(), 6u);
    EXPECT_EQ(targets.back(), plat::Ref<IHighlightable>(healthBarTile));
}

}  // namespace
}  // namespace Harrowdel::testing
