// The prize of yesterday's daily tournament in the real game, against the stand-in server in this process: a run
// saved and scored on a Wednesday, the next day's start shows "DailyTournamentPrize" with the best tier's gold. The
// game killed while the prize is shown offers it again; claimed, it pays once, turns to the week's standings with
// "Ok" and records the day's tier in the week; the next start offers nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <tuple>

#include "game/app/app_resume_controller.h"
#include "game/localization/lang.h"
#include "game/tournaments/screens/tournament_reward_dialog.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/in_process_server.h"
#include "tests/scenarios/scenario_game.h"

namespace {

using namespace Harrowdel;
using namespace std::chrono_literals;

// Wednesday 6 January 2027, noon UTC.
constexpr std::int64_t kWednesdayNoon = 1799236800000;

using RewardParam = std::tuple<const char*, glm::ivec2>;

class TournamentReward : public InProcessServer,
                         public ScenarioGame,
                         public ::testing::WithParamInterface<RewardParam> {
  protected:
    TournamentReward()
        : InProcessServer([](server::BackendServer& backend) { backend.Faults().SetNow(kWednesdayNoon); }),
          ScenarioGame(std::string("tournament-reward-") + std::get<0>(GetParam()), std::get<0>(GetParam()), Url(),
                       std::get<1>(GetParam())) {}

    template <class P>
    auto Await(const P& promise) {
        EXPECT_TRUE(Until([&] { return !promise->IsPending(); }, 600)) << out_.str();
        EXPECT_TRUE(promise->IsResolved()) << (promise->IsFailed() ? promise->Failure().What() : "pending");
        if constexpr (std::tuple_size_v<std::decay_t<decltype(promise->Result())>> > 0)
            return std::get<0>(promise->Result());
    }

    plat::Ref<TournamentRewardDialog> WaitForPrize() {
        EXPECT_EQ(Play("wait Map\n"), 0) << out_.str();
        // A day on, the calendar has a reward again and opens first; the road closes it.
        EXPECT_TRUE(Until(
            [this] {
                CloseStartupCalendar();
                return Open<TournamentRewardDialog>() != nullptr;
            },
            1800))
            << out_.str();
        plat::Ref<TournamentRewardDialog> dialog = Open<TournamentRewardDialog>();
        if (!dialog) return dialog;
        auto bottom = dialog->BottomButton();
        EXPECT_TRUE(Until([&] { return bottom && bottom->Interactable(); }, 600)) << "the claim waits for the board";
        return dialog;
    }

    std::string Text(const char* key) { return Root().GetInstance<ILang>()->Get(key); }

    // A returning player's run of today, one leg cleared for 50 000, saved with its evidence and taken by the
    // server for the day and the week; the day's instance.
    InstancePtr PlayTodaysRun() {
        WaitForLogin();
        EXPECT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
        SettleOnMap();
        CountThroughTutorials();
        Record().progression.SetProgress(ProgressionMode::Normal, 8);
        Save();
        Restart();
        auto service = Root().GetInstance<ITournamentService>();
        auto leaderboards = Root().GetInstance<ILeaderboardService>();
        EXPECT_TRUE(Until([&] { return service->Available(); }, 600));
        InstancePtr today = service->Tournament();
        if (!today || today->State() != TournamentState::Active) return nullptr;
        const std::string daily = Await(leaderboards->Join(*today, *today->Single()));
        const std::string weekly = Await(leaderboards->Join(*today, *today->Spanning()));
        Player& player = Record();
        player.tournamentProgress = TournamentProgress();
        player.tournamentProgress.TournamentId = daily;
        player.tournamentProgress.TournamentName = today->TournamentDef().Name();
        player.tournamentProgress.Period = today->Period();
        player.tournamentProgress.SetScoresEvidences({"1/1/0/1/Ka1;Ka1/60/100/f/t"});
        player.tournamentProgress.CurrentScore = 50000;
        player.spanningTournament = SpanningTournamentProgress();
        player.spanningTournament.Id = weekly;
        player.spanningTournament.Name = today->TournamentDef().SpanName();
        player.spanningTournament.Period = today->Spanning()->Period();
        player.spanningTournament.SingleName = today->TournamentDef().Name();
        player.spanningTournament.SinglePeriod = today->Period();
        player.spanningTournament.Score = 50000;
        Save();
        Await(leaderboards->SaveScore(daily, 50000));
        Await(leaderboards->SaveScore(weekly, 50000));
        return today;
    }
};

TEST_P(TournamentReward, YesterdaysPrizeIsPaidOnceAndTurnsToTheWeeksStandings) {
    const std::string language = std::get<0>(GetParam());
    InstancePtr wednesday = PlayTodaysRun();
    ASSERT_TRUE(wednesday);
    ASSERT_EQ(wednesday->SpanningIndex(), 2);

    // Thursday: the start-up shows Wednesday's prize, the best tier's gold.
    Faults().Advance(24h);
    Root().GetInstance<IAppResumeController>()->ForceRestart();
    plat::Ref<TournamentRewardDialog> prize = WaitForPrize();
    ASSERT_TRUE(prize);
    EXPECT_TRUE(prize->Single());
    EXPECT_EQ(prize->dialogTitle->Content(), Text("DailyTournamentPrize"));
    EXPECT_TRUE(prize->goldReward->GameObject().ActiveSelf());
    const int gold = wednesday->Tournament()->Tiers().front()->ResourceReward().gold;
    ASSERT_GT(gold, 0);
    EXPECT_EQ(prize->goldRewardAmount->Content(), std::to_string(gold));
    EXPECT_FALSE(prize->gachaReward->GameObject().ActiveSelf()) << "a daily prize pays no rolls";
    ASSERT_TRUE(prize->daily && prize->daily->LeaderboardPosition);
    EXPECT_EQ(prize->daily->LeaderboardPosition->Position(), 1);
    Shot("tournament-prize-" + language);

    // Killed while the prize is shown: nothing was paid, and the next start offers it again.
    const int goldBefore = Record().resources.Gold();
    Relaunch();
    ASSERT_EQ(Play("wait Login/Play\ntap Login/Play\n"), 0) << out_.str();
    prize = WaitForPrize();
    ASSERT_TRUE(prize);
    EXPECT_EQ(Record().resources.Gold(), goldBefore);

    // Claimed: the tier's gold once, the day's tier in the week, and the turn to the week's standings.
    prize->BottomButton()->onClick.Dispatch();
    prize->BottomButton()->onClick.Dispatch();
    ASSERT_TRUE(Until([&] { return prize->dialogTitle->Content() == Text("WeeklyTournamentStandings"); }, 600));
    EXPECT_EQ(Record().resources.Gold(), goldBefore + gold);
    EXPECT_FALSE(wednesday->Matches(Record().tournamentProgress)) << "the claimed run is replaced";
    ASSERT_EQ(Record().spanningTournament.Results.size(), 3u);
    EXPECT_EQ(Record().spanningTournament.Results[2], 0) << "Wednesday's tier, the best";
    EXPECT_EQ(Record().spanningTournament.Results[0], -1);
    EXPECT_FALSE(prize->daily->GameObject().ActiveSelf());
    EXPECT_TRUE(prize->weekly->GameObject().ActiveSelf());
    EXPECT_FALSE(prize->rewardContainer->GameObject().ActiveSelf()) << "the week goes on: standings, no prize";
    ASSERT_TRUE(Until([&] { return prize->BottomButton()->Interactable(); }, 600));
    EXPECT_EQ(prize->BottomButtonText(), Text("Ok"));
    const glm::quat facing = prize->Content()->LocalRotation();
    EXPECT_NEAR(std::abs(facing.w), 1.0f, 1e-3f) << "turned back to face the player";
    Frames(30);
    Shot("tournament-standings-" + language);
    prize->BottomButton()->onClick.Dispatch();
    ASSERT_TRUE(Until([&] { return Open<TournamentRewardDialog>() == nullptr; }, 600));
    EXPECT_EQ(Record().resources.Gold(), goldBefore + gold);

    // Saved before it closed: the next start offers nothing more.
    Relaunch();
    ASSERT_EQ(Play("wait Login/Play\ntap Login/Play\n"), 0) << out_.str();
    SettleOnMap();
    EXPECT_EQ(Open<TournamentRewardDialog>(), nullptr);
    EXPECT_EQ(Record().resources.Gold(), goldBefore + gold);
}

TEST_P(TournamentReward, AfterTheWeeksLastDayTheWeeklyPrizeFollowsTheDailyOneWithItsRolls) {
    // Sunday, the week's last day.
    Faults().Advance(4 * 24h);
    InstancePtr sunday = PlayTodaysRun();
    ASSERT_TRUE(sunday);
    ASSERT_EQ(sunday->SpanningIndex(), 6);
    const int rolls = Record().freeGachaRolls;

    // Monday: Sunday's prize, then, the week being over, the week's prize with its rolls.
    Faults().Advance(24h);
    Root().GetInstance<IAppResumeController>()->ForceRestart();
    plat::Ref<TournamentRewardDialog> prize = WaitForPrize();
    ASSERT_TRUE(prize);
    ASSERT_TRUE(prize->Single());
    prize->BottomButton()->onClick.Dispatch();
    ASSERT_TRUE(Until([&] { return prize->dialogTitle->Content() == Text("WeeklyTournamentPrize"); }, 600));
    ASSERT_TRUE(Until([&] { return prize->BottomButton()->Interactable(); }, 600));
    EXPECT_TRUE(prize->rewardContainer->GameObject().ActiveSelf());
    const int weeklyRolls = sunday->Tournament()->Tiers().front()->GachaRoll();
    ASSERT_GT(weeklyRolls, 0);
    EXPECT_TRUE(prize->gachaReward->GameObject().ActiveSelf());
    EXPECT_EQ(prize->gachaRewardAmount->Content(), std::to_string(weeklyRolls));
    EXPECT_EQ(Record().freeGachaRolls, rolls) << "the daily prize pays no rolls";
    prize->BottomButton()->onClick.Dispatch();
    ASSERT_TRUE(Until([&] { return Open<TournamentRewardDialog>() == nullptr; }, 600));
    EXPECT_EQ(Record().freeGachaRolls, rolls + weeklyRolls);
    EXPECT_FALSE(sunday->Matches(Record().spanningTournament)) << "the claimed week is replaced";
}

// The narrowest screen in English and the squattest in Chinese.
INSTANTIATE_TEST_SUITE_P(Screens, TournamentReward,
                         ::testing::Values(RewardParam{"en", glm::ivec2(540, 1260)},
                                           RewardParam{"zh", glm::ivec2(720, 960)}));

}  // namespace
