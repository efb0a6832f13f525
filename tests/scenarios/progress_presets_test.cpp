// A development build's progress presets, through the real game: the experience bar's menu on the map lists the
// presets of the content; one rewrites the record from a new player's and the game restarts onto that state. Then
// the preset's rules on the live game's own maps, level table and Wyrdlot: progress cut to the maps, experience as a
// share of the next level's, random dice drawn only among those not owned, story pages and side missions. And the
// menu's level buttons, one level at a time, and its level-up through the level-up dialog.
#if HARROWDEL_CHEATS

#include <gtest/gtest.h>

#include <set>

#include "framework/backend/identity/server_time.h"
#include "game/cheats/player_progress_cheats.h"
#include "game/data/available_dice.h"
#include "game/data/episode.h"
#include "game/data/episode_list.h"
#include "game/data/feature_records.h"
#include "game/data/gacha_settings.h"
#include "game/data/level_meta.h"
#include "game/meta/map/map_view.h"
#include "game/timed/side_missions/side_missions_service.h"
#include "tests/scenarios/scenario_game.h"
#include "tools/drive/level_verbs.h"

namespace Harrowdel {
namespace {

class ProgressPresets : public ScenarioGame {
  protected:
    ProgressPresets() : ScenarioGame("progress-presets") {}

