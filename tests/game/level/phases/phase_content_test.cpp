// The turn as the content writes it: every kind of phase once (the win twice), yielding phases in the main list, and
// every asset and effect it names loads.
#include <gtest/gtest.h>

#include <set>
#include <typeindex>

#include "game/level/phases/attack_phase.h"
#include "game/level/phases/cascade_phases.h"
#include "game/level/phases/dice_phases.h"
#include "game/level/phases/end_phases.h"
#include "game/level/phases/locks_phase.h"
#include "game/level/phases/monster_skill_phase.h"
#include "game/level/phases/start_phases.h"
#include "platform/doc/asset_database.h"

namespace Harrowdel {
namespace {

TEST(PhaseContentTest, TheExecutionOrderHoldsEveryKindWithTheYieldingOnesMain) {
    plat::AssetDatabase assets{HARROWDEL_CONTENT_DIR};
    auto order = assets.LoadObject<ExecutionOrder>("level/phases/execution_order");
    std::set<std::type_index> kinds;
    for (const auto* list : {&order->SubPhases(), &order->Phases()})
        for (const auto& phase : *list) {
            ASSERT_TRUE(phase.IsReadable());
            const IPhase& value = *phase.Get();
            kinds.insert(typeid(value));
        }
    EXPECT_EQ(kinds.size(), 25u);
    for (const auto& sub : order->SubPhases()) {
        EXPECT_FALSE(plat::Cast<IFirstTurnPhase>(sub));
        EXPECT_FALSE(plat::Cast<IRollPhase>(sub));
        EXPECT_FALSE(plat::Cast<IMonsterSkillPhase>(sub));
        EXPECT_FALSE(plat::Cast<IWinPhase>(sub));
        EXPECT_FALSE(plat::Cast<ILosePhase>(sub));
    }
    // Tutorials arm on the phase right before the roll, and the locks close the turn.
    EXPECT_TRUE(order->IsBefore<IRollPhase>(plat::Ref<IPhase>(order->GetPhase<ReadyDicePhase>())));
    EXPECT_TRUE(plat::Cast<ILocksPhase>(order->Phases().back()));
    int wins = 0;
    for (const auto& phase : order->Phases()) wins += plat::Cast<IWinPhase>(phase) ? 1 : 0;
    EXPECT_EQ(wins, 2);

    auto attack = order->GetPhase<AttackPhase>();
    EXPECT_TRUE(attack->GetEffect(false));
    EXPECT_TRUE(attack->GetEffect(true));
    EXPECT_GT(attack->AttackDelay(), 0.1f);
    EXPECT_EQ(order->GetPhase<MonsterSkillPhase>()->ActivateSkillCharge(), 1);
    EXPECT_EQ(order->GetPhase<LocksPhase>()->LocksToGive(), 1);
    EXPECT_GE(order->GetPhase<LocksPhase>()->ChargeToGive(), 0);
}

}  // namespace
}  // namespace Harrowdel
