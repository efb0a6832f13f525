// The dice arithmetic: stats by level and evolution, power, and the critical chance of a team against a level.
#include "game/level/board/dice/stat_counter.h"

#include <gtest/gtest.h>

#include "game/dice/available_dice.h"
#include "platform/inject/injection_binder.h"

namespace Harrowdel {
namespace {

// Feeds StatCounter a small hand-made progression and hand-set critical-hit settings, and compares
// its answers with values worked out by hand. The stat test passes the progression in with each
// call and needs no injection. The critical-chance test gets its counter from a binder, because
// the settings reach it that way, and then changes those shared settings between calls.
DiceProgression Progression() {
    DiceProgression progression;
    DiceLevel first;
    first.level = 1;
    first.attack = 12;
    first.defence = 3;
    first.health = 45;
    // A copy, so the second level differs only in number and health. Attack stays 12 at both
    // levels, which leaves the evolution as the only thing that can change it.
    DiceLevel second = first;
    second.level = 2;
    second.health = 55;
    progression.levels = {first, second};
    // The multiplier keeps its default; the level 1, evolution 1 case expects a plain 12, so that
    // default must act as 1.
    DiceEvolution plain;
    plain.level = 1;
    DiceEvolution strong;
    strong.level = 2;
    strong.attackMultiplier = 1.25f;
    DiceEvolution stronger;
    stronger.level = 3;
    stronger.attackMultiplier = 1.3f;
    progression.evolutions = {plain, strong, stronger};
    return progression;
}

TEST(StatCounterTest, StatsRoundUpTheProductAndLevelZeroReadsTheFirstRecord) {
    auto counter = plat::New<StatCounter>();
    DiceProgression progression = Progression();
    struct Case {
        int level, evolution;
        bool normalized;
        int attack;
    };
    // With attack 12: evolution 2 gives 12 * 1.25 = 15 exactly, evolution 3 gives 15.6, rounded up
    // to 16, and normalized leaves the evolution out. Evolution 9 lies past the last record and
    // gives 16 as evolution 3 does.
    for (Case c : {Case{1, 2, false, 15}, Case{1, 3, false, 16}, Case{1, 3, true, 12}, Case{0, 0, false, 12},
                   Case{1, 1, false, 12}, Case{9, 9, false, 16}}) {
        EXPECT_EQ(counter->GetAttackValue(progression, c.level, c.evolution, c.normalized), c.attack)
            << "level " << c.level << " evolution " << c.evolution;
    }
    // Health counts a tenth, halves to even: 45 gives 4, 55 gives 6.
    EXPECT_EQ(counter->GetPowerValue(progression, 1, 1), 12 + 3 + 4);
    EXPECT_EQ(counter->GetPowerValue(progression, 2, 1), 12 + 3 + 6);
    // With attack and defence zero only health counts: 4.4 goes down to 4, so health is not
    // rounded up as attack is.
    EXPECT_EQ(StatCounter::Power(0, 0, 44), 4);
}

TEST(StatCounterTest, CriticalChanceStepsWithTheRatioOfStrengths) {
    auto settings = plat::New<InGameSettings>();
    settings->criticalHits.baseChance = 0.1f;
    settings->criticalHits.change = 0.05f;
    settings->criticalHits.increaseStep = 0.5f;
    settings->criticalHits.decreaseStep = 0.5f;
    settings->criticalHits.min = 0.0f;
    settings->criticalHits.max = 0.3f;
    auto binder = plat::New<plat::InjectionBinder>();
    binder->Bind<IInGameSettings>().ToValue(plat::Ref<IInGameSettings>(settings));
    // A catalogue whose records never arrive: the chance needs none of it.
    auto catalogue = plat::New<AvailableDice>(plat::MakePromise<plat::Ref<IDiceFeature>>(),
                                              plat::MakePromise<std::shared_ptr<const IPlayerFacts>>(),
                                              plat::MakePromise<plat::Ref<IMetaSettings>>());
    binder->Bind<IAvailableDice>().ToValue(plat::Ref<IAvailableDice>(catalogue));
    binder->Bind<StatCounter>().ToSingleton();
    auto counter = binder->GetInstance<StatCounter>();

    // A ratio of 1.5 is one step of 0.5 above even, so 0.1 + 0.05. The next case is one and a half
    // steps and only the whole one counts.
    EXPECT_FLOAT_EQ(counter->CalculateCriticalChance(100, 150), 0.15f);
    EXPECT_FLOAT_EQ(counter->CalculateCriticalChance(100, 175), 0.15f);
    // The larger strength is divided by the smaller: 100 / 50 is 2, two steps of 0.5 from even, so
    // 0.1 - 2 * 0.05 = 0.
    EXPECT_FLOAT_EQ(counter->CalculateCriticalChance(100, 50), 0.0f);  // two steps down
    // Eighteen steps would give 1.0; the maximum holds it at 0.3.
    EXPECT_FLOAT_EQ(counter->CalculateCriticalChance(100, 1000), 0.3f);
    // The counter reads this same settings object at each call, so the change counts at once: 1.5
    // steps now add 0.075.
    settings->criticalHits.allowPartialSteps = true;
    EXPECT_FLOAT_EQ(counter->CalculateCriticalChance(100, 175), 0.175f);
    // Without a strength on either side the base chance stands, even outside the bounds.
    settings->criticalHits.baseChance = 0.5f;
    EXPECT_FLOAT_EQ(counter->CalculateCriticalChance(0, 150), 0.5f);
    EXPECT_FLOAT_EQ(counter->CalculateCriticalChance(100, 0), 0.5f);
}

}  // namespace
}  // namespace Harrowdel