    void EnterMap() {
        ASSERT_EQ(Drive::ReturnWithProgress(*host_, *driver_, ProgressionMode::Normal, 12), "") << out_.str();
        SettleOnMap();
    }
    void OpenMenu() {
        ASSERT_EQ(Play("hold Resources/Xp 0.8\nframes 30\nexpect \"Progress Presets\"\n"), 0) << out_.str();
    }
    // The presets have a menu of their own, which the experience bar's menu opens in its place.
    void OpenPresets() {
        ASSERT_EQ(Play("tap \"Progress Presets\"\nframes 60\nexpect \"New Player\"\n"), 0) << out_.str();
    }
    // Taps the preset and waits for the game to leave the map and come back to the scene the record leads to.
    void Choose(const std::string& name, bool toMap) {
        ASSERT_EQ(Play("tap \"" + name + "\"\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return !Map(); }, 3000)) << "the game did not restart\n" << out_.str();
        if (toMap) {
            // The record's offers may open over the map: the map is there, whatever stands over it.
            ASSERT_EQ(Play("wait Map\nframes 120\n"), 0) << out_.str();
        } else {
            ASSERT_TRUE(Until([this] { return Scenes().IsLoaded("Main") || Scenes().IsLoaded("FirstTimeFlow"); }, 3000))
                << out_.str();
        }
    }
    int Last(ProgressionMode mode) {
        return PlayerProgressCheat::LastLevelNumber(Root().GetInstance<IEpisodeList>()->GetSlice(mode));
    }
    PresetServices Services() {
        PresetServices services;
        services.episodes = Root().GetInstance<IEpisodeList>().Get();
        auto levels = Root().GetInstance<plat::Promise<plat::Ref<IPlayerLevelsFeature>>>();
        services.playerLevels = std::get<0>(levels->Result()).Get();
        auto gacha = Root().GetInstance<plat::Promise<plat::Ref<IGachaSettingsFeature>>>();
        services.gacha = std::get<0>(gacha->Result())->NormalGachaSettings();
        services.availableDice = Root().GetInstance<IAvailableDice>().Get();
        services.sideMissions = Root().GetInstance<SideMissions::ISideMissionsService>().Get();
        return services;
    }
};

TEST_F(ProgressPresets, MidCampaignFromTheExperienceBarRewritesTheRecordAndTheGameComesBackOntoIt) {
    ASSERT_NO_FATAL_FAILURE(EnterMap());
    const std::string id = *Record().Id;
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_NO_FATAL_FAILURE(OpenPresets());
    for (const char* name : {"New Player", "Mid Campaign", "Late Campaign", "Hard Mode", "Every Die Owned"})
        EXPECT_EQ(Play(fmt::format("expect \"{}\"\n", name)), 0) << name;
    ASSERT_NO_FATAL_FAILURE(Choose("Mid Campaign", true));
    Shot("preset_mid_campaign");
    const Player& record = Record();
    EXPECT_EQ(*record.Id, id) << "the login's id was lost";
    EXPECT_TRUE(record.progression.FirstTimeFlowCompleted);
    EXPECT_EQ(record.progression.GetTotalProgress(ProgressionMode::Normal), 15);
    EXPECT_EQ(record.playerLevel, 9);
    EXPECT_EQ(record.resources.Gold(), 6000);
    // The three given dice and three drawn ones, none twice; they make the map's team, and the new player's die
    // still to be summoned stays out of it.
    std::set<std::string> names;
    int inTeam = 0;
    for (const auto& die : record.dice) {
        if (die->Unlocked()) EXPECT_TRUE(names.insert(die->Type()).second) << die->Type() << " twice";
        if (die->Position() >= 0) {
            ++inTeam;
            EXPECT_TRUE(die->Unlocked()) << die->Type() << " is in the team unsummoned";
        }
    }
    EXPECT_EQ(names.size(), 6u);
    EXPECT_EQ(inTeam, 6);
    EXPECT_EQ(record.FindDice("Knight", true)->Level(), 6);
    EXPECT_GE(record.offers.firstTimeSetIndex, 10) << "the first-time offers were not skipped";
    EXPECT_FALSE(record.completedTutorials.empty());
}

TEST_F(ProgressPresets, NewPlayerLeadsBackIntoTheFirstTimeFlow) {
    ASSERT_NO_FATAL_FAILURE(EnterMap());
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_NO_FATAL_FAILURE(OpenPresets());
    ASSERT_NO_FATAL_FAILURE(Choose("New Player", false));
    const Player& record = Record();
    EXPECT_FALSE(record.progression.FirstTimeFlowCompleted);
    EXPECT_EQ(record.progression.GetMode(), ProgressionMode::Tutorial);
    EXPECT_EQ(record.progression.GetTotalProgress(ProgressionMode::Tutorial), 0);
    EXPECT_EQ(record.progression.GetTotalProgress(ProgressionMode::Normal), 0);
    EXPECT_EQ(record.dice.size(), 4u) << "the new player's dice, and none of the returning player's";
    EXPECT_EQ(record.resources.Gold(), 500);
    // Three summoned dice make the team; the die still to be summoned takes no place in it.
    for (const auto& die : record.dice)
        EXPECT_EQ(die->Position() >= 0, die->Unlocked()) << die->Type() << " at " << die->Position();
    EXPECT_TRUE(record.completedTutorials.empty());
}

TEST_F(ProgressPresets, ApplyCutsProgressToTheMapsAndDrawsOnlyDiceNotOwned) {
    ASSERT_NO_FATAL_FAILURE(EnterMap());
    const PresetServices services = Services();
    const int required = services.playerLevels->GetRequiredExperience(6);

    struct Case {
        const char* name;
        bool completed;
        int tutorialLevel, saga, hard;
        int wantTutorial, wantNormal, wantHard;
    };
    const Case cases[] = {
        {"below the first lesson", false, -3, 40, 5, 0, 0, 0},
        {"past the maps' ends", true, 0, 9999, 9999, Last(ProgressionMode::Tutorial), Last(ProgressionMode::Normal),
         Last(ProgressionMode::Hard)},
        {"within the maps", true, 0, 7, 2, Last(ProgressionMode::Tutorial), 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player record;
        record.lastFoundStoryPage = 0;
        PlayerProgressCheat preset;
        preset.tutorialCompleted = c.completed;
        preset.tutorialLevel = c.tutorialLevel;
        preset.sagaMapLevel = c.saga;
        preset.hardModeLevel = c.hard;
        preset.playerLevel = 5;
        preset.nextLevelXpPercentage = 50;
        preset.readAllCollectedStoryPages = true;
        preset.skipLastCollectedStoryPage = true;
        preset.Apply(record, services);
        EXPECT_EQ(record.progression.GetTotalProgress(ProgressionMode::Tutorial), c.wantTutorial);
        EXPECT_EQ(record.progression.GetTotalProgress(ProgressionMode::Normal), c.wantNormal);
        EXPECT_EQ(record.progression.GetTotalProgress(ProgressionMode::Hard), c.wantHard);
        EXPECT_EQ(record.progression.GetMode(), c.completed ? ProgressionMode::Normal : ProgressionMode::Tutorial);
        EXPECT_EQ(record.experience, static_cast<int>(std::nearbyint(0.5f * static_cast<float>(required))));
        EXPECT_EQ(record.lastReadStoryPage, 0) << "one page found, and the last one left unread, is no page read";
    }

    // Water dice only, never one already owned, and no more than there are.
    Player record;
    PlayerProgressCheat preset;
    preset.diceStates.push_back({DiceHandle("dice/SeaSerpent"), 3, 2, 2, 7});
    preset.randomDice.push_back({50, {2, 4, 0}, {1, 1, 0}, ElementType::Water});
    preset.adventureProgress.push_back({ElementType::Fire, 0});
    preset.Apply(record, services);
    ASSERT_FALSE(record.dice.empty());
    EXPECT_EQ(record.FindDice("SeaSerpent", true)->Shards(), 7);
    EXPECT_EQ(record.FindDice("SeaSerpent", true)->Level(), 3);
    std::set<std::string> names;
    for (const auto& die : record.dice) {
        if (!die->Unlocked()) continue;
        EXPECT_EQ(services.availableDice->Element(die->Type()), ElementType::Water) << die->Type();
        EXPECT_TRUE(names.insert(die->Type()).second) << die->Type() << " twice";
        EXPECT_GE(die->Level(), 1);
    }
    EXPECT_GT(names.size(), 1u) << "no water die was drawn";
    // An adventure at level 0 adds its mission with no progress.
    if (!record.sideMissions.empty()) EXPECT_EQ(record.sideMissions.front().progress, 0);
}

TEST_F(ProgressPresets, TheLevelButtonsTakeLevelsOneAtATime) {
    ASSERT_NO_FATAL_FAILURE(EnterMap());
    Record().playerLevel = 8;
    Record().experience = 10;
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    ASSERT_EQ(Play("tap Levels/Buttons/-3\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(Record().playerLevel, 5);
    ASSERT_EQ(Play("tap Levels/Buttons/1\nframes 30\n"), 0) << out_.str();
    EXPECT_EQ(Record().playerLevel, 6);
    // A level's worth of experience, shown by the level-up dialog; the menu closes for it.
    ASSERT_EQ(Play("tap \"Level Up With Dialog\"\nframes 60\nwait \"You levelled up!\"\n"), 0) << out_.str();
    EXPECT_EQ(Record().playerLevel, 7);
    EXPECT_NE(Play("expect \"Progress Presets\"\n"), 0) << "the menu stayed open under the level-up dialog";
}

}  // namespace
}  // namespace Harrowdel

#endif
