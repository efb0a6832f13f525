// The start-up steps that bring services up to date without dialogs of their own.
#pragma once

#include "framework/engine/loading_overlay.h"
#include "game/app/meta/meta_startup.h"
#include "game/localization/lang.h"
#include "game/social/social_service.h"

namespace Harrowdel {

// Waits for the social service; after 3 s of real time the loading overlay says the network is retrying.
class SocialStartup : public MetaStartupEvent {
  public:
    static constexpr float kOverlaySeconds = 3.0f;

    plat::Inject<ISocialService> socialService;
    // TODO(guilds): the guild service is injected here and not used.
    plat::Inject<ILoadingOverlay> loadingOverlay;
    plat::Inject<ILang> lang;

    // Records the player's activity once per visit, as soon as the profile exists.
    void OnPlayerProfileDispatched(const ProfileRef& profile);

  protected:
    plat::Routine DoMetaStart() override;
};

}  // namespace Harrowdel
