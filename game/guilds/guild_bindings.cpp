#include "game/guilds/guild_bindings.h"

#include "game/data/game_settings.h"
#include "game/guilds/dummy_guild_service.h"
#include "game/guilds/guild_network_service.h"

namespace Harrowdel {

void BindGuildServices(plat::InjectionBinder& injection, bool full, const std::string& serverUrl) {
    injection.Bind<IGuildServerSettings>()
        .ToProvider(
            [serverUrl] { return plat::New<GuildServerSettings>(serverUrl, GameSettings::Deployment().guildEvidence); })
        .ToSingleton()
        .CrossContext();
    if (!full) {
        injection.Bind<IGuildNetworkService>().To<DummyGuildNetworkService>().ToSingleton().CrossContext();
        injection.Bind<IGuildService>().To<DummyGuildService>().ToSingleton().CrossContext();
        return;
    }
    // TODO(guilds): the guild server's client and the full guild service.
    injection.Bind<IGuildNetworkService>().To<DummyGuildNetworkService>().ToSingleton().CrossContext();
    injection.Bind<IGuildService>().To<DummyGuildService>().ToSingleton().CrossContext();
}

}  // namespace Harrowdel
