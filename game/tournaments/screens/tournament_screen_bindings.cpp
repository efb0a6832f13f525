#include "game/tournaments/screens/tournament_screen_bindings.h"

#include "game/dialogs/dialog_binder.h"
#include "game/tournaments/screens/highscore_dialog.h"

namespace Harrowdel {

void BindTournamentScreens(DialogBinder& dialogs) {
    dialogs.BindDialog<ITournamentHighscoreDialog, TournamentHighscoreDialog, TournamentHighscoreDialogMediator,
                       TournamentHighscoreDialogProxy>("Dialogs/Tournament/TournamentHighscoreDialog");
    // TODO(tournaments): the menu entry, the status boards, the pre-level, level-end, reward, friends leaderboard
    // and start dialogs.
}

}  // namespace Harrowdel
