// The gust: front-row targets only, the search behind the target up to two rows back, the flight that grows with
// the gap, collision damage and stuns, the dead handed to the cascade, and one yield of the phase per gust.
#include <gtest/gtest.h>

#include "game/level/skills/wind.h"
#include "tests/game/level/skills/trick_fixture.h"

namespace Harrowdel::testing {
namespace {

class WindTest : public TrickFixture {
  protected:
    void SetUp() override {
        TrickFixture::SetUp();
        skill->penetration = 0.5f;
        skill->moveTween0 = kestrel::util::Tween(kestrel::util::EaseType::linear, 1.0f);
        skill->levels.list.resize(5);
        for (std::size_t i = 0; i < 5; ++i) skill->levels.list[i].damage = kestrel::util::Range(1.0f, 1.0f, 0);
    }
    plat::Ref<plat::Promise<bool>> Blow(int x, int y, const std::function<void()>& eachFrame = {}) {
        return Cast<WindExecutor>(plat::Ref<IPlayerSkill>(skill), 1, x, y, nullptr, eachFrame);
    }

    plat::Ref<Wind> skill = plat::New<Wind>();
};

// The board is 5 x 9 with rows 5 to 8 visible; row 8 is the front row.
TEST_F(WindTest, OnlyFrontRowOccupantsAreTargets) {
    Monster(1, 8, 5);
    Monster(3, 6, 5, 1, 3);  // reaches the front row from two rows behind
    Monster(0, 6, 5);
    plat::Ref<WindExecutor> executor;
    die = MakeDie(plat::Ref<IPlayerSkill>(skill));
    executor = MakeExecutor<WindExecutor>(plat::Ref<IPlayerSkill>(skill));
    executor->Ready(plat::Ref<IDiceView>(die));
    std::vector<plat::Ref<IHighlightable>> targets;
    executor->GetTargets(targets, false);
    EXPECT_EQ(targets, (std::vector<plat::Ref<IHighlightable>>{plat::Ref<IHighlightable>(Tile(1, 8)),
                                                               plat::Ref<IHighlightable>(Tile(3, 8))}));
    executor->GetTargets(targets, true);
    EXPECT_EQ(targets.size(), 4u) << "with the untargetable cells, the tall monster's three";
}

struct BehindCase {
    int behindRow;
    bool hit;
    float rows;  // rows of penetration flown
};

class WindBehindTest : public WindTest, public ::testing::WithParamInterface<BehindCase> {};

TEST_P(WindBehindTest, TheNearestOccupantBehindWithinTwoRowsTakesTheBlow) {
    const BehindCase c = GetParam();
    plat::Ref<MonsterView> front = Monster(2, 8, 5);
    plat::Ref<MonsterView> behind = Monster(2, c.behindRow, 5);
    float home = front->LocalPosition().y;
    float highest = home;
    auto fired = Blow(2, 8, [&] { highest = std::max(highest, front->LocalPosition().y); });
    ASSERT_TRUE(Acted(fired));
    // Frames of 0.1 s over a flight of 1 s: the last one seen is nine tenths of the way.
    EXPECT_NEAR(highest - home, 0.9f * 0.5f * c.rows, 0.01f);
    EXPECT_FLOAT_EQ(front->LocalPosition().y, home) << "back in its place";
    EXPECT_EQ(front->Health(), c.hit ? 3 : 5);
    EXPECT_EQ(behind->Health(), c.hit ? 3 : 5);
    EXPECT_TRUE(front->Stunned());
    EXPECT_EQ(behind->Stunned(), c.hit);
    EXPECT_EQ(yields->yields, 1);
    EXPECT_EQ(front->Location(), kestrel::geom::Coordinate::Get(2, 8)) << "nobody changes cells";
}

// Directly behind, one empty row between, and too far back (past the second row behind the front).
INSTANTIATE_TEST_SUITE_P(Rows, WindBehindTest,
                         ::testing::Values(BehindCase{7, true, 1.0f}, BehindCase{6, true, 2.0f},
                                           BehindCase{5, false, 1.0f}));

TEST_F(WindTest, AWideTargetHitsEveryOccupantBehindItAndTheDeadAreRefilled) {
    plat::Ref<MonsterView> wide = Monster(1, 8, 2, 2, 1);
    plat::Ref<MonsterView> left = Monster(1, 7, 9);
    plat::Ref<MonsterView> right = Monster(2, 7, 2);
    plat::Ref<ITileOccupantView> rock = Place(kestrel::geom::Coordinate::Get(3, 7));  // not behind it
    skill->levels.list[2].damage = kestrel::util::Range(2.0f, 2.0f, 0);

    auto fired = Cast<WindExecutor>(plat::Ref<IPlayerSkill>(skill), 3, 2, 8);
    ASSERT_TRUE(Acted(fired));
    EXPECT_EQ(left->Health(), 5);
    EXPECT_TRUE(left->Stunned());
    EXPECT_LE(right->FullHealth(), 0);
    EXPECT_LE(wide->FullHealth(), 0);
    std::vector<kestrel::geom::Coordinate> refilled = cascader->vacated;
    std::sort(refilled.begin(), refilled.end(),
              [](auto a, auto b) { return std::pair(a.x, a.y) < std::pair(b.x, b.y); });
    EXPECT_EQ(refilled, (std::vector<kestrel::geom::Coordinate>{{1, 8}, {2, 7}, {2, 8}}));
    EXPECT_EQ(yields->yields, 1);
}

TEST_F(WindTest, AnObstacleBehindStopsTheFlightUnharmedWhileTheTargetTakesItsShare) {
    plat::Ref<MonsterView> front = Monster(0, 8, 4);
    Place(kestrel::geom::Coordinate::Get(0, 7));
    Monster(0, 6, 4);  // hidden behind the rock: never reached
    auto fired = Blow(0, 8);
    ASSERT_TRUE(Acted(fired));
    EXPECT_EQ(front->Health(), 2);
    EXPECT_EQ(plat::Cast<MonsterView>(controller->GetOccupant(kestrel::geom::Coordinate::Get(0, 6)))->Health(), 4);
    EXPECT_TRUE(front->Stunned());
    EXPECT_EQ(yields->yields, 1);
}

TEST_F(WindTest, ATileOffTheFrontRowCancelsAndKeepsTheCharge) {
    Monster(2, 7, 5);
    auto fired = Blow(2, 7);
    ASSERT_TRUE(fired->IsResolved());
    EXPECT_FALSE(std::get<0>(fired->Result()));
    EXPECT_TRUE(charges->seen.empty());
    EXPECT_EQ(yields->yields, 0);
}

TEST_F(WindTest, DescriptionsShowTheDamageMultiples) {
    skill->levels.list[0].damage = kestrel::util::Range(2.0f, 2.0f, 0);
    skill->levels.list[1].damage = kestrel::util::Range(2.0f, 3.9f, 0);
    EXPECT_EQ(skill->GetSkillName(lang), "GustOfWindSkill");
    EXPECT_EQ(skill->GetDescription(lang, 1), "GustOfWindSkillDescription(2)");
    EXPECT_EQ(skill->GetDescription(lang, 2), "GustOfWindSkillDescriptionRange(2,3)");
    EXPECT_EQ(skill->GetDescriptionNextStep(lang, 2), "GustOfWindSkillDescriptionNextStepRange(2,3)");
}

}  // namespace
}  // namespace Harrowdel::testing
