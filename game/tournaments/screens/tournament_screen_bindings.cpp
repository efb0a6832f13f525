#include "game/tournaments/screens/tournament_screen_bindings.h"

#include "game/dialogs/dialog_binder.h"
#include "game/tournaments/screens/friends_leaderboard_dialog.h"
#include "game/tournaments/screens/highscore_dialog.h"

namespace Harrowdel {

void BindTournamentScreens(DialogBinder& dialogs) {
    dialogs.BindDialog<ITournamentHighscoreDialog, TournamentHighscoreDialog, TournamentHighscoreDialogMediator,
                       TournamentHighscoreDialogProxy>("Dialogs/Tournament/TournamentHighscoreDialog");
    dialogs.BindDialog<IFriendsLeaderboard, FriendsLeaderboard, FriendsLeaderboardMediator, FriendsLeaderboardProxy>(
        "Dialogs/Tournament/FriendsLeaderboard");
    // TODO(tournaments): the menu entry, the status boards, the pre-level, level-end, reward and start dialogs.
}

}  // namespace Harrowdel
