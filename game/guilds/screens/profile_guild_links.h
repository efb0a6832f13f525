// The guild screens' side of another player's profile: the guild's banner, its profile dialog, and the refresh of
// the guild screens after a kick.
#pragma once

#include "game/data/feature_records.h"
#include "game/dialogs/dialog_stack.h"
#include "game/guilds/guild_service.h"
#include "game/guilds/screens/guild_dialog.h"
#include "game/guilds/screens/guild_profile_dialog.h"
#include "game/social/profile/profile_guild_links.h"
#include "game/social/social_service.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class ProfileGuildLinks : public plat::Object, public IProfileGuildLinks {
  public:
    plat::Inject<IGuildService> GuildService;
    plat::Inject<ISocialService> SocialService;
    plat::Inject<plat::Promise<plat::Ref<IBannerFeature>>> BannerPromise;
    plat::InjectOptional<IGuildProfileDialog> GuildProfileDialog;
    plat::InjectOptional<IGuildDialog> GuildDialog;
    plat::Inject<IDialogStack> DialogStack;

    void ShowBanner(plat::GameObject& banner, const GuildRef& guild) override;
    bool ShowGuildProfile(const GuildRef& guild) override;
    void MembersChanged() override;
    bool GuildDialogOpen() const override { return DialogStack->IsOpen<IGuildDialog>(); }

  private:
    GuildRef CurrentGuild();
};

}  // namespace Harrowdel
