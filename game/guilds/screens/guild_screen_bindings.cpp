/*
 * Registers the guild dialogs, the guild links of the profile screens and, under one condition,
 * the mediator of the menu's guild entry. Nothing is opened here; the screens find each other
 * later through the bound interfaces.
 */
#include "game/guilds/screens/guild_screen_bindings.h"

#include "framework/backend/platform/integration.h"
#include "framework/core/game_context.h"
#include "game/dialogs/dialog_binder.h"
#include "game/guilds/screens/banner_select_dialog.h"
#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_join_dialog.h"
#include "game/guilds/screens/guild_menu.h"
#include "game/guilds/screens/guild_profile_dialog.h"
#include "game/guilds/screens/profile_guild_links.h"

namespace Harrowdel {

// Each dialog is bound as interface, view, mediator and proxy, in that order, with the path of its
// prefab.
void BindGuildScreens(kestrel::context::GameContext& context, DialogBinder& dialogs) {
    dialogs.BindDialog<IGuildDialog, GuildDialog, GuildDialogMediator, GuildDialogProxy>("Dialogs/Guilds/GuildDialog");
    dialogs.BindDialog<IGuildJoinDialog, GuildJoinDialog, GuildJoinDialogMediator, GuildJoinDialogProxy>(
        "Dialogs/Guilds/GuildJoinDialog");
    dialogs.BindDialog<IGuildProfileDialog, GuildProfileDialog, GuildProfileDialogMediator, GuildProfileDialogProxy>(
        "Dialogs/Guilds/GuildProfileDialog");
    dialogs.BindDialog<IBannerSelectDialog, BannerSelectDialog, BannerSelectDialogMediator, BannerSelectDialogProxy>(
        "Dialogs/Guilds/BannerSelectDialog");
    // One shared instance serves everyone who asks for the links.
    context.Injection().Bind<IProfileGuildLinks>().To<ProfileGuildLinks>().ToSingleton();
    // The menu's guild entry comes to life with the full guild services only; the edition leaves it inert.
    auto integration = context.TryGetInstance<kestrel::integration::IIntegration>();
    // The integration may be absent, so it is tested first; without it the entry gets no mediator,
    // just as when the full services are off.
    if (integration && integration->FullGuildServices())
        context.Mediation().Bind<GuildMenuUI>().To<GuildMenuUIMediator>();
}

}  // namespace Harrowdel
