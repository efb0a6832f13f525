// The tournament's lobby in the real game, against the stand-in server in this process: the menu entry opens it over
// the boards the start-up joined, without joining again; "Start" leads through the general dialog, named for the
// first leg, which takes the energy and enters the tournament's level with a new run. A run with a cleared leg reads
// "Leg 2/3" and goes straight into its next level, free, with the health and locks the run kept; a lost run reads
// "Try Again".
#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/core/game_recorder.h"
#include "game/level/core/health_bar.h"
#include "game/meta/prelevel/prelevel_view.h"
#include "game/tournaments/screens/highscore_dialog.h"
#include "game/tournaments/screens/tournament_dialog_start.h"
#include "game/tournaments/screens/tournament_menu.h"
#include "game/tournaments/screens/tournament_prelevel_dialog.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"
#include "tests/scenarios/tournament_scenario.h"
#if HARROWDEL_CHEATS
#include "game/cheats/tournament_cheats.h"
#endif

namespace {

using namespace Harrowdel;

class TournamentLobby : public TournamentScenario {
  protected:
    TournamentLobby() : TournamentScenario("tournament-lobby", "en", glm::ivec2(540, 960)) {}

    int Count(const std::string& prefix) const {
        const std::vector<std::string> seen = backend->Tournaments().Seen();
        return static_cast<int>(std::count_if(seen.begin(), seen.end(),
                                              [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }

    bool InLevel() {
        if (Play("wait Hud/HealthBar\n") != 0) return false;
        auto recorder = Root().GetInstance<IMetaRecorder>();
        return recorder->SelectedLevel() && recorder->SelectedLevel()->type == LevelType::Tournament &&
               Scenes().FindFirst<TournamentMenuUI>() == nullptr;
    }
};

TEST_F(TournamentLobby, StartLeadsThroughTheTeamToTheFirstLegAndPaysItsEnergyOnce) {
    ASSERT_NO_FATAL_FAILURE(ReturnJoined());
    const int joins = Count("join ");
    plat::Ref<TournamentPrelevelDialog> lobby = OpenLobby();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->BottomButtonText(), "Start");
    EXPECT_EQ(Count("join "), joins) << "the boards the start-up joined are kept";
    EXPECT_TRUE(lobby->daily->Populated);
    EXPECT_TRUE(lobby->weekly->Populated);
    Shot("tournament-lobby");

    const int energy = Record().energy;
    lobby->BottomButton()->onClick.Dispatch();
    plat::Ref<PrelevelDialog> team;
    ASSERT_TRUE(Until([&] { return team = Open<PrelevelDialog>(); }, 600)) << out_.str();
    EXPECT_EQ(team->BottomButtonText(), "Leg 1/3");
    plat::Ref<plat::Button> start = team->StartGameButton();
    start->onClick.Dispatch();
    start->onClick.Dispatch();  // a second tap on its way
    ASSERT_TRUE(InLevel()) << out_.str();
    const InstancePtr today = Root().GetInstance<ITournamentService>()->Tournament();
    const int cost = today->Tournament()->EnergyCost().GetValue(
        Root().GetInstance<ITournamentService>()->TournamentFeature()->EnergyCost());
    ASSERT_GT(cost, 0);
    EXPECT_EQ(Record().energy, energy - cost);
    const TournamentProgress& run = Record().tournamentProgress;
    EXPECT_TRUE(run.Started());
    EXPECT_EQ(run.Progress(), 0);
    EXPECT_EQ(run.Scores().size(), 1u) << "the first leg's evidence is open";
    EXPECT_TRUE(today->Matches(run)) << "the run keeps the board it joined";
}

TEST_F(TournamentLobby, ADayWithoutATeamStartsFromTheMapsTeamWithoutAQuestion) {
    ASSERT_NO_FATAL_FAILURE(ReturnJoined(false));
    auto service = Root().GetInstance<ITournamentService>();
    plat::Ref<IDicePositioner> day = service->GetDicePositioner(service->Tournament()->SpanningIndex());
    plat::Ref<TournamentPrelevelDialog> lobby = OpenLobby();
    ASSERT_TRUE(lobby);
    lobby->BottomButton()->onClick.Dispatch();
    plat::Ref<PrelevelDialog> team;
    ASSERT_TRUE(Until([&] { return team = Open<PrelevelDialog>(); }, 600)) << out_.str();
    int seated = 0;
    for (const auto& die : Record().DiceList()) {
        if (!die || !die->Unlocked() || die->Position() < 0) continue;
        EXPECT_EQ(day->GetPosition(*die), die->Position()) << die->Type();
        ++seated;
    }
    EXPECT_GT(seated, 0);
    // No question about the team: the start goes straight into the leg.
    team->StartGameButton()->onClick.Dispatch();
    ASSERT_TRUE(InLevel()) << out_.str();
}

TEST_F(TournamentLobby, ARunWithALegClearedGoesOnFreeWithItsDifficultyAndDamage) {
    ASSERT_NO_FATAL_FAILURE(ReturnJoined());
    TournamentProgress& run = Record().tournamentProgress;
    run.Start(3, 1);
    run.StartLevel(true, 5, 100);
    run.CurrentEvidence().SetLevelCleared(true);
    run.Damage = 12;

    plat::Ref<TournamentPrelevelDialog> lobby = OpenLobby();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->BottomButtonText(), "Leg 2/3");
    const int energy = Record().energy;
    lobby->BottomButton()->onClick.Dispatch();
    ASSERT_TRUE(InLevel()) << out_.str();
    EXPECT_EQ(Record().energy, energy) << "a run under way goes on for free";
    const TournamentProgress& played = Record().tournamentProgress;
    EXPECT_EQ(played.Progress(), 1);
    EXPECT_EQ(played.Scores().size(), 2u) << "the second leg's evidence is open";
    EXPECT_EQ(played.DifficultyIndex, 1) << "the run keeps its difficulty";
    EXPECT_EQ(played.Damage, 12) << "the run keeps its damage";

    // The leg starts with the health the last one ended with, and with the run's locks.
    plat::Ref<IHealthBar> health = SceneService<IHealthBar>();
    plat::Ref<IGameRecorder> recorder = SceneService<IGameRecorder>();
    ASSERT_TRUE(health && recorder);
    ASSERT_TRUE(Until([&] { return health->Health() == health->Max() - 12; }, 300))
        << health->Health() << " of " << health->Max();
    EXPECT_EQ(recorder->Locks(), 3);
}

TEST_F(TournamentLobby, ALostRunReadsTryAgain) {
    ASSERT_NO_FATAL_FAILURE(ReturnJoined());
    TournamentProgress& run = Record().tournamentProgress;
    run.Attempts = 2;
    plat::Ref<TournamentPrelevelDialog> lobby = OpenLobby();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->BottomButtonText(), "Try Again");
    Frames(30);
    lobby->CloseDialogButton()->onClick.Dispatch();
    ASSERT_TRUE(Until([&] { return !Open<TournamentPrelevelDialog>() && entry_->button->Interactable(); }, 600))
        << "the entry takes taps again once the lobby closes";
}

// Back from a leg, the map reopens the lobby of the same day's tournament while it takes players; one of another day
// opens nothing.
TEST_F(TournamentLobby, ReturningFromALegReopensTheLobbyOfTheSameDayOnly) {
    ASSERT_NO_FATAL_FAILURE(ReturnJoined());
    const InstancePtr today = Root().GetInstance<ITournamentService>()->Tournament();
    const std::string name = today->Name().value_or("");
    auto back = [&](int period) {
        Root().GetInstance<IMetaRecorder>()->SetIsEnteringLevel(false);
        SceneService<kestrel::engine::IEngineLevelLoader>()->Load("LoadingScreen", false,
                                                                  {TournamentDialogStart::Make(name, period)});
        SettleOnMap();
        Frames(120);
    };
    back(today->Period() - 1);
    EXPECT_FALSE(Open<TournamentPrelevelDialog>()) << "yesterday's tournament takes no players";
    back(today->Period());
    plat::Ref<TournamentPrelevelDialog> lobby;
    ASSERT_TRUE(Until([&] { return lobby = Open<TournamentPrelevelDialog>(); }, 900)) << out_.str();
    ASSERT_TRUE(lobby->Tournament());
    EXPECT_EQ(lobby->Tournament()->Period(), today->Period());
    EXPECT_EQ(lobby->BottomButtonText(), "Start");
}

// The edition has no friends to compare with: the boards leave their friends parts out. In a development build a
// long press on a board's leaderboard button opens its menu, and "To Top" plays the climb to first place once the
// menu has closed, without opening the leaderboard.
TEST_F(TournamentLobby, TheBoardsLeaveOutTheFriendsAndTheirMenusPlayAClimbToTheTop) {
    ASSERT_NO_FATAL_FAILURE(ReturnJoined());
    plat::Ref<TournamentPrelevelDialog> lobby = OpenLobby();
    ASSERT_TRUE(lobby);
    for (TournamentStatusBoard* board :
         {lobby->daily.Get(), static_cast<TournamentStatusBoard*>(lobby->weekly.Get())}) {
        plat::Ref<plat::CanvasGroup> group = board->friendsLeaderboard->GameObject().GetComponent<plat::CanvasGroup>();
        ASSERT_TRUE(group);
        EXPECT_TRUE(Until([&] { return group->Alpha() == 0.0f; }, 60)) << board->GameObject().Path();
        EXPECT_FALSE(group->BlocksRaycasts());
    }
    Shot("tournament-lobby-china");
    if (!plat::TypeRegistry::Find("Harrowdel::Cheat::CheatDialog")) return;  // a build without the cheats
    Frames(60);
    const std::string button = lobby->daily->globalLeaderboard->GameObject().Path();
    ASSERT_EQ(Play("hold \"" + button + "\" 0.8\nframes 30\nexpect Down\n"), 0) << out_.str();
    ASSERT_EQ(Play("tap \"To Top\"\nframes 30\n"), 0) << out_.str();
    EXPECT_TRUE(Until([&] { return lobby->daily->position->Content() == "1"; }, 900))
        << lobby->daily->position->Content();
    EXPECT_FALSE(Open<TournamentHighscoreDialog>()) << "the long press opened the leaderboard too";
    EXPECT_TRUE(Open<TournamentPrelevelDialog>());
    Shot("tournament-lobby-to-top");
#if HARROWDEL_CHEATS
    auto cheat = lobby->GameObject().GetComponent<Cheat::TournamentDialogCheatMediator>();
    ASSERT_TRUE(cheat) << "the lobby's menus are bound in a development build";
    // A player without a score stands in the last tier: there is no tier below to go down to, and nothing plays.
    ASSERT_TRUE(Until([&] { return lobby->daily->globalLeaderboard->Interactable(); }, 600));
    cheat->OpenMenu(lobby->daily, false);
    cheat->Down();
    EXPECT_FALSE(cheat->from || cheat->to);
    cheat->OnMenuClosed();
    Frames(120);
    EXPECT_EQ(lobby->daily->position->Content(), "1");
    // Among friends the player goes ahead of the first, and the board's friends' line follows.
    if (FriendsLeaderboardPtr friends = lobby->daily->Friends) {
        ASSERT_GE(friends->LocalPlayerIndex(), 0);
        const int best = friends->Entries().front().rank->Score();
        cheat->OpenMenu(lobby->daily, true);
        cheat->FriendsToTop();
        cheat->OnMenuClosed();
        EXPECT_EQ(friends->LocalPlayerIndex(), 0);
        EXPECT_EQ(friends->LocalPlayer().rank->Score(), best + 1);
        ASSERT_TRUE(lobby->daily->PreviousFriends);
        EXPECT_EQ(lobby->daily->PreviousFriends->LocalPlayer().rank->Score(), 0);
    }
#endif
}

}  // namespace
