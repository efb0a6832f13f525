#include "game/guilds/screens/guild_screen_bindings.h"

#include "game/dialogs/dialog_binder.h"
#include "game/guilds/screens/guild_dialog.h"

namespace Harrowdel {

void BindGuildScreens(kestrel::context::GameContext&, DialogBinder& dialogs) {
    dialogs.BindDialog<IGuildDialog, GuildDialog, GuildDialogMediator, GuildDialogProxy>("Dialogs/Guilds/GuildDialog");
}

}  // namespace Harrowdel
