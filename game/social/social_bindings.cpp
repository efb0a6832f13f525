/*
 * Registers the social services with an injection binder in two groups: singletons shared across
 * contexts, and the name check, which stays with the context that binds it. Plain services map an
 * interface to a class, while the caches and the post image fetcher come from provider lambdas
 * that ask the same binder for their constructor arguments. File locations, JSON, server time and
 * the coroutine starter must therefore be bound by the time those providers run.
 */
#include "game/social/social_bindings.h"

#include "framework/backend/identity/server_time.h"
#include "game/data/game_settings.h"
#include "game/player/json_adapter.h"
#include "game/player/sync/file_location.h"
#include "game/social/avatar_service.h"
#include "game/social/censor_helper.h"
#include "game/social/deep_link_handler.h"
#include "game/social/social_media_connector.h"
#include "game/social/social_service_impl.h"

namespace Harrowdel {

void BindSocialServices(plat::InjectionBinder& injection) {
    injection.Bind<IFriendImageFetcher>().To<OfflineFriendImageFetcher>().ToSingleton().CrossContext();
    // The providers copy this pointer and can run after the function has returned, so the binder
    // must outlive them; capturing the local itself by reference would dangle.
    plat::InjectionBinder* binder = &injection;
    injection.Bind<IPostImageCache>()
        .ToProvider([binder] {
            auto cache = plat::New<PostImageCache>(binder->GetInstance<kestrel::sync::IFileLocationProvider>(),
                                                   binder->GetInstance<std::shared_ptr<IJson>>());
            // Called by hand before the cache is handed out, since the provider builds the object
            // itself.
            cache->PostConstruct();
            return cache;
        })
        .ToSingleton()
        .CrossContext();
    injection.Bind<IPostImageFetcher>()
        .ToProvider([binder] {
            return plat::New<PostImageFetcher>(binder->GetInstance<kestrel::context::IRootCoroutineStarter>(),
                                               binder->GetInstance<IPostImageCache>());
        })
        .ToSingleton()
        .CrossContext();
    injection.Bind<IFriendCache>()
        .ToProvider([binder] {
            return plat::New<FriendCache>(binder->GetInstance<kestrel::sync::IFileLocationProvider>(),
                                          binder->GetInstance<kestrel::network::IServerTime>(),
                                          binder->GetInstance<std::shared_ptr<IJson>>());
        })
        .ToSingleton()
        .CrossContext();
    injection.Bind<IAvatarService>().To<AvatarService>().ToSingleton().CrossContext();
    injection.Bind<ISocialService>().To<SocialService>().ToSingleton().CrossContext();
    // The client is bound whether the network is on or not; switched off, it refuses every request.
    injection.Bind<IFacebook>().To<FacebookClient>().ToSingleton().CrossContext();
    // Outside a template both outcomes must still compile; when the setting is false,
    // IDeepLinkHandler simply gets no binding here.
    if constexpr (GameSettings::Facebook) {
        injection.Bind<IDeepLinkHandler>().To<DeepLinkHandler>().ToSingleton().CrossContext();
    }
}

void BindSocialMetaServices(plat::InjectionBinder& injection) {
    injection.Bind<ICensorHelper>().To<CensorHelper>().ToSingleton();
}

}  // namespace Harrowdel
