/*
 * Gives the binder one entry for each dialog of a level, made of an interface, a view class, a
 * mediator class, a proxy class and a path, so a new level dialog needs all five here.
 */
#include "game/level/dialogs/level_dialog_bindings.h"

#include "game/dialogs/dialog_binder.h"
#include "game/dialogs/pause_menu.h"
#include "game/level/dialogs/fail_help_dialog.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/dialogs/occupant_info_dialog.h"
#include "game/level/dialogs/pause_menu_mediator.h"
#include "game/level/dialogs/revive_dialog.h"

namespace Harrowdel {

void BindLevelDialogs(DialogBinder& dialogs) {
    // The win dialog takes DefaultLevelWinDialogMediator, which is registered as derived from
    // LevelWinDialogMediator; the shared win logic sits in that base.
    dialogs.BindDialog<ILevelWinDialog, LevelWinDialog, DefaultLevelWinDialogMediator, LevelWinDialogProxy>(
        "Dialogs/LevelEnd/LevelWinDialog");
    dialogs.BindDialog<ILevelFailDialog, LevelFailDialog, LevelFailDialogMediator, LevelFailDialogProxy>(
        "Dialogs/LevelEnd/LevelFailDialog");
    dialogs.BindDialog<IReviveDialog, ReviveDialog, ReviveDialogMediator, ReviveDialogProxy>(
        "Dialogs/LevelEnd/ReviveDialog");
    dialogs
        .BindDialog<ILevelFailHelpDialog, LevelFailHelpDialog, LevelFailHelpDialogMediator, LevelFailHelpDialogProxy>(
            "Dialogs/LevelEnd/LevelFailHelpDialog");
    // The last two entries have paths under InGame, the four before them under LevelEnd.
    dialogs.BindDialog<IPauseMenu, PauseMenu, PauseMenuMediator, PauseMenuProxy>("Dialogs/InGame/PauseMenu");
    dialogs.BindDialog<IOccupantInfoDialog, OccupantInfoDialog, OccupantInfoDialogMediator, OccupantInfoDialogProxy>(
        "Dialogs/InGame/OccupantInfoDialog");
}

}  // namespace Harrowdel
