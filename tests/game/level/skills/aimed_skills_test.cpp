// Skills with a reach beyond one firing: the rebirth that waits for the turn's shields to expire, the screech and
// the growl that stun monsters on a real board, the heckle that puts their skills back, and the fortune skill's share
// of a teammate's charge.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/level_meta.h"
#include "game/level/core/phase.h"
#include "game/level/skills/charge_skill.h"
#include "game/level/skills/growl.h"
#include "game/level/skills/heckle.h"
#include "game/level/skills/rebirth.h"
#include "game/level/skills/screech.h"
#include "game/level/views/occupant_counter.h"
#include "game/level/views/occupant_frame.h"
#include "tests/game/level/skills/player_side_fixture.h"

namespace Harrowdel::testing {
namespace {

using kestrel::geom::Coordinate;

// The delay is zero, so a test waits for the interceptors alone and not for the phase's own pause.
struct ShieldsExpire : Phase, IShieldsDeactivationPhase {
    float DeactivationDelay() const override { return 0.0f; }
};

class AimedSkillsTest : public PlayerSideFixture {
  protected:
    void SetUp() override {
        PlayerSideFixture::SetUp();
        // Both providers return the fixture's own objects, so a test can change the level settings
        // through the member.
        binder->Bind<PhaseSignals>().ToProvider([this] { return phases; });
        binder->Bind<LevelMeta>().ToProvider([this] { return level; });
    }

    // A monster a skill can stun.
    plat::Ref<MonsterView> Stunnable(Coordinate at, int w = 1, int h = 1) {
        // Takes the monster's anchor tile and its size in tiles; a 2 by 2 monster covers the next
        // column and the next row as well.
        plat::Ref<MonsterView> monster = PlaceMonster(at, 10, 0, w, h);
        plat::Cast<MonsterSettings>(monster->Settings())->canBeStunnedBy = StunCause::Skill;
        return monster;
    }

    // A monster whose skill comes in `countdown` turns.
    plat::Ref<IOccupantCounter> WithCounter(const plat::Ref<MonsterView>& monster, int countdown) {
        auto object = plat::GameObject::Create("Counter");
        object->Transform().SetParent(&monster->OccupantFrame()->GameObject().Transform(), false);
        plat::Ref<OccupantCounter> counter = object->AddComponent<Free<OccupantCounter>>();
        counter->SetCountDown(countdown);
        // Comes last, once the counter hangs under the frame and already holds its countdown.
        plat::Cast<OccupantFrame>(monster->OccupantFrame())->InitializeCounter();
        return plat::Ref<IOccupantCounter>(counter);
    }

    // Readies, aims at the tile with a full rest and fires.
    template <class X>
    plat::Ref<plat::Promise<bool>> FireAt(const plat::Ref<IPlayerSkill>& skill, Coordinate at) {
        // The executor needs its steps in this order: a ready die, then a held tile, then the
        // shot. The die member is overwritten by each call, so after two calls only the second die
        // is kept here.
        die = MakeDie(skill);
        auto executor = MakeExecutor<X>(skill);
        executor->Ready(plat::Ref<IDiceView>(die));
        executor->Hold(Tile(at.x, at.y), 1.0f);
        // Keeps a reference beyond this call, because the promise may resolve some frames later
        // while the executor is still at work.
        executors.push_back(plat::Ref<plat::Object>(executor));
        return executor->Fire();
    }

