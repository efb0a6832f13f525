// The titan tab's lesson waits for the guilds' unlock and goes on being offered from there on, not only at it.
#include "game/titans/screens/titan_battle_tutorial.h"

#include <gtest/gtest.h>

namespace {

using namespace Harrowdel;

TEST(TitanBattleTutorial, ItIsOfferedFromTheGuildsUnlockOn) {
    auto settings = plat::New<MetaSettingsFeature>();
    settings->guildLevel = {20, ProgressionMode::Normal};
    auto executor = plat::New<TitanBattleMetaTutorialExecutor>();
    executor->metaSettings.Set(plat::Ref<IMetaSettings>(settings));
    ::Harrowdel::RequireProgress requirement = executor->RequireProgress();
    EXPECT_FALSE(requirement.RequireExactly());
    EXPECT_EQ(requirement.RequireMode(), ProgressionMode::Normal);
    for (auto [progress, met] : {std::pair{19, false}, {20, true}, {35, true}})
        EXPECT_EQ(IsRequirementMet(requirement, progress), met) << progress;
}

}  // namespace
