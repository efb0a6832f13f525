// The end of a tournament leg in the real game, against the stand-in server in this process: a won leg shows its
// score lines, counts the leg in the run and sends the day's and then the week's score, which the server takes
// against the saved evidence; the map then reopens the lobby on the next leg. A lost leg ends the run: the lobby
// reads "Try Again".
#include <gtest/gtest.h>

#include <algorithm>

#include "game/level/core/level_ender.h"
#include "game/tournaments/screens/tournament_level_end.h"
#include "game/tournaments/screens/tournament_menu.h"
#include "game/tournaments/screens/tournament_prelevel_dialog.h"
#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"
#include "tests/scenarios/tournament_scenario.h"

namespace {

using namespace Harrowdel;

struct Screen {
    const char* language;
    glm::ivec2 window;
};

class TournamentLevelEnd : public TournamentScenario, public ::testing::WithParamInterface<Screen> {
  protected:
    TournamentLevelEnd()
        : TournamentScenario(std::string("tournament-level-end-") + GetParam().language, GetParam().language,
                             GetParam().window) {}

    std::vector<std::string> Scores() const {
        std::vector<std::string> scores;
        for (const std::string& line : backend->Tournaments().Seen())
            if (line.rfind("score ", 0) == 0) scores.push_back(line);
        return scores;
    }

    // In the second leg of a run whose first leg is cleared.
    void IntoSecondLeg() {
        ASSERT_NO_FATAL_FAILURE(TournamentScenario::IntoSecondLeg());
        ASSERT_TRUE(SceneService<ITournamentLevelEnder>()) << "the leg's ender is the tournament's";
        Frames(60);
    }

    std::string Name(const char* what) const {
        const Screen& screen = GetParam();
        return std::string(what) + "-" + screen.language + "-" + std::to_string(screen.window.x) + "x" +
               std::to_string(screen.window.y);
    }

    // The lobby that the map reopens after the leg.
    plat::Ref<TournamentPrelevelDialog> BackInLobby() {
        plat::Ref<TournamentPrelevelDialog> lobby;
        EXPECT_TRUE(Until([&] { return lobby = Open<TournamentPrelevelDialog>(); }, 2400)) << out_.str();
        return lobby;
    }
};

TEST_P(TournamentLevelEnd, AWonLegCountsInTheRunSendsBothScoresAndReopensTheLobbyOnTheNextLeg) {
    ASSERT_NO_FATAL_FAILURE(IntoSecondLeg());
    Shot(Name("tournament-leg"));
    plat::Ref<ILevelEnder> ender = SceneService<ILevelEnder>();
    ender->ForceEnd(true);
    // The phases end the forced level as well; the leg is ended and settled once.
    ender->EndLevel(true);
    plat::Ref<TournamentLevelEndDialog> dialog;
    ASSERT_TRUE(Until([&] { return dialog = Open<TournamentLevelEndDialog>(); }, 600)) << out_.str();
    EXPECT_TRUE(dialog->Win());
    const TournamentProgress& run = Record().tournamentProgress;
    EXPECT_EQ(run.Progress(), 2);
    EXPECT_GT(run.CurrentScore, 0);
    EXPECT_EQ(run.Scores().size(), 2u) << "the leg was settled once";
    ASSERT_TRUE(dialog->levelClearScore && dialog->healthScore);
    EXPECT_GT(dialog->levelClearScore->Score(), 0);
    Frames(90);
    Shot(Name("tournament-leg-end"));

    // The day's total, then the week's, counted by the server against the saved evidence.
    ASSERT_TRUE(Until([&] { return Scores().size() == 2; }, 600)) << out_.str();
    const std::vector<std::string> scores = Scores();
    EXPECT_EQ(scores[0], "score " + run.TournamentId.value_or("") + " " + std::to_string(run.CurrentScore));
    EXPECT_EQ(scores[1], "score " + Record().spanningTournament.Id.value_or("") + " " +
                             std::to_string(Record().spanningTournament.Score));

    plat::Ref<TournamentPrelevelDialog> lobby = BackInLobby();
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->BottomButtonText(),
              GetParam().language == std::string("en") ? "Leg 3/3" : lobby->BottomButtonText());
}

TEST_P(TournamentLevelEnd, ALostLegEndsTheRunAndTheLobbyOffersTryAgain) {
    ASSERT_NO_FATAL_FAILURE(IntoSecondLeg());
    const int attempts = Record().tournamentProgress.Attempts;
    plat::Ref<ILevelEnder> ender = SceneService<ILevelEnder>();
    EXPECT_TRUE(ender->SupportRevive());
    ender->ForceEnd(false);
    EXPECT_FALSE(ender->SupportRevive()) << "a forced end offers no revive";
    plat::Ref<TournamentLevelEndDialog> dialog;
    ASSERT_TRUE(Until([&] { return dialog = Open<TournamentLevelEndDialog>(); }, 600)) << out_.str();
    EXPECT_FALSE(dialog->Win());
    EXPECT_FALSE(Record().tournamentProgress.Started()) << "the run is over";
    EXPECT_EQ(Record().tournamentProgress.Attempts, attempts + 1);
    Frames(30);
    Shot(Name("tournament-leg-lost"));
    plat::Ref<TournamentPrelevelDialog> lobby = BackInLobby();
    ASSERT_TRUE(lobby);
    if (GetParam().language == std::string("en")) EXPECT_EQ(lobby->BottomButtonText(), "Try Again");
    EXPECT_TRUE(Scores().empty()) << "a run's total of 0 is no best to send";
}

INSTANTIATE_TEST_SUITE_P(Screens, TournamentLevelEnd,
                         ::testing::Values(Screen{"en", {540, 960}}, Screen{"zh", {768, 1024}}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.language) + "_" + std::to_string(info.param.window.x);
                         });

}  // namespace
