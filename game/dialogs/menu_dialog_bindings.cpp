/*
 * Registers the dialogs behind the menus with the binder, tying an interface, a dialog, a mediator
 * and a proxy to one template path. The languages, account and migration dialogs go through Bind
 * functions of their own, so their template paths are not repeated here. The context is only
 * passed on, to the account dialog's function.
 */
#include "game/dialogs/menu_dialog_bindings.h"

#include "game/dialogs/account_dialog.h"
#include "game/dialogs/account_dialogs.h"
#include "game/dialogs/dialog_binder.h"
#include "game/dialogs/languages_dialog.h"
#include "game/dialogs/migration_dialog.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/dialogs/rate_dialog.h"
#include "game/dialogs/version_notice_dialog.h"

namespace Harrowdel {

void BindMenuDialogs(DialogBinder& dialogs, kestrel::context::GameContext& context) {
    dialogs.BindDialog<IOptionsDialog, OptionsDialog, OptionsDialogMediator, OptionsDialogProxy>(
        "Dialogs/Meta/OptionsDialog");
    BindLanguagesDialog(dialogs);
    BindAccountDialog(dialogs, context);
    dialogs
        .BindDialog<IDeleteAccountDialog, DeleteAccountDialog, DeleteAccountDialogMediator, DeleteAccountDialogProxy>(
            "Dialogs/Meta/DeleteAccountDialog");
    dialogs.BindDialog<ISocialLinksDialog, SocialLinksDialog, SocialLinksDialogMediator, SocialLinksDialogProxy>(
        "Dialogs/Meta/SocialLinksDialog");
    // This template sits under "Dialogs/General", unlike its neighbours under "Dialogs/Meta"; the
    // folder is part of the path, so moving a template means changing its string.
    dialogs.BindDialog<IRulesDialog, RulesDialog, RulesDialogMediator, RulesDialogProxy>("Dialogs/General/RulesDialog");
    dialogs.BindDialog<IMessageEventDialog, MessageEventDialog, MessageEventDialogMediator, MessageEventDialogProxy>(
        "Dialogs/Meta/MessageEventDialog");
    dialogs
        .BindDialog<IVersionNoticeDialog, VersionNoticeDialog, VersionNoticeDialogMediator, VersionNoticeDialogProxy>(
            "Dialogs/Meta/VersionNoticeDialog");
    BindMigrationDialog(dialogs);
}

}  // namespace Harrowdel
