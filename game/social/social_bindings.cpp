#include "game/social/social_bindings.h"

#include "game/data/game_settings.h"
#include "game/social/avatar_service.h"
#include "game/social/censor_helper.h"
#include "game/social/deep_link_handler.h"
#include "game/social/social_service_impl.h"

namespace Harrowdel {

void BindSocialServices(plat::InjectionBinder& injection) {
    injection.Bind<IFriendImageFetcher>().To<OfflineFriendImageFetcher>().ToSingleton().CrossContext();
    injection.Bind<IAvatarService>().To<AvatarService>().ToSingleton().CrossContext();
    injection.Bind<ISocialService>().To<SocialService>().ToSingleton().CrossContext();
    if constexpr (GameSettings::Facebook) {
        injection.Bind<IDeepLinkHandler>().To<DeepLinkHandler>().ToSingleton().CrossContext();
    }
}

void BindSocialMetaServices(plat::InjectionBinder& injection) {
    injection.Bind<ICensorHelper>().To<CensorHelper>().ToSingleton();
}

}  // namespace Harrowdel
