/*
 * Registers the guild services with the injection binder, choosing between placeholders and the
 * real client by one flag. The settings are bound in both modes; after that either the two dummies
 * are bound and the function returns, or three providers are. Those providers fetch their
 * dependencies from the same binder when they run, so the network service and the feed client both
 * get the settings bound here, and the guild service gets the network service.
 */
#include "game/guilds/guild_bindings.h"

#include "game/data/game_settings.h"
#include "game/guilds/dummy_guild_service.h"
#include "game/guilds/guild_network_service.h"
#include "game/guilds/guild_service_impl.h"
#include "game/social/social_feed_client.h"

namespace Harrowdel {

void BindGuildServices(plat::InjectionBinder& injection, bool full, const std::string& serverUrl) {
    // The lambda copies the URL, since the parameter is a reference that may be gone when the
    // provider runs. The evidence is read from the deployment settings at that time, not while
    // binding.
    injection.Bind<IGuildServerSettings>()
        .ToProvider(
            [serverUrl] { return plat::New<GuildServerSettings>(serverUrl, GameSettings::Deployment().guildEvidence); })
        .ToSingleton()
        .CrossContext();
    // ISocialFeedClient stays unbound by this function in the placeholder mode.
    if (!full) {
        injection.Bind<IGuildNetworkService>().To<DummyGuildNetworkService>().ToSingleton().CrossContext();
        injection.Bind<IGuildService>().To<DummyGuildService>().ToSingleton().CrossContext();
        return;
    }
    injection.Bind<IGuildNetworkService>()
        .ToProvider([&injection] {
            return plat::New<GuildNetworkService>(injection.GetInstance<IGuildServerSettings>(),
                                                  injection.GetInstance<kestrel::network::IClient>(),
                                                  injection.GetInstance<kestrel::network::IAccessTokenProvider>());
        })
        .ToSingleton()
        .CrossContext();
    // The social feed is carried by the same server: the social service reads guilds and chat through it.
    injection.Bind<ISocialFeedClient>()
        .ToProvider([&injection] {
            return plat::New<SocialFeedClient>(injection.GetInstance<IGuildServerSettings>(),
                                               injection.GetInstance<kestrel::network::IClient>(),
                                               injection.GetInstance<kestrel::network::IAccessTokenProvider>());
        })
        .ToSingleton()
        .CrossContext();
    injection.Bind<IGuildService>()
        .ToProvider([&injection] {
            auto service = plat::New<GuildService>(
                injection.GetInstance<IGuildNetworkService>(), injection.GetInstance<ISocialService>(),
                injection.GetInstance<plat::Promise<plat::Ref<IBannerFeature>>>(),
                injection.GetInstance<kestrel::sync::ISyncable<Player>>(), injection.GetInstance<IQuestService>(),
                injection.GetInstance<kestrel::network::IServerTime>(),
                injection.GetInstance<kestrel::analytics::IAnalytics>(),
                injection.GetInstance<plat::Promise<plat::Ref<IGuildFeature>>>());
            // Init runs inside the provider, so whoever is handed the service gets it already
            // initialised.
            service->Init();
            return service;
        })
        .ToSingleton()
        .CrossContext();
}

}  // namespace Harrowdel
