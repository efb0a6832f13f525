// A titan fight in the real game, with the full guild services bound and two players of one guild on one stand-in
// server. The first founds the guild for its price, which raises the guild's first titan, and fights it from the
// guild dialog's titan tab; the fight's end dialog posts its damage. The second, on a device of its own, finds the
// guild among its recommendations, joins it, and sees the fight in the titan tab: the titan's hit points less the
// damage, and the fighter's row with it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/backend/identity/server_time.h"
#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_join_dialog.h"
#include "game/guilds/screens/guild_list_items.h"
#include "game/level/core/level_ender.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/core/titan_recorder.h"
#include "game/popdown/pop_down_text.h"
#include "game/quests/quest_service.h"
#include "game/timed/patrols/screens/patrol_reward_dialog.h"
#include "game/titans/screens/titan_level_run.h"
#include "game/titans/screens/titan_reward.h"
#include "game/titans/screens/titan_tab.h"
#include "game/titans/titans_service.h"
#include "platform/device/data_directory.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/guild_game.h"

namespace {

using namespace Harrowdel;

class TitanFight : public GuildGame {
  protected:
    TitanFight() : GuildGame("titan-fight", "en", "titan-fight") {}

    void OpenTitanTab() {
        ASSERT_TRUE(Until([this] { return Open<GuildDialog>() != nullptr; }, 600)) << out_.str();
        ASSERT_EQ(Play("tap GuildDialog/Content/Tabs/Titan\nframes 40\n"), 0) << out_.str();
        ASSERT_TRUE(Until([this] { return Tab() && !Tab()->Rows().empty(); }, 600)) << "the tab ranks no one";
    }
    plat::Ref<GuildTitanTabMediator> Tab() { return Scenes().FindFirst<GuildTitanTabMediator>(); }
    TitanInstancePtr Titan() { return Root().GetInstance<ITitansService>()->CurrentTitan().Data(); }
};

TEST_F(TitanFight, TheFightsDamageReachesTheGuildmatesTitanTab) {
    Return();
    FoundGuild("Stag Riders");
    OpenTitanTab();
    EXPECT_EQ(Record().resources.Diamonds(), 400) << "the guild's price is paid";
    TitanInstancePtr titan = Titan();
    ASSERT_TRUE(titan);
    const int hitPoints = titan->TotalHitPoints();
    const std::string battle = titan->BattleId();
    EXPECT_EQ(titan->RemainingHitPoints(), hitPoints);

    // The fight, from the tab's button through the team's dialog; auto play strikes until the titan is hurt, and the
    // fight then ends as a loss would.
    ASSERT_EQ(Play("tap Titan/Tab/Battle\nwait Play\ntap Play\nframes 30\ndismiss Yes\nwait Hud/HealthBar\n"), 0)
        << out_.str();
    auto roller = plat::Cast<ISwipeRollerWithAutoPlay>(SceneService<ISwipeRoller>());
    ASSERT_TRUE(roller);
    roller->SetAutoPlayEnabled(true);
    plat::Ref<ITitanRecorder> recorder;
    ASSERT_TRUE(Until(
        [&] {
            recorder = SceneService<ITitanRecorder>();
            return recorder && recorder->TotalDamage() > 0;
        },
        3600))
        << "the titan takes no damage";
    roller->SetAutoPlayEnabled(false);
    SceneService<ILevelEnder>()->ForceEnd(false);
    ASSERT_TRUE(Until([this] { return Open<TitanLevelEndDialog>() != nullptr; }, 1200)) << out_.str();
    // The turn under way when the fight ended still counts.
    const int damage = recorder->TotalDamage();
    ASSERT_TRUE(Until([&] { return Titan() && Titan()->RemainingHitPoints() == hitPoints - damage; }, 600))
        << "the end posts " << damage << " damage; the recorder holds " << recorder->TotalDamage()
        << ", the titan keeps " << (Titan() ? Titan()->RemainingHitPoints() : -1) << " of " << hitPoints;
    Shot("titan-fight-end");
    // The fighter's public profile carries the damage to the guild; it reaches the stand-in server.
    Frames(180);

    // The guildmate, a new player on another device.
    plat::SetDataDirectory(folder_ / "second");
    Relaunch();
    Return();
    OpenGuildEntry();
    ASSERT_TRUE(Until([this] { return Open<GuildJoinDialog>() && Scenes().FindFirst<GuildListItem>(); }, 600));
    ASSERT_EQ(Play("tap Row(Clone)/Join\n"), 0) << out_.str();
    OpenTitanTab();
    TitanInstancePtr seen = Titan();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->BattleId(), battle);
    EXPECT_EQ(seen->RemainingHitPoints(), hitPoints - damage);
    // The ranking as it reads, once the members' profiles have come: the fighter first with the fight's damage,
    // the guildmate second with none.
    std::map<std::string, std::string> shown;
    auto read = [&] {
        shown.clear();
        for (const auto& row : Tab()->Rows())
            shown[row->contributorText->Content().substr(0, 2)] = row->contributionText->Content();
        return shown.size() == 2 && shown["1."] == std::to_string(damage) + " damage";
    };
    EXPECT_TRUE(Until(read, 600)) << "first: " << shown["1."] << ", second: " << shown["2."];
    EXPECT_EQ(shown["2."], "0 damage") << "the guildmate has not fought";
    Shot("titan-fight-guildmate");
}

