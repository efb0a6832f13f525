// Fling web: the block laid from the aimed cell, kept inside the board's right edge and its visible rows; stuns on
// every stunnable monster touching it; and locks granted past the level's maximum.
#include <gtest/gtest.h>

#include "game/level/skills/fling_web.h"
#include "tests/game/level/phases/phase_fakes.h"
#include "tests/game/level/skills/ranged_fixture.h"

namespace Harrowdel::testing {
namespace {

TEST(FlingWebBlock, TheBlockStaysOnTheBoardAndInSight) {
    using kestrel::geom::Coordinate;
    struct Case {
        Coordinate aimed;
        Coordinate topLeft;
    };
    // Five columns, nine rows, the last four in sight (rows 5 to 8).
    for (const Case& c :
         {Case{Coordinate::Get(1, 8), Coordinate::Get(1, 7)}, Case{Coordinate::Get(4, 7), Coordinate::Get(3, 6)},
          Case{Coordinate::Get(2, 5), Coordinate::Get(2, 5)}, Case{Coordinate::Get(4, 5), Coordinate::Get(3, 5)}}) {
        SCOPED_TRACE(::testing::Message() << c.aimed.x << "," << c.aimed.y);
        const Coordinate& t = c.topLeft;
        EXPECT_EQ(WebBlock(c.aimed, 5, 9, 4),
                  (std::vector<Coordinate>{t, Coordinate::Get(t.x, t.y + 1), Coordinate::Get(t.x + 1, t.y),
                                           Coordinate::Get(t.x + 1, t.y + 1)}));
    }
}

// Records the locks the skill hands out.
struct LockLog : TargetRecorder {
    struct Use {
        int amount;
        bool display;
        bool ignoreMax;
        bool operator==(const Use&) const = default;
    };
    void UseLocks(int amount, bool display, bool ignoreMax) override { uses.push_back({amount, display, ignoreMax}); }
    std::vector<Use> uses;
};

class FlingWebTest : public RangedFixture {
  protected:
    void SetUp() override {
        RangedFixture::SetUp();
        binder->Bind<IGameRecorder>().ToValue(plat::Ref<IGameRecorder>(log));
        locksView = plat::GameObject::Create("Locks")->AddComponent<LocksCounter>();
        binder->Bind<ILocksView>().ToValue(plat::Ref<ILocksView>(locksView));
    }
    plat::Ref<FlingWeb> Skill(int locks) {
        auto skill = plat::New<FlingWeb>();
        FlingWebLevel level;
        level.locks = locks;
        skill->levels.list.push_back(level);
        return skill;
    }

    plat::Ref<LockLog> log = plat::New<LockLog>();
    plat::Ref<LocksCounter> locksView;
};

TEST_F(FlingWebTest, TheWebStunsWhatTouchesTheBlockAndGrantsLocksPastTheMaximum) {
    auto big = Monster(Coordinate::Get(2, 6), 50, 0, 2, 2);  // touches the block with one cell
    auto inside = Monster(Coordinate::Get(1, 8), 50, 0);
    auto already = Monster(Coordinate::Get(1, 7), 50, 0);
    already->Stun(StunCause::Skill, false);
    auto outside = Monster(Coordinate::Get(4, 8), 50, 0);
    auto die = MakeDie(Skill(2));
    auto executor = MakeExecutor<FlingWebExecutor>(die->Skill());
    auto fired = FireAt(executor, die, Tile(1, 8));  // block (1..2, 7..8)
    ASSERT_TRUE(Settle(fired));
    EXPECT_TRUE(std::get<0>(fired->Result()));
    EXPECT_TRUE(big->Stunned());
    EXPECT_TRUE(inside->Stunned());
    EXPECT_FALSE(outside->Stunned());
    // Given back as negative use, shown, and allowed past the level's maximum.
    EXPECT_EQ(log->uses, (std::vector<LockLog::Use>{{-2, true, true}}));
    EXPECT_EQ(yields, 0);  // nothing moved: the turn goes on
    // No damage from a web.
    EXPECT_EQ(Left(big) + Left(inside) + Left(already) + Left(outside), 200);
}

TEST_F(FlingWebTest, NoLocksAtThisStageLeavesTheCountAlone) {
    auto die = MakeDie(Skill(0));
    auto executor = MakeExecutor<FlingWebExecutor>(die->Skill());
    auto fired = FireAt(executor, die, Tile(3, 6));  // an empty board: still a fine aim
    ASSERT_TRUE(Settle(fired));
    EXPECT_TRUE(std::get<0>(fired->Result()));
    EXPECT_TRUE(log->uses.empty());
}

}  // namespace
}  // namespace Harrowdel::testing
