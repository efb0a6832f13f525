// The roll: how many flights a stage plans, the damage of each landing, the end when the last monster falls, and
// the game's time scale, slowed in flight but never below a tenth, put back as it was and left alone when paused.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "game/level/skills/panda_roll.h"
#include "tests/game/level/skills/trick_fixture.h"

namespace Harrowdel::testing {
namespace {

// A clock whose scale the test reads back.
struct ScaledTime : plat::Object, kestrel::engine::ITime {
    float scale = 1.0f;
    // Starts above any scale used here, so the first write replaces it. With no write it stays at
    // 100 and the check for slowed time fails.
    float lowest = 100.0f;
    int writes = 0;
    // Follows the scale, while UnscaledDeltaTime stays at 0.1. At scale 0 no game time passes,
    // though frames still run.
    float DeltaTime() const override { return 0.1f * scale; }
    float RealtimeSinceStartup() const override { return 0.0f; }
    float FixedTime() const override { return 0.0f; }
    float UnscaledDeltaTime() const override { return 0.1f; }
    float TimeScale() const override { return scale; }
    // Counts what the skill writes. The tests assign the scale field directly, so their own setup
    // reaches neither writes nor lowest.
    void SetTimeScale(float value) override {
        scale = value;
        lowest = std::min(lowest, value);
        ++writes;
    }
    float FixedDeltaTime() const override { return 0.02f; }
    float TimeSinceLevelLoad() const override { return 0.0f; }
};

class PandaRollTest : public TrickFixture {
  protected:
    void SetUp() override {
        TrickFixture::SetUp();
        auto starterObject = plat::GameObject::Create("Routines");
        starter = starterObject->AddComponent<kestrel::context::CoroutineStarter>();
        binder->Bind<kestrel::context::ICoroutineStarter>().ToValue(
            plat::Ref<kestrel::context::ICoroutineStarter>(starter));
        // The executor gets this clock through the binder, so every change it makes to the time
        // scale lands in the counters.
        binder->Bind<kestrel::engine::ITime>().ToValue(plat::Ref<kestrel::engine::ITime>(clock));
        skill->levels.list.resize(5);
        for (auto* jump : {&skill->firstJump, &skill->subsequentJump, &skill->lastJump}) {
            jump->duration = 0.4f;
            // Rises from 0.05 to 0.5 over the 0.4 of the jump. It begins under a tenth, the floor
            // the time test checks for.
            jump->timeScale = plat::KeyedCurve::Line(0.0f, 0.05f, 0.4f, 0.5f);
        }
    }
    void Stage(float minDamage, float maxDamage, float minExtra, float maxExtra) {
        // All stages get the same numbers, so the stage that Roll casts with does not affect the
        // result.
        for (auto& stage : skill->levels.list) {
            stage.damage = kestrel::util::Range(minDamage, maxDamage, 0);
            stage.extraTargets = kestrel::util::Range(minExtra, maxExtra, 0);
        }
    }
    plat::Ref<plat::Promise<bool>> Roll(int x, int y) {
        return Cast<PandaRollExecutor>(plat::Ref<IPlayerSkill>(skill), 1, x, y);
    }

    plat::Ref<PandaRoll> skill = plat::New<PandaRoll>();
    plat::Ref<ScaledTime> clock = plat::New<ScaledTime>();
    plat::Ref<kestrel::context::CoroutineStarter> starter;
};

TEST_F(PandaRollTest, NoBoundsMeansOneLandingOnTheAimedMonster) {
    Stage(2, 2, 0, 0);
    plat::Ref<MonsterView> aimed = Monster(1, 8, 9);
    plat::Ref<MonsterView> other = Monster(3, 8, 9);
    auto fired = Roll(1, 8);
    ASSERT_TRUE(Acted(fired));
    EXPECT_EQ(aimed->Health(), 9 - 4) << "two times the attack of 2";
    EXPECT_EQ(other->Health(), 9);
    EXPECT_EQ(yields->yields, 1);
}

TEST_F(PandaRollTest, BouncesLandOnDrawnMonstersAndBothDamageBoundsCanBeRolled) {
    // Two extra targets plus the aimed one make three flights.
    Stage(1, 2, 2, 2);  // three flights
    plat::Ref<MonsterView> aimed = Monster(1, 8, 12);
    plat::Ref<MonsterView> other = Monster(3, 8, 12);
    // Flights: the draw of the count, then per landing its damage; per bounce the tile, then its damage.
    randomizer->draws = {2, 1, 1, 2, 0, 1};
    auto fired = Roll(1, 8);
    ASSERT_TRUE(Acted(fired));
    EXPECT_EQ(randomizer->ranges[1], std::make_pair(1, 3)) << "the upper damage bound is included";
    // The damages drawn are 1, 2 and 1, each times the attack of 2, so 8 points are lost and 16
    // remain. The sum is compared because which monster takes a bounce is not fixed here.
    EXPECT_EQ(aimed->Health() + other->Health(), 24 - 2 * (1 + 2 + 1));
}

TEST_F(PandaRollTest, TheRollEndsWhenTheLastMonsterFalls) {
    // Plans four flights, but the first landing deals 5 * 2 = 10 to a monster with 3 health,
    // leaving nobody to bounce to.
    Stage(5, 5, 3, 3);
    plat::Ref<MonsterView> only = Monster(2, 8, 3);
    auto fired = Roll(2, 8);
    ASSERT_TRUE(Acted(fired));
    EXPECT_LE(only->FullHealth(), 0);
    EXPECT_EQ(payloads.size(), 1u) << "one landing only";
    EXPECT_EQ(yields->yields, 1);
}

TEST_F(PandaRollTest, TimeSlowsInFlightAndComesBackAsItWas) {
    Stage(1, 1, 0, 0);
    Monster(2, 8, 9);
    // Not the usual 1, so a roll that simply reset the scale to 1 at its end would fail the last
    // check.
    clock->scale = 2.0f;
    ASSERT_TRUE(Acted(Roll(2, 8)));
    EXPECT_GE(clock->lowest, 0.1f) << "never below a tenth";
    EXPECT_LT(clock->lowest, 1.0f);
    EXPECT_FLOAT_EQ(clock->scale, 2.0f) << "the scale the game had";
}

TEST_F(PandaRollTest, APausedGameStaysPaused) {
    Stage(1, 1, 0, 0);
    Monster(2, 8, 9);
    clock->scale = 0.0f;
    auto fired = Roll(2, 8);
    for (int i = 0; i < 20; ++i) Frames(1);
    // Counting writes is stricter than comparing the scale: a change that was undone before the
    // end would leave the scale at 0 and go unseen.
    EXPECT_EQ(clock->writes, 0);
    EXPECT_FLOAT_EQ(clock->scale, 0.0f);
    (void)fired;
}

}  // namespace
}  // namespace Harrowdel::testing
