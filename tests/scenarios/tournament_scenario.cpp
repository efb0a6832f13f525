/*
 * Brings a game and its in-process server to known tournament states by editing the player's
 * record, saving it and restarting. ReturnJoined must come first: it sets entry_, which OpenLobby
 * dereferences, and IntoSecondLeg runs both in that order before pressing the lobby's button. A
 * failed step ends only the helper it is in, so callers check for fatal failures or a null lobby.
 */
#include "tests/scenarios/tournament_scenario.h"

#include "platform/scene/game_object.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

// The server base is declared before the game base, so it is constructed first and Url() can be
// passed to the game.
TournamentScenario::TournamentScenario(const std::string& tag, const std::string& language, glm::ivec2 window,
                                       std::int64_t now)
    : InProcessServer([now](server::BackendServer& backend) { backend.Faults().SetNow(now); }),
      ScenarioGame(tag, language, Url(), window) {}

void TournamentScenario::ReturnJoined(bool dayTeam) {
    WaitForLogin();
    ASSERT_EQ(Play(FirstWinScript(language_)), 0) << out_.str();
    SettleOnMap();
    CountThroughTutorials();
    Record().progression.SetProgress(ProgressionMode::Normal, 12);
    Record().energy = 20;
    auto service = Root().GetInstance<ITournamentService>();
    ASSERT_TRUE(Until([&] { return service->Available(); }, 600));
    plat::Ref<IDicePositioner> positioner = service->GetDicePositioner(service->Tournament()->SpanningIndex());
    const char* team[] = {"Knight", "Wizard", "Orc"};
    // Without dayTeam the condition fails at once and no position is set.
    for (int slot = 0; dayTeam && slot < 3; ++slot) {
        auto die = Record().FindDice(team[slot], true);
        ASSERT_TRUE(die) << team[slot];
        positioner->SetPosition(*die, slot);
    }
    Save();
    Restart();
    ASSERT_TRUE(
        Until([&] { return Record().tournamentProgress.Joined() && Record().spanningTournament.Joined(); }, 600))
        << out_.str();
    // Looked up only after the restart, so that it is the entry of the newly started game.
    entry_ = Scenes().FindFirst<TournamentMenuUI>();
    ASSERT_TRUE(entry_);
    ASSERT_TRUE(Until([&] { return entry_->button->Interactable(); }, 600)) << "the entry takes taps";
}

plat::Ref<TournamentPrelevelDialog> TournamentScenario::OpenLobby() {
    entry_->button->onClick.Dispatch();
    plat::Ref<TournamentPrelevelDialog> lobby;
    // A timeout leaves lobby null; EXPECT is used because ASSERT cannot return from a function
    // with a value.
    EXPECT_TRUE(Until([&] { return lobby = Open<TournamentPrelevelDialog>(); }, 900)) << out_.str();
    return lobby;
}

void TournamentScenario::IntoSecondLeg(const std::function<void(TournamentProgress&)>& prepare) {
    ASSERT_NO_FATAL_FAILURE(ReturnJoined());
    TournamentProgress& run = Record().tournamentProgress;
    run.Start(3, 0);
    run.StartLevel(true, 5, 100);
    run.CurrentEvidence().SetLevelCleared(true);
    // Runs after the first leg is cleared and before Save, so its changes are saved too.
    if (prepare) prepare(run);
    Save();
    plat::Ref<TournamentPrelevelDialog> lobby = OpenLobby();
    ASSERT_TRUE(lobby);
    lobby->BottomButton()->onClick.Dispatch();
    ASSERT_EQ(Play("wait Hud/HealthBar\n"), 0) << out_.str();
}

}  // namespace Harrowdel
