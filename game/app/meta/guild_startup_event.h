// The start-up step that tells a player who was kicked from the guild while away, and waits for the prompt.
#pragma once

#include "game/app/meta/meta_startup.h"
#include "game/dialogs/prompt_dialog.h"
#include "game/guilds/guild_service.h"
#include "game/localization/lang.h"
#include "game/social/social_service.h"

namespace Harrowdel {

class GuildStartup : public MetaStartupEvent {
  public:
    plat::Inject<IGuildService> guildService;
    plat::Inject<ISocialService> socialService;
    plat::Inject<ILang> lang;
    plat::Inject<IPromptDialog> promptDialog;

    // The kick prompt; resolves with its close action.
    CloseActionPromise PromptPromise();
    // The prompt, for the guild service to open on a kick it finds later.
    void PromptAction();

  protected:
    // Ends at once without chat data, which is always so while the placeholder services are bound.
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel
