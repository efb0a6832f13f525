// The tournament's status boards in the real game, against the stand-in server: a player who joined today's daily
// and this week's tournaments and holds a best score of 5 000 sees, on the daily board, the player's own row with
// that score, the estimated place and the time left, and on the weekly board the week's strip with today marked and
// the days before it without a rank. The boards open the full leaderboard and the friends' one.
#include <gtest/gtest.h>

#include <tuple>

#include "framework/io/resource_manager.h"
#include "game/social/social_service.h"
#include "game/tournaments/screens/tournament_status_board.h"
#include "platform/content/template_instance.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;

using BoardsParam = std::tuple<const char*, glm::ivec2>;

class TournamentBoards : public ScenarioGame, public ::testing::WithParamInterface<BoardsParam> {
  protected:
    TournamentBoards()
        : ScenarioGame(std::string("tournament-boards-") + std::get<0>(GetParam()), std::get<0>(GetParam()), "",
                       std::get<1>(GetParam())) {}

    template <class P>
    auto Await(const P& promise) {
        EXPECT_TRUE(Until([&] { return !promise->IsPending(); }, 600)) << out_.str();
        EXPECT_TRUE(promise->IsResolved()) << (promise->IsFailed() ? promise->Failure().What() : "pending");
        return std::get<0>(promise->Result());
    }

    template <class B>
    plat::Ref<B> MakeBoard(const char* path, float y) {
        auto* resources =
            dynamic_cast<kestrel::io::ResourceManager*>(SceneService<kestrel::io::IResourceManager>().Peek());
        EXPECT_TRUE(resources && resources->PackagedAssets());
        plat::InstanceOptions options;
        options.parent = &canvas_->Transform();
        plat::Ref<plat::GameObject> made = plat::InstantiateTemplate(*resources->PackagedAssets(), path, options);
        auto* rect = dynamic_cast<plat::RectTransform*>(&made->Transform());
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetAnchoredPosition({0.0f, y});
        return made->GetComponent<B>();
    }

    plat::Ref<plat::GameObject> canvas_;
};

TEST_P(TournamentBoards, TheDaysBoardShowsThePlayersRowAndTheWeeksBoardItsDays) {
    const std::string language = std::get<0>(GetParam());
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language)), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    Record().progression.SetProgress(ProgressionMode::Normal, 8);
    Save();
    Restart();
    auto service = Root().GetInstance<ITournamentService>();
    auto leaderboards = Root().GetInstance<ILeaderboardService>();
    ASSERT_TRUE(Until([&] { return service->Available(); }, 600));
    InstancePtr instance = service->Tournament();
    ASSERT_TRUE(instance && instance->State() == TournamentState::Active);

    // Joined today and this week, with a best score of 5 000 today.
    const std::string daily = Await(leaderboards->Join(*instance, *instance->Single()));
    const std::string weekly = Await(leaderboards->Join(*instance, *instance->Spanning()));
    Player& player = Record();
    player.tournamentProgress = TournamentProgress();
    player.tournamentProgress.TournamentId = daily;
    player.tournamentProgress.TournamentName = instance->TournamentDef().Name();
    player.tournamentProgress.Period = instance->Period();
    player.tournamentProgress.Highscore = 5000;
    player.spanningTournament = SpanningTournamentProgress();
    player.spanningTournament.Id = weekly;
    player.spanningTournament.Name = instance->TournamentDef().SpanName();
    player.spanningTournament.Period = instance->Spanning()->Period();
    player.spanningTournament.Score = 5000;
    // The boards read the boards fetched before them, as the lobby fetches them on joining.
    Await(leaderboards->GetLeaderboard(daily, *instance->Tournament()));
    Await(leaderboards->GetLeaderboard(weekly, *instance->Tournament()));

    canvas_ = plat::GameObject::CreateUi("Boards");
    canvas_->AddComponent<plat::Canvas>()->SetSortingOrder(8);
    canvas_->AddComponent<plat::CanvasScaler>();
    auto day = MakeBoard<TournamentStatusBoard>("templates/tournaments/status_board", 330.0f);
    auto week = MakeBoard<SpanningTournamentStatusBoard>("templates/tournaments/spanning_status_board", -330.0f);
    ASSERT_TRUE(day && week);
    Frames(2);
    day->title->SetText("Daily");
    week->title->SetText("Weekly");
    const ProfileRef profile = Root().GetInstance<ISocialService>()->PlayerProfile().Data();
    ASSERT_TRUE(profile);
    auto dayReady = day->Init(daily, instance, instance->Single(), profile, true, false, false);
    auto weekReady = week->Init(weekly, instance, instance->Spanning(), profile, true, false, false);
    ASSERT_TRUE(Until([&] { return day->Populated && week->Populated; }, 600)) << out_.str();
    EXPECT_TRUE(dayReady->IsResolved() && weekReady->IsResolved());
    Frames(30);
    Shot("tournament-boards-" + language);

    // The player's own row stands where the server last had the player, with the player's name; the best score
    // of 5 000 is placed among the rivals for the climb to come.
    ASSERT_TRUE(day->rank && day->PreviousPosition && day->LeaderboardPosition);
    EXPECT_EQ(day->rank->nameLabel->Content(), profile->Name());
    EXPECT_EQ(day->rank->scoreLabel->Content(), "0");
    EXPECT_EQ(day->rank->positionLabel->Content(), std::to_string(day->PreviousPosition->Position()));
    EXPECT_EQ(day->LeaderboardPosition->Score(), 5000);
    EXPECT_GE(day->LeaderboardPosition->Position(), 1);
    EXPECT_LT(day->LeaderboardPosition->Position(), day->PreviousPosition->Position());
    EXPECT_TRUE(day->positionContainer->GameObject().ActiveSelf()) << "a score above 0 shows the place";
    EXPECT_FALSE(day->timeLeft->Content().empty()) << "the time left runs";
    EXPECT_TRUE(day->timeLeftContainer->GameObject().ActiveSelf());
    // Alone among friends: the player leads, and nobody follows.
    EXPECT_TRUE(day->friendsContainer->GameObject().ActiveSelf());
    EXPECT_EQ(day->leader->Content(), TournamentStatusBoard::FormatPosition(1, profile->Name()));
    EXPECT_EQ(day->you->Content(), " -");

    // One step of the climb within a tier counts the score and the place up to the new standing.
    ITier* tier = service->GetTier(*instance->Tournament(), day->LeaderboardPosition->Position(), day->PlayerCount);
    ASSERT_TRUE(tier);
    auto climbed = day->UpdateScore(tier, tier, day->PreviousPosition, day->LeaderboardPosition, true);
    ASSERT_TRUE(Until([&] { return climbed->IsResolved(); }, 240));
    EXPECT_EQ(day->score->Content(), "5 000");
    EXPECT_EQ(day->position->Content(), std::to_string(day->LeaderboardPosition->Position()));
    Shot("tournament-boards-climbed-" + language);

    // The week's strip: today marked, the days before it without a rank, the days to come empty.
    ASSERT_TRUE(week->spanningTournament);
    const auto& slots = week->spanningTournament->ProgressSlots();
    ASSERT_EQ(slots.size(), 7u);
    const int today = instance->SpanningIndex();
    EXPECT_EQ(&week->spanningTournament->today->GameObject().Transform().Parent()->GameObject(),
              &slots[static_cast<std::size_t>(today)]->GameObject());
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        plat::Ref<plat::Image> mark = SpanningTournamentStatus::Mark(slots[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->GameObject().ActiveSelf(), i < today);
    }

    // The board's buttons open the full leaderboard and the friends' one, under the board's title.
    day->globalLeaderboard->onClick.Dispatch();
    ASSERT_TRUE(Until([this] { return Open<TournamentHighscoreDialog>() != nullptr; }, 240));
    EXPECT_EQ(Open<TournamentHighscoreDialog>()->tournamentName->Content(), "Daily");
    Open<TournamentHighscoreDialog>()->SimulateBackButtonClick();
    ASSERT_TRUE(Until([this] { return Open<TournamentHighscoreDialog>() == nullptr; }, 240));
    ASSERT_TRUE(Until([&] { return day->globalLeaderboard->Interactable(); }, 240));
    week->friendsLeaderboard->onClick.Dispatch();
    ASSERT_TRUE(Until([this] { return Open<FriendsLeaderboard>() != nullptr; }, 240));
    plat::Ref<FriendsLeaderboard> friends = Open<FriendsLeaderboard>();
    EXPECT_EQ(friends->dialogTitle->Content(), "Weekly");
    ASSERT_EQ(friends->table->Ranks().size(), 1u);
    EXPECT_EQ(friends->table->Ranks().front()->scoreLabel->Content(), "5 000");
    friends->SimulateBackButtonClick();
    ASSERT_TRUE(Until([this] { return Open<FriendsLeaderboard>() == nullptr; }, 240));
    canvas_->Destroy();
}

// The narrowest screen in English and the squattest in Chinese.
INSTANTIATE_TEST_SUITE_P(Screens, TournamentBoards,
                         ::testing::Values(BoardsParam{"en", glm::ivec2(540, 1260)},
                                           BoardsParam{"zh", glm::ivec2(720, 960)}));

}  // namespace
