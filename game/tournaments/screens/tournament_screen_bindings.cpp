/*
 * Ties each tournament screen's interface to its dialog class, mediator, proxy and a path under
 * "Dialogs/Tournament", in that order.
 */
#include "game/tournaments/screens/tournament_screen_bindings.h"

#include "game/dialogs/dialog_binder.h"
#include "game/tournaments/screens/friends_leaderboard_dialog.h"
#include "game/tournaments/screens/highscore_dialog.h"
#include "game/tournaments/screens/tournament_prelevel_dialog.h"
#include "game/tournaments/screens/tournament_reward_dialog.h"

namespace Harrowdel {

void BindTournamentScreens(DialogBinder& dialogs) {
    dialogs.BindDialog<ITournamentHighscoreDialog, TournamentHighscoreDialog, TournamentHighscoreDialogMediator,
                       TournamentHighscoreDialogProxy>("Dialogs/Tournament/TournamentHighscoreDialog");
    dialogs.BindDialog<IFriendsLeaderboard, FriendsLeaderboard, FriendsLeaderboardMediator, FriendsLeaderboardProxy>(
        "Dialogs/Tournament/FriendsLeaderboard");
    // This proxy answers Daily() and Weekly() with empty references as long as it has no dialog
    // instance, so whoever holds the interface has to check both boards before using them.
    dialogs.BindDialog<ITournamentRewardDialog, TournamentRewardDialog, TournamentRewardDialogMediator,
                       TournamentRewardDialogProxy>("Dialogs/Tournament/TournamentRewardDialog");
    dialogs.BindDialog<ITournamentPrelevelDialog, TournamentPrelevelDialog, TournamentPrelevelDialogMediator,
                       TournamentPrelevelDialogProxy>("Dialogs/Tournament/TournamentPrelevelDialog");
}

}  // namespace Harrowdel
