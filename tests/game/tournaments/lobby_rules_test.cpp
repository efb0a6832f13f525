// The lobby's price and button for each state of the player's run: a new run costs energy, a replay after a finished
// or a lost run diamonds too, a run under way nothing; a flagged definition charges its own energy price.
#include <gtest/gtest.h>

#include "game/tournaments/screens/tournament_prelevel_dialog.h"
#include "tests/game/tournaments/tournament_fixture.h"

namespace {

using namespace Harrowdel;
using Harrowdel::testing::MakeFeature;
using Harrowdel::testing::MakeTournament;

// Builds a player's run in one of five states, then checks what the lobby charges for it and what
// its button reads. MakeRun turns a state into a TournamentProgress, and the case table pairs that
// state and the blacklist flag with the expected energy, diamonds, label key and leg. The loop
// hands the same run to the pricing and to the label.
enum class RunState { New, Lost, FirstLegQuit, OneLegCleared, Finished };

TournamentProgress MakeRun(RunState state, int size) {
    TournamentProgress run;
    // StartLevel has to come first: the cleared flag is set on the current evidence, which is that
    // of the leg just started.
    auto clear = [&run] {
        run.StartLevel(true, 5, 100);
        run.CurrentEvidence().SetLevelCleared(true);
    };
    switch (state) {
        case RunState::New:
            break;
        case RunState::Lost:
            // A lost run has attempts counted but no Start, which sets it apart from a run under
            // way.
            run.Attempts = 2;
            break;
        case RunState::FirstLegQuit:
            run.Start(3, 0);
            run.StartLevel(true, 5, 100);
            break;
        case RunState::OneLegCleared:
            run.Start(3, 0);
            clear();
            break;
        case RunState::Finished:
            run.Start(3, 0);
            // Every leg has to be cleared; with a size of 3, two would leave the run under way.
            for (int i = 0; i < size; ++i) clear();
            break;
    }
    return run;
}

TEST(TournamentLobbyRules, EachRunStatePaysAndReadsAsItShould) {
    plat::Ref<Tournament> tournament = MakeTournament(3600);
    tournament->energyCost = OverridingInt(true, 4);
    tournament->blacklistedEnergyCost = OverridingInt(true, 9);
    // Not flagged as overriding, so its 0 is ignored and the feature's 15 diamonds apply, whereas
    // the flagged energy cost of 4 wins over the feature's 2.
    tournament->replayCost = OverridingInt(false, 0);
    plat::Ref<TournamentFeature> feature = MakeFeature();
    feature->energyCost = 2;
    feature->replayCost = 15;
    const int size = tournament->Size();
    ASSERT_EQ(size, 3);

    struct Case {
        RunState run;
        bool blacklisted;
        int energy;
        int diamonds;
        const char* key;
        int leg;
    };
    const Case cases[] = {
        {RunState::New, false, 4, 0, "PlayTournament", 0},
        {RunState::New, true, 9, 0, "PlayTournament", 0},
        {RunState::Lost, false, 4, 15, "RestartTournament", 0},
        // Left through the pause menu: the same leg again, free.
        {RunState::FirstLegQuit, false, 0, 0, "PlayTournament", 0},
        {RunState::OneLegCleared, false, 0, 0, "TournamentLeg", 2},
        {RunState::OneLegCleared, true, 0, 0, "TournamentLeg", 2},
        {RunState::Finished, false, 4, 15, "RestartTournament", 0},
    };
    for (const Case& c : cases) {
        // Gives each pair of state and flag its own number: OneLegCleared is 3, so blacklisted it
        // traces as 3 * 2 + 1 = 7.
        SCOPED_TRACE(static_cast<int>(c.run) * 2 + (c.blacklisted ? 1 : 0));
        const TournamentProgress run = MakeRun(c.run, size);
        const PlayCost cost = TournamentPlayCost(*tournament, *feature, run, c.blacklisted);
        EXPECT_EQ(cost.energy, c.energy);
        EXPECT_EQ(cost.diamonds, c.diamonds);
        const TournamentButtonLabel label = TournamentLobbyButton(run, size);
        EXPECT_EQ(label.key, c.key);
        EXPECT_EQ(label.leg, c.leg);
    }
}

}  // namespace
