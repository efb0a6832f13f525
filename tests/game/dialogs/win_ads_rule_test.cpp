// When a won level may offer its bonus chest for a video: the episode's force, the level's own skip and its place on
// the map decide, and only where the edition allows ads at all.
#include <gtest/gtest.h>

#include "game/data/episode_feature.h"
#include "game/data/game_settings.h"
#include "game/data/level_meta.h"
#include "game/level/dialogs/level_end_dialogs.h"

namespace {

using namespace Harrowdel;

TEST(WinAdsRule, TheEpisodeForcesTheLevelSkipsAndTheEditionDecidesFirst) {
    const struct {
        bool allowed;
        bool force;
        bool skip;
        int number;
        bool expected;
    } cases[] = {
        {false, true, false, 3, false},  // this edition: never
        {true, true, true, 0, true},     // forced by the episode, even off the map and skipping
        {true, false, false, 3, true},   // a map level
        {true, false, true, 3, false},   // that skips its ads
        {true, false, false, 0, false},  // not a map level
    };
    for (const auto& each : cases) {
        GameSettings::AllowAds(each.allowed);
        auto episode = plat::New<EpisodeFeature>();
        episode->forceAds = each.force;
        auto level = plat::New<LevelMeta>();
        level->skipAds = each.skip;
        level->SetSagaMapNumber(each.number);
        EXPECT_EQ(AdsAllowedAfterWin(episode.Get(), level.Get()), each.expected)
            << each.allowed << each.force << each.skip << each.number;
    }
    GameSettings::AllowAds(false);
    EXPECT_FALSE(AdsAllowedAfterWin(nullptr, nullptr));
}

}  // namespace