// The chests of a won battle, opened directly once the guild's first titan stands, as nothing in the game opens
// them: every chest is paid and the battle marked rewarded as the dialog opens, the titan tier quest rises to the
// titan's stars, and the dialog closes by itself once each chest has been tapped open and shown its reward.
TEST_F(TitanFight, AWonBattlesChestsArePaidAsTheyShowAndOpenAtATap) {
    Return();
    FoundGuild("Oak Wardens");
    OpenTitanTab();
    TitanInstancePtr titan = Titan();
    ASSERT_TRUE(titan);
    auto service = Root().GetInstance<ITitansService>();
    TitanBattleStatus status;
    status.id = titan->BattleId();
    status.hp = titan->TotalHitPoints();
    status.dmg = status.hp;
    status.clanScore = service->ClanScore();
    status.createdTime = kestrel::util::TimeUtil::DateTimeToUnixTimestamp(
        Root().GetInstance<kestrel::network::IServerTime>()->CurrentTime());
    Record().lastAttemptedTitan = status.id;
    auto quests = Root().GetInstance<IQuestService>();
    const int tierBefore = quests->GetProgress("titi");
    const int goldBefore = Record().resources.Gold(), diamondsBefore = Record().resources.Diamonds();

    SceneService<ITitanRewardDialog>()->DirectOpen(status);
    ASSERT_TRUE(Until([this] { return Open<TitanRewardDialog>() != nullptr; }, 300));
    plat::Ref<TitanRewardDialog> dialog = Open<TitanRewardDialog>();
    auto mediator = dialog->GameObject().GetComponent<TitanRewardDialogMediator>();
    ASSERT_TRUE(mediator);
    const std::vector<TitanReward> chests = mediator->ChestRewards();
    ASSERT_GE(chests.size(), 1u);
    ASSERT_LE(chests.size(), 5u);
    int gold = 0, diamonds = 0;
    for (const TitanReward& chest : chests) {
        if (chest.rewardType == RewardType::Gold) gold += chest.amount;
        if (chest.rewardType == RewardType::Diamond) diamonds += chest.amount;
        if (chest.rewardType == RewardType::Shard) EXPECT_FALSE(chest.dice.empty()) << "a shard chest names its dice";
    }
    EXPECT_EQ(Record().resources.Gold(), goldBefore + gold) << "the chests' gold is paid before any opens";
    EXPECT_EQ(Record().resources.Diamonds(), diamondsBefore + diamonds);
    EXPECT_EQ(Record().lastRewardTitan, std::optional<std::string>(status.id));
    const int stars = titan->Tier()->Stars();
    EXPECT_EQ(quests->GetProgress("titi"), std::max(tierBefore, stars));

    ASSERT_TRUE(Until([&] { return dialog->Chests().size() == chests.size(); }, 120)) << "one chest per reward";
    for (const auto& chest : dialog->Chests())
        ASSERT_TRUE(Until([&] { return chest->button->Interactable(); }, 300)) << "a chest never stands";
    Shot("titan-reward-chests");
    for (const auto& chest : dialog->Chests()) {
        const std::string slot = chest->GameObject().Transform().Parent()->GameObject().Name();
        ASSERT_EQ(
            Play("tap TitanRewardDialog/Content/Chests/" + slot + "/" + chest->GameObject().Name() + "\nframes 20\n"),
            0)
            << out_.str();
    }
    Shot("titan-reward-opened");
    EXPECT_TRUE(Until([this] { return Open<TitanRewardDialog>() == nullptr; }, 1200))
        << "the dialog stays after its last chest";
    EXPECT_EQ(Record().resources.Gold(), goldBefore + gold) << "opening the chests pays nothing more";
}

// The guild's entry lesson: at the progress at which guilds unlock, the hand points at the menu's guild entry,
// whose press opens the join dialog and ends the lesson for good.
TEST_F(TitanFight, TheGuildEntryIsTaughtWhereGuildsUnlock) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    std::erase(Record().completedTutorials, std::string("GuildWidgetTutorial"));
    Record().progression.SetProgress(ProgressionMode::Normal, 20);
    Save();
    Restart();
    plat::Ref<PopDownText> text;
    ASSERT_TRUE(Until(
        [&] {
            text = Scenes().FindFirst<PopDownText>();
            return text && text->Open();
        },
        900))
        << "no lesson over the map";
    Shot("guild-entry-lesson");
    ASSERT_EQ(Play("tap Menu/Viewport/Content/Guild\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<GuildJoinDialog>() != nullptr; }, 600)) << out_.str();
    ASSERT_TRUE(
        Until([this] { return std::ranges::count(Record().completedTutorials, "GuildWidgetTutorial") == 1; }, 300));
}

}  // namespace
