// A tournament's full leaderboard in the real game, against the stand-in server: the player joins today's daily
// tournament, its board comes back with the seeded rivals, and the dialog shows it in tier sections with scores in
// groups of three; a rival's row opens a profile made for that rival, and the dialog shown again after it holds
// each row once. The player's own row shows the player's name. The friends' board lists the player alone, and
// shown again after the player's profile it holds the row once.
#include <gtest/gtest.h>

#include <regex>

#include "framework/io/resource_manager.h"
#include "game/social/profile/other_player_profile_dialog.h"
#include "game/social/profile/player_profile_dialog.h"
#include "game/social/social_service.h"
#include "game/tournaments/screens/friends_leaderboard_dialog.h"
#include "game/tournaments/screens/highscore_dialog.h"
#include "game/tournaments/service/leaderboard_service.h"
#include "game/tournaments/service/tournament_service.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

class Leaderboard : public ScenarioGame, public ::testing::WithParamInterface<const char*> {
  protected:
    Leaderboard() : ScenarioGame(std::string("leaderboard-") + GetParam(), GetParam()) {}
};

TEST_P(Leaderboard, RowsShowScoresInGroupsAndARivalsRowOpensAProfileMadeForThem) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    // A returning player, whom no lesson leads any more.
    CountThroughTutorials();
    Record().progression.SetProgress(ProgressionMode::Normal, 8);
    // A player who chose a name: the own row must show it.
    Record().playerName = "Wendelin";
    Save();
    Restart();
    auto service = Root().GetInstance<ITournamentService>();
    auto leaderboards = Root().GetInstance<ILeaderboardService>();
    ASSERT_TRUE(Until([&] { return service->Available(); }, 600));
    InstancePtr instance = service->Tournament();
    ASSERT_TRUE(instance && instance->State() == TournamentState::Active);

    // Today's daily tournament, joined and read back; the answers are heard by an object of the test's own.
    auto watcher = plat::GameObject::Create("LeaderboardWatcher");
    std::string bucket;
    leaderboards->Join(*instance, *instance->Single())->Then(watcher.Get(), [&](const std::string& id) {
        bucket = id;
    });
    ASSERT_TRUE(Until([&] { return !bucket.empty(); }, 600)) << out_.str();
    LeaderboardPtr board;
    leaderboards->GetLeaderboard(bucket, *instance->Tournament())->Then(watcher.Get(), [&](const LeaderboardPtr& got) {
        board = got;
    });
    ASSERT_TRUE(Until([&] { return board != nullptr; }, 600)) << out_.str();
    ASSERT_GT(board->Entries().size(), 1u) << "the seeded rivals are listed";

    // The tiers' pictures, as the screens that open the dialog load them.
    instance->Tournament()->LoadResources(*SceneService<kestrel::io::IResourceManager>());
    auto dialog = SceneService<ITournamentHighscoreDialog>();
    ASSERT_TRUE(dialog);
    auto open = [&] {
        dialog->DirectOpen("Daily", service->ToSections(*board, *instance->Tournament(), true), instance);
        ASSERT_TRUE(Until([this] { return Open<TournamentHighscoreDialog>() != nullptr; }, 240));
    };
    open();
    plat::Ref<TournamentHighscoreDialog> shown = Open<TournamentHighscoreDialog>();
    auto table = shown->table;
    ASSERT_TRUE(table);
    const std::size_t rows = table->Ranks().size();
    EXPECT_EQ(rows, board->Entries().size());
    EXPECT_FALSE(table->Tiers().empty());
    // Every score reads in groups of three, "5 000" (the rivals' scores rise through the day).
    plat::Ref<LeaderboardRankView> rival, own;
    for (const auto& row : table->Ranks()) {
        if (!row->otherPlayer) own = row;
        const std::string score = row->scoreLabel->Content();
        EXPECT_TRUE(std::regex_match(score, std::regex("[0-9]{1,3}( [0-9]{3})*"))) << score;
        if (!rival && row->otherPlayer && row->Profile()) rival = row;
    }
    Frames(120);
    Shot("leaderboard-" + language_);

    // The player's own row carries the player's own name, never one made up for a stranger.
    ASSERT_TRUE(own);
    const ProfileRef& self = Root().GetInstance<ISocialService>()->PlayerProfile().Data();
    ASSERT_TRUE(self);
    EXPECT_EQ(self->Name(), "Wendelin");
    EXPECT_EQ(own->nameLabel->Content(), "Wendelin");

    // A rival's row: the profile made for that rival, "Player " and seven digits.
    ASSERT_TRUE(rival);
    const std::string name = rival->nameLabel->Content();
    EXPECT_TRUE(std::regex_match(name, std::regex("Player [0-9]{7}"))) << name;
    rival->OpenProfile();
    ASSERT_TRUE(Until([this] { return Open<OtherPlayerProfileDialog>() != nullptr; }, 240));
    plat::Ref<OtherPlayerProfileDialog> profile = Open<OtherPlayerProfileDialog>();
    EXPECT_EQ(profile->playerNameUI->Content(), name);
    Shot("leaderboard-rival-" + language_);

    // Back on the leaderboard, each row is there once.
    ASSERT_EQ(Play("tap OtherPlayerProfileDialog/Content/Frame/Close\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<TournamentHighscoreDialog>() != nullptr; }, 240));
    EXPECT_EQ(table->Ranks().size(), rows);
    EXPECT_EQ(table->Tiers().size(), service->ToSections(*board, *instance->Tournament(), true).size());
    ASSERT_EQ(Play("tap TournamentHighscoreDialog/Content/Frame/Close\n"), 0) << out_.str();
    ASSERT_TRUE(Until([&] { return !shown->IsOpen(); }, 240));
    EXPECT_TRUE(table->Ranks().empty()) << "the close empties the table";
}

TEST_P(Leaderboard, TheFriendsBoardListsThePlayerAloneAndHoldsEachRowOnceWhenShownAgain) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    Record().progression.SetProgress(ProgressionMode::Normal, 8);
    Save();
    Restart();
    auto service = Root().GetInstance<ITournamentService>();
    ASSERT_TRUE(Until([&] { return service->Available(); }, 600));
    InstancePtr instance = service->Tournament();
    ASSERT_TRUE(instance);

    // This edition has no friends: the player leads the friends' board alone.
    auto watcher = plat::GameObject::Create("FriendsWatcher");
    FriendsLeaderboardPtr friends;
    SceneService<IFriendsLeaderboardService>()
        ->GetLeaderboard(*instance->Single(), 5000, nullptr)
        ->Then(watcher.Get(), [&](const FriendsLeaderboardPtr& got) { friends = got; });
    ASSERT_TRUE(Until([&] { return friends != nullptr; }, 240));
    ASSERT_EQ(friends->Entries().size(), 1u);

    auto dialog = SceneService<IFriendsLeaderboard>();
    ASSERT_TRUE(dialog);
    dialog->DirectOpen("Daily", friends);
    ASSERT_TRUE(Until([this] { return Open<FriendsLeaderboard>() != nullptr; }, 240));
    plat::Ref<FriendsLeaderboard> shown = Open<FriendsLeaderboard>();
    auto table = shown->table;
    ASSERT_TRUE(table);
    // One header without bounds but the count of rows, then the player's own row with the player's name.
    ASSERT_EQ(table->Tiers().size(), 1u);
    EXPECT_EQ(table->Tiers().front()->bestPositionLabel->Content(), "");
    EXPECT_EQ(table->Tiers().front()->worstPositionLabel->Content(), "1");
    ASSERT_EQ(table->Ranks().size(), 1u);
    const plat::Ref<LeaderboardRankView>& own = table->Ranks().front();
    EXPECT_FALSE(own->otherPlayer);
    EXPECT_EQ(own->nameLabel->Content(), Root().GetInstance<ISocialService>()->PlayerProfile().Data()->Name());
    EXPECT_EQ(own->scoreLabel->Content(), "5 000");
    Frames(60);
    Shot("friends-leaderboard-" + language_);

    // The player's row opens the player's own profile; back from it, the row is there once.
    own->OpenProfile();
    ASSERT_TRUE(Until([this] { return Open<PlayerProfileDialog>() != nullptr; }, 240));
    ASSERT_EQ(Play("tap PlayerProfileDialog/Content/Frame/Close\n"), 0) << out_.str();
    ASSERT_TRUE(Until([this] { return Open<FriendsLeaderboard>() != nullptr && !Open<PlayerProfileDialog>(); }, 240));
    EXPECT_EQ(table->Ranks().size(), 1u);
    EXPECT_EQ(table->Tiers().size(), 1u);
    ASSERT_EQ(Play("tap FriendsLeaderboard/Content/Frame/Close\n"), 0) << out_.str();
    ASSERT_TRUE(Until([&] { return !shown->IsOpen(); }, 240));
    EXPECT_TRUE(table->Ranks().empty()) << "the close empties the table";
}

INSTANTIATE_TEST_SUITE_P(Languages, Leaderboard, ::testing::Values("en", "zh"));

}  // namespace
