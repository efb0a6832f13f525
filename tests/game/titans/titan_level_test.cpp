// The titan fight's recorder, which splits critical skill hits in halves and counts every sword hit, and the
// titan's attack taken from the team's.
#include "game/titans/titan_level.h"

#include <gtest/gtest.h>

namespace {

using namespace Harrowdel;

TEST(TitanRecorderTest, CriticalSkillHitsSplitInHalvesAndEverySwordHitCounts) {
    auto recorder = plat::New<TitanRecorder>();
    recorder->AddDamage(101, true, true);
    EXPECT_EQ(recorder->TotalDamage(), 101);
    EXPECT_EQ(recorder->CritDamage(), 50);
    EXPECT_EQ(recorder->SkillDamage(), 50);
    EXPECT_EQ(recorder->SkillTotalDamage(), 100);
    recorder->AddDamage(30, true, false);
    EXPECT_EQ(recorder->SkillDamage(), 80);
    recorder->AddDamage(0, false, false);  // a shield hit is still a sword hit
    recorder->AddDamage(12, false, true);
    EXPECT_EQ(recorder->SwordHits(), 2);
    EXPECT_EQ(recorder->SwordDamage(), 12);
    EXPECT_EQ(recorder->TotalDamage(), 143);
}

TEST(TitanLevelBalancerTest, TheTitansAttackIsATenthOfTheTeamsRoundedHalfToEvenPlusAHundred) {
    const std::pair<int, int> cases[] = {{485, 148}, {475, 148}, {1234, 223}, {0, 100}};
    for (auto [attack, titan] : cases) EXPECT_EQ(TitanLevelBalancer::TitanAttack(attack), titan) << attack;
}

}  // namespace