    plat::Ref<PhaseSignals> phases = plat::New<PhaseSignals>();
    plat::Ref<LevelMeta> level = plat::New<LevelMeta>();
    plat::Ref<DiceView> die;
    std::vector<plat::Ref<plat::Object>> executors;
};

TEST_F(AimedSkillsTest, RebirthShieldsNowAndHealsWhenShieldsLastToThePhase) {
    struct Case {
        const char* name;
        bool breakShields;
        bool stackArmor;
        // The heal is 0.2 of 42, which is 8.4 and counts as 9, so it is rounded up and health goes
        // from 10 to 19. Without the heal it stays at 10.
        int health, shieldsAfter;
    };
    // gainArmor 2 at defence 3 is 6 shields; gainHealth 0.2 of 42 is 9.
    const Case cases[] = {
        {"shields kept: spent, and the heal", false, false, 19, 0},
        {"shields broken first: no heal", true, false, 10, 0},
        {"armour that stacks stays after the heal", false, true, 19, 6},
    };
    for (const Case& c : cases) {
        // The cases share one bar, so health and shields are put back before each of them; the
        // decorator count is cleared further down, after its check.
        bar->max = 42;
        bar->health = 10;
        bar->shields = 0;
        level->stackPlayerArmor = c.stackArmor;
        auto skill = plat::New<Rebirth>();
        skill->levels.list.resize(1);
        skill->levels.list[0].gainArmor = 2;
        skill->levels.list[0].gainHealth = 0.2f;
        skill->activateEffectHandle = EffectAsset();
        auto executor = MakeExecutor<RebirthExecutor>(plat::Ref<IPlayerSkill>(skill));
        die = MakeDie(skill);
        executor->Ready(plat::Ref<IDiceView>(die));
        executor->Hold(Tile(0, 8), 0.0f);
        plat::Ref<plat::Promise<bool>> fired = executor->Fire();
        Frames(3);
        ASSERT_TRUE(fired->IsResolved()) << c.name;
        // The shields are there as soon as the skill has fired, while the heal is still pending.
        EXPECT_EQ(bar->shields, 6) << c.name;
        EXPECT_EQ(bar->decorators, 1) << c.name;
        EXPECT_TRUE(executor->Pending()) << c.name;
        bar->decorators = 0;

        // Takes exactly the 6 shields: the bar is left with none and health is still 10, so any
        // later rise could come only from the heal.
        if (c.breakShields) bar->Modify(6);
        auto phase = plat::New<ShieldsExpire>();
        executor->OnPhase(plat::Ref<IPhase>(phase));
        // An interceptor is expected in every case, even with the shields broken; that case
        // differs only in health staying where it was.
        EXPECT_EQ(phase->InterceptorCount(), 1u) << c.name;
        // Runs the interceptor and returns the promise that holds the phase until it is done, here
        // within two frames.
        plat::Ref<plat::IPromise<>> held = phase->Intercept();
        Frames(2);
        EXPECT_TRUE(held->IsResolved()) << c.name;
        EXPECT_EQ(bar->health, c.health) << c.name;
        // The heal uses up the shields, 6 to 0, unless the level lets armour stack; then all 6
        // remain beside the healed 19.
        EXPECT_EQ(bar->shields, c.shieldsAfter) << c.name;
        // A second phase start finds the rebirth spent.
        auto next = plat::New<ShieldsExpire>();
        executor->OnPhase(plat::Ref<IPhase>(next));
        EXPECT_EQ(next->InterceptorCount(), 0u) << c.name;
    }
}

TEST_F(AimedSkillsTest, ScreechStunsTheAimedMonsterAndVisibleOthersOnly) {
    struct Case {
        int extraStuns;
        int stunned;
    };
    // The expected count includes the aimed monster: 0 extra gives 1 and 2 extra give 3. With 9
    // extra the four visible monsters are the ceiling, so running out of candidates must end the
    // skill normally.
    for (const Case& c : {Case{0, 1}, Case{2, 3}, Case{9, 4}}) {
        // Walks a copy of the occupant list, since removing an occupant changes the model's own
        // list during the loop.
        for (const auto& occupant : std::vector<plat::Ref<ITileOccupantView>>(model->Occupants())) {
            model->RemoveOccupant(occupant);
            model->DestroyOccupant(occupant);
        }
        plat::Ref<MonsterView> aimed = Stunnable(Coordinate::Get(1, 8));
        std::vector<plat::Ref<MonsterView>> visible{aimed, Stunnable(Coordinate::Get(3, 8)),
                                                    Stunnable(Coordinate::Get(0, 7)), Stunnable(Coordinate::Get(2, 6))};
        plat::Ref<MonsterView> hidden = Stunnable(Coordinate::Get(4, 1));
        auto skill = plat::New<Screech>();
        skill->levels.list.resize(1);
        skill->levels.list[0].extraStuns = c.extraStuns;
        skill->screechDelay = 0.2f;
        skill->activateEffectHandle = EffectAsset();
        plat::Ref<plat::Promise<bool>> fired = FireAt<ScreechExecutor>(skill, Coordinate::Get(1, 8));
        // Has to cover the delay and, in the last case, three further stuns before the promise is
        // checked.
        Frames(12);
        ASSERT_TRUE(fired->IsResolved()) << c.extraStuns;
        EXPECT_TRUE(std::get<0>(fired->Result()));
        EXPECT_TRUE(aimed->Stunned()) << c.extraStuns;
        // Checks how many are stunned and not which of the others were picked; the aimed monster
        // has its own check above.
        EXPECT_EQ(std::count_if(visible.begin(), visible.end(), [](const auto& m) { return m->Stunned(); }), c.stunned)
            << c.extraStuns;
        EXPECT_FALSE(hidden->Stunned()) << "beyond the visible rows";
    }
}

TEST_F(AimedSkillsTest, AStunnedMonsterOrAnEmptyTileIsNoScreechTarget) {
    plat::Ref<MonsterView> dazed = Stunnable(Coordinate::Get(2, 8));
    // Stunned before the skill fires, by the same cause the skill would use.
    dazed->Stun(StunCause::Skill, false);
    auto skill = plat::New<Screech>();
    skill->levels.list.resize(1);
    for (Coordinate at : {Coordinate::Get(2, 8), Coordinate::Get(4, 8)}) {
        plat::Ref<plat::Promise<bool>> fired = FireAt<ScreechExecutor>(skill, at);
        // No frame passes between firing and this check: a refused target resolves the promise at
        // once, with false.
        ASSERT_TRUE(fired->IsResolved());
        EXPECT_FALSE(std::get<0>(fired->Result()));
    }
}

// Only monsters with a skill counter are heckled: the one aimed at and, one after another, up to the stage's number of
// visible others.
TEST_F(AimedSkillsTest, HeckleDelaysTheAimedMonsterAndVisibleOthersWithCounters) {
    struct Case {
        int extraIncreases;
        int delayed;
    };
    // Four monsters are in view but only three have counters, so 9 extra increases still end at 3
    // delayed.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{9, 3}}) {
        for (const auto& occupant : std::vector<plat::Ref<ITileOccupantView>>(model->Occupants())) {
            model->RemoveOccupant(occupant);
            model->DestroyOccupant(occupant);
        }
        auto aimed = WithCounter(PlaceMonster(Coordinate::Get(1, 8), 10, 0), 2);
        std::vector<plat::Ref<IOccupantCounter>> visible{aimed,
                                                         WithCounter(PlaceMonster(Coordinate::Get(3, 8), 10, 0), 2),
                                                         WithCounter(PlaceMonster(Coordinate::Get(0, 7), 10, 0), 2)};
        // Left out of the visible list on purpose of the count: if it used up the single extra
        // increase of the second case, only one counter would read 5 instead of two.
        PlaceMonster(Coordinate::Get(2, 7), 10, 0);  // no skill to delay
        auto hidden = WithCounter(PlaceMonster(Coordinate::Get(4, 1), 10, 0), 2);
        auto skill = plat::New<Heckle>();
        skill->levels.list.resize(1);
        skill->levels.list[0].countdownIncrease = 3;
        skill->levels.list[0].extraIncreases = c.extraIncreases;
        skill->heckleDelay = 0.2f;
        skill->activateEffectHandle = EffectAsset();
        plat::Ref<plat::Promise<bool>> fired = FireAt<HeckleExecutor>(skill, Coordinate::Get(1, 8));
        Frames(12);
        ASSERT_TRUE(fired->IsResolved()) << c.extraIncreases;
        EXPECT_TRUE(std::get<0>(fired->Result()));
        // The countdown of 2 plus the increase of 3.
        EXPECT_EQ(aimed->CountDown(), 5) << c.extraIncreases;
        EXPECT_EQ(std::count_if(visible.begin(), visible.end(), [](const auto& m) { return m->CountDown() == 5; }),
                  c.delayed)
            << c.extraIncreases;
        EXPECT_EQ(hidden->CountDown(), 2) << "beyond the visible rows";
    }
}

TEST_F(AimedSkillsTest, GrowlStunsTheFrontRowWhereverAimedAndAddsLocks) {
    // Covers columns 0 and 1 in rows 7 and 8, so it is anchored behind the front row yet has to be
    // stunned with it.
    plat::Ref<MonsterView> large = Stunnable(Coordinate::Get(0, 7), 2, 2);  // reaches the front row
    plat::Ref<MonsterView> front = Stunnable(Coordinate::Get(3, 8));
    plat::Ref<MonsterView> back = Stunnable(Coordinate::Get(4, 6));
    auto skill = plat::New<Growl>();
    skill->levels.list.resize(1);
    skill->levels.list[0].locks = 1;
    skill->activateEffectHandle = EffectAsset();

    // Column 2 lies between the large monster and the one at column 3, so this tile holds nobody.
    plat::Ref<plat::Promise<bool>> empty = FireAt<GrowlExecutor>(skill, Coordinate::Get(2, 7));
    ASSERT_TRUE(empty->IsResolved());
    EXPECT_FALSE(std::get<0>(empty->Result())) << "an empty tile is never a target";

    // Aims at the monster in the back, which makes the shot valid but does not get that monster
    // stunned.
    plat::Ref<plat::Promise<bool>> fired = FireAt<GrowlExecutor>(skill, Coordinate::Get(4, 6));
    Frames(4);
    ASSERT_TRUE(fired->IsResolved());
    EXPECT_TRUE(std::get<0>(fired->Result()));
    EXPECT_TRUE(large->Stunned());
    EXPECT_TRUE(front->Stunned());
    EXPECT_FALSE(back->Stunned());
    // Adding a lock is recorded as using -1 of them. The single entry also shows that the refused
    // shot before it added none.
    EXPECT_EQ(recorder->used, std::vector<int>{-1});
    EXPECT_TRUE(recorder->allowedPastMax);
    ASSERT_FALSE(outliner->made.empty());
    // One outlined tile for each column: the last outline spans the whole row and not just the
    // tile aimed at.
    EXPECT_EQ(outliner->made.back()->drawn[0].second.size(), static_cast<std::size_t>(columns)) << "the front row";
}

TEST(ChargeSkillTest, TheGiftIsAShareOfTheTargetsMaximumRoundedHalfToEven) {
    struct Case {
        int value, max;
        float share;
        int result;
    };
    // Half of 7 is 3.5, which rounds to 4 and makes 5 with the charge of 1. The gift is rounded
    // before it is added, as 4.5 to even would be 4. A quarter of 10 is 2.5 and goes down to 2,
    // while a quarter of 6 is 1.5 and goes up to 2. The last case adds 6 to 3 and gets 9, above
    // the maximum of 8, so this function does not cap its result.
    for (const Case& c : {Case{1, 7, 0.5f, 5}, Case{0, 10, 0.25f, 2}, Case{0, 6, 0.25f, 2}, Case{3, 8, 0.75f, 9}})
        EXPECT_EQ(ChargeSkillExecutor::ChargeResult(c.value, c.max, c.share), c.result)
            << c.value << " of " << c.max << " by " << c.share;
}

}  // namespace
}  // namespace Harrowdel::testing
