// The fixture's menu and map dialogs: the menu's own, the prompt, rating, credits, invitation and update dialogs, as
// the scenes that show them register them.
#include "dialog_fixture.h"

#include "game/app/update/force_update_controller.h"
#include "game/dialogs/menu_dialog_bindings.h"
#include "game/dialogs/options_dialog.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/dialogs/rate_dialog.h"
#include "game/meta/credits/credits_dialog.h"
#include "game/meta/invite/invite_promotion_dialog.h"
#include "game/tournaments/screens/tournament_screen_bindings.h"

namespace Harrowdel::testing {

void DialogsContext::BindMetaDialogs() {
    // The menu dialogs as every gameplay scene binds them; the others as the scenes that show them register them.
    BindMenuDialogs(dialogs, *this);
    dialogs.BindDialog<IPromptDialog, PromptDialog, PromptDialogMediator, PromptDialogProxy>(
        "Dialogs/General/PromptDialog");
    dialogs.BindDialog<IRateDialog, RateDialog, RateDialogMediator, RateDialogProxy>("Dialogs/Meta/RateDialog");
    dialogs.BindDialog<ICreditsDialog, CreditsDialog, CreditsDialogMediator, CreditsDialogProxy>(
        "Dialogs/Meta/CreditsDialog");
    dialogs.BindDialog<IFacebookInvitePromotionDialog, FacebookInvitePromotionDialog,
                       FacebookInvitePromotionDialogMediator, FacebookInvitePromotionDialogProxy>(
        "Dialogs/Meta/FacebookInvitePromotionDialog");
    BindForcedUpdate(*this, dialogs);
    BindTournamentScreens(dialogs);
}

}  // namespace Harrowdel::testing
