// The area attack frame on a real 5 x 9 board (front row 8, three visible rows and the half row behind): which tiles it
// offers, what it previews, how an attack falls off along its rays, and how the hits are dealt and the turn handed
// back.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/core/coroutine_starter.h"
#include "game/effects/state_effects.h"
#include "game/level/skills/area_attack.h"
#include "tests/game/level/skills/area_fixture.h"

namespace Harrowdel::testing {
namespace {

using kestrel::geom::Coordinate;
using kestrel::geom::Direction;
using kestrel::util::Range;

// The frame with its protected steps opened for the test.
class FrameExecutor : public AreaAttackExecutor<IAreaAttack> {
  public:
    using AreaAttackExecutor::Attack;
    using AreaAttackExecutor::GetAffectedArea;
    using AreaAttackExecutor::InvokeAttack;
    using AreaAttackExecutor::MemberAttack;
    using AreaAttackExecutor::ValidTarget;
    bool ready = true;
    int resumed = 0;

  protected:
    bool ReadyToYield() override { return ready; }
    void Resume() override {
        ++resumed;
        AreaAttackExecutor::Resume();
    }
};

class AreaAttackTest : public AreaFixture {
  protected:
    plat::Ref<FrameExecutor> Aimed(Coordinate at) { return Aim<FrameExecutor>(at); }
};

struct FalloffCase {
    const char* name;
    std::vector<DamageReduction> reductions;
    int limit;
    int phases;
    std::vector<int> expected;  // damage taken by the monsters at columns 0..4 of the front row
};

// The epicentre is the left end of the front row; a monster of 100 health stands on each of its five tiles.
TEST_F(AreaAttackTest, DamageFallsOffAlongTheRaysAndTheEpicentreIsSharedOverThePhases) {
    const FalloffCase cases[] = {
        {"one step less per tile", {DamageReduction(Direction::Right, Range(1, 1, 0))}, 10, 0, {30, 20, 10, 0, 0}},
        {"three phases share the epicentre only",
         {DamageReduction(Direction::Right, Range(1, 1, 0))},
         10,
         3,
         {10, 20, 10, 0, 0}},
        {"a negative reduction grows until the range limit",
         {DamageReduction(Direction::Right, Range(-1, -1, 0))},
         3,
         0,
         {30, 40, 50, 60, 0}},
        {"the range limit cuts every ray",
         {DamageReduction(Direction::Right, Range(0, 0, 0))},
         1,
         0,
         {30, 30, 0, 0, 0}},
        {"a direction is named exactly", {Named("right", Range(0, 0, 0))}, 10, 0, {30, 0, 0, 0, 0}},
        {"the first entry of a direction wins",
         {Disabled(Direction::Right), DamageReduction(Direction::Right, Range(0, 0, 0))},
         10,
         0,
         {30, 0, 0, 0, 0}},
    };
    for (const FalloffCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        level->epicenterDamage = Range(3, 3, 0);
        level->damageReductions.list = c.reductions;
        level->limitDamageRange = c.limit;
        skill->damagePhases = c.phases;
        std::vector<plat::Ref<MonsterView>> row;
        for (int x = 0; x < columns; ++x) row.push_back(Monster(Coordinate::Get(x, front)));
        auto executor = Aimed(Coordinate::Get(0, front));
        executor->Attack({}, Tile(0, front), true);
        Settle();
        for (int x = 0; x < columns; ++x)
            EXPECT_EQ(Lost(row[static_cast<std::size_t>(x)]), c.expected[static_cast<std::size_t>(x)])
                << "column " << x;
    }
}

TEST_F(AreaAttackTest, EveryTileOfADirectionWithTheEpicentreFlagTakesAFreshEpicentreRoll) {
    level->epicenterDamage = Range(2, 2, 0);
    DamageReduction down(Direction::Down, Range(5, 5, 0));
    down.useEpicenter = true;
    level->damageReductions.list = {down};
    level->limitDamageRange = 2;
    auto near = Monster(Coordinate::Get(2, 6));
    auto far = Monster(Coordinate::Get(2, 7));
    auto beyond = Monster(Coordinate::Get(2, 8));
    // Aimed three rows back: the ray walks down towards the player.
    auto executor = Aimed(Coordinate::Get(2, 5));
    Monster(Coordinate::Get(2, 5));
    executor->Attack({}, Tile(2, 5), true);
    Settle();
    EXPECT_EQ(Lost(near), 20);
    EXPECT_EQ(Lost(far), 20);
    EXPECT_EQ(Lost(beyond), 0);  // beyond the range limit
}

// A 2 x 2 monster right of the epicentre is met by two ray tiles (Right and DownRight).
TEST_F(AreaAttackTest, AWideMonsterIsHitOnceUnlessEachTileCounts) {
    for (bool eachTile : {false, true}) {
        SCOPED_TRACE(eachTile ? "each tile" : "once");
        Reset();
        skill->damageEachTile = eachTile;
        level->epicenterDamage = Range(3, 3, 0);
        level->damageReductions.list = {DamageReduction(Direction::Right, Range(1, 1, 0)),
                                        DamageReduction(Direction::DownRight, Range(2, 2, 0))};
        level->limitDamageRange = 10;
        auto wide = Monster(Coordinate::Get(1, 6), 2, 2);
        auto executor = Aimed(Coordinate::Get(0, 6));
        executor->Attack({}, Tile(0, 6), true);
        Settle();
        // Right gives 20 at (1, 6) and 10 at (2, 6); DownRight gives 10 at (1, 7).
        EXPECT_EQ(Lost(wide), eachTile ? 40 : 20);
    }
}

TEST_F(AreaAttackTest, ThePreviewFallsOffWithTheValuesAndStopsAtZero) {
    level->epicenterDamage = Range(1, 3, 0);
    level->damageReductions.list = {DamageReduction(Direction::Right, Range(1, 2, 0))};
    level->limitDamageRange = 10;
    auto executor = Aimed(Coordinate::Get(0, front));
    AffectedArea area;
    executor->GetAffectedArea(Coordinate::Get(0, front), area);
    ASSERT_EQ(area.size(), 3u);
    auto cells = [&](float fraction) { return *area.Get(fraction); };
    EXPECT_EQ(cells(1.0f), std::vector<Coordinate>{Coordinate::Get(0, front)});
    EXPECT_EQ(cells(2.0f / 3.0f), std::vector<Coordinate>{Coordinate::Get(1, front)});
    EXPECT_EQ(cells(1.0f / 3.0f), std::vector<Coordinate>{Coordinate::Get(2, front)});
}

TEST_F(AreaAttackTest, ATileIsAValidTargetOnlyWhenItsAreaReachesAMonsterStrongly) {
    level->epicenterDamage = Range(10, 10, 0);
    level->damageReductions.list = {DamageReduction(Direction::Right, Range(9, 9, 0))};
    level->limitDamageRange = 10;
    Monster(Coordinate::Get(1, front));  // at fraction 0.1 from column 0
    auto executor = Aimed(Coordinate::Get(0, front));
    EXPECT_FALSE(executor->ValidTarget(Tile(0, front)));
    EXPECT_TRUE(executor->ValidTarget(Tile(1, front)));

    // Requiring a monster, the empty neighbour is out even though its area holds one.
    level->damageReductions.list = {DamageReduction(Direction::Right, Range(1, 1, 0))};
    EXPECT_TRUE(executor->ValidTarget(Tile(0, front)));
    skill->requireMonster = true;
    EXPECT_FALSE(executor->ValidTarget(Tile(0, front)));
    EXPECT_TRUE(executor->ValidTarget(Tile(1, front)));
}

TEST_F(AreaAttackTest, NothingIsOfferedWithoutAMonsterAmongTheCandidates) {
    level->epicenterDamage = Range(3, 3, 0);
    auto executor = Aimed(Coordinate::Get(0, front));
    std::vector<plat::Ref<IHighlightable>> targets;
    executor->GetTargets(targets, false);
    EXPECT_TRUE(targets.empty());
    Monster(Coordinate::Get(3, front - 1));
    executor->GetTargets(targets, false);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(plat::Cast<ITileView>(targets[0]), Tile(3, front - 1));
}

TEST_F(AreaAttackTest, RingsArePacedByTheDelayAndTheTurnIsHandedBackAfterTheLastPhase) {
    skill->damageDelay = 0.25f;
    skill->damagePhases = 2;
    level->epicenterDamage = Range(2, 2, 0);
    level->damageReductions.list = {DamageReduction(Direction::Right, Range(1, 1, 0))};
    level->limitDamageRange = 10;
    auto centre = Monster(Coordinate::Get(0, front));
    auto ring = Monster(Coordinate::Get(1, front));
    auto executor = Aimed(Coordinate::Get(0, front));

    executor->Attack({}, Tile(0, front), true);
    Frames(1);
    EXPECT_EQ(Lost(centre), 10);  // half the epicentre per phase
    EXPECT_EQ(Lost(ring), 0);     // the next ring waits for the delay
    Settle();
    EXPECT_EQ(Lost(ring), 10);
    EXPECT_EQ(yields, 0);  // one phase still to come

    executor->Attack({}, Tile(0, front), true);
    Settle();
    EXPECT_EQ(Lost(centre), 20);
    EXPECT_EQ(Lost(ring), 20);
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(executor->resumed, 1);
    EXPECT_TRUE(executor->ExecutePromise()->IsResolved());
}

TEST_F(AreaAttackTest, AKilledMonsterHoldsTheYieldUntilItHasLeftTheBoard) {
    level->epicenterDamage = Range(3, 3, 0);
    auto victim = Monster(Coordinate::Get(2, front), 1, 1, 20);
    auto executor = Aimed(Coordinate::Get(2, front));
    executor->ready = false;
    executor->Attack({}, Tile(2, front), true);
    Settle();
    EXPECT_EQ(yields, 0);
    victim->SetState(OccupantState::Detached);
    Settle();
    EXPECT_EQ(yields, 0);  // the skill asks to wait
    executor->ready = true;
    Settle();
    EXPECT_EQ(yields, 1);
}

TEST_F(AreaAttackTest, AnEmptyEpicentreTakesNoHitAndStillEndsTheSkill) {
    level->epicenterDamage = Range(3, 3, 0);
    level->damageReductions.list = {DamageReduction(Direction::Up, Range(1, 1, 0))};
    level->limitDamageRange = 10;
    auto above = Monster(Coordinate::Get(2, front - 1));
    auto executor = Aimed(Coordinate::Get(2, front));
    executor->Attack({}, Tile(2, front), true);
    Settle();
    EXPECT_EQ(Lost(above), 20);
    EXPECT_EQ(yields, 1);
}

TEST_F(AreaAttackTest, TheAttackRunsOncePerDamageEventOrOnceAtTheFirstTargetMoment) {
    level->epicenterDamage = Range(2, 2, 0);
    auto centre = Monster(Coordinate::Get(2, front));
    auto anchor = plat::GameObject::Create("Anchor");
    const GameObjectRef at(anchor.Get());

    // Two damage events: two attacks of half the epicentre each, one yield.
    skill->damagePhases = 2;
    auto executor = Aimed(Coordinate::Get(2, front));
    auto effector = plat::New<Effector>(nullptr);
    executor->InvokeAttack(plat::Ref<IEffector>(effector), Tile(2, front), executor->MemberAttack(), true);
    effector->OnEffect(skill->Event(0), EffectLifecycle::End, at);
    effector->OnEffect(skill->Event(1), EffectLifecycle::End, at);
    Settle();
    EXPECT_EQ(Lost(centre), 20);
    EXPECT_EQ(yields, 1);

    // No damage event: one attack at the first target moment, however many follow.
    skill->damagePhases = 0;
    auto single = Aimed(Coordinate::Get(2, front));
    auto plain = plat::New<Effector>(nullptr);
    single->InvokeAttack(plat::Ref<IEffector>(plain), Tile(2, front), single->MemberAttack(), true);
    auto part = Instant();
    plain->OnEffect(part, EffectLifecycle::InvokeTarget, at);
    plain->OnEffect(part, EffectLifecycle::InvokeTarget, at);
    Settle();
    EXPECT_EQ(Lost(centre), 40);
    EXPECT_EQ(yields, 2);
}

}  // namespace
}  // namespace Harrowdel::testing
