/*
 * Wires the profile screens into the meta scene by tying both dialogs to their view, mediator,
 * proxy and prefab path, and giving the two button views the mediators that open the player's own
 * profile.
 */
#include "game/social/profile/profile_bindings.h"

#include "game/dialogs/dialog_binder.h"
#include "game/social/profile/other_player_profile_dialog.h"
#include "game/social/profile/player_profile_dialog.h"
#include "game/social/social_bindings.h"

namespace Harrowdel {

void BindProfileScreens(kestrel::context::GameContext& context, DialogBinder& dialogs) {
    // Brings in ICensorHelper, which PlayerProfileDialogMediator injects as a required dependency.
    BindSocialMetaServices(context.Injection());
    dialogs
        .BindDialog<IPlayerProfileDialog, PlayerProfileDialog, PlayerProfileDialogMediator, PlayerProfileDialogProxy>(
            "Dialogs/Social/PlayerProfileDialog");
    dialogs.BindDialog<IOtherPlayerProfileDialog, OtherPlayerProfileDialog, OtherPlayerProfileDialogMediator,
                       OtherPlayerProfileDialogProxy>("Dialogs/Social/OtherPlayerProfileDialog");
    context.Mediation().Bind<PlayerProfileMenuButton>().To<PlayerProfileMenuButtonMediator>();
    context.Mediation().Bind<PlayerProfileButton>().To<PlayerProfileButtonMediator>();
}

}  // namespace Harrowdel
