/*
 * Registers one of two implementations behind ITitansService, chosen once by a flag when the
 * binding is made. Either way a provider lambda builds the service on request and pulls its
 * dependencies from the same binder, and the binding is a cross-context singleton, so callers
 * share one instance and its state.
 */
#include "game/titans/titans_bindings.h"

#include "framework/backend/identity/server_time.h"
#include "framework/util/countdown.h"
#include "game/data/available_dice.h"
#include "game/data/episode_list.h"
#include "game/guilds/guild_network_service.h"
#include "game/guilds/guild_service.h"
#include "game/player/sync/player_loader.h"
#include "game/player/sync/player_modifications.h"
#include "game/quests/quest_service.h"
#include "game/social/social_service.h"
#include "game/titans/titans_service_impl.h"

namespace Harrowdel {

void BindTitansService(plat::InjectionBinder& injection, bool full) {
    // The providers run after this function has returned, so they capture this Ref by value and
    // not the reference parameter.
    plat::Ref<plat::InjectionBinder> binder(&injection);
    using FeaturePromise = plat::Promise<plat::Ref<ITitansFeature>>;
    // This branch resolves just the feature and player promises, so it works with no guild, social
    // or quest service bound.
    if (!full) {
        injection.Bind<ITitansService>()
            .ToProvider([binder] {
                return plat::New<DummyTitansService>(binder->GetInstance<FeaturePromise>(),
                                                     binder->GetInstance<SyncablePlayerPromise>());
            })
            .ToSingleton()
            .CrossContext();
        // Leaving here keeps ITitansService from being bound a second time below.
        return;
    }
    // Made when first asked for, by which time the player, the quests and the dice catalogue are bound.
    injection.Bind<ITitansService>()
        .ToProvider([binder] {
            // C++ does not fix the order in which these arguments are evaluated, so no dependency
            // may count on another having been resolved before it.
            return plat::New<TitansService>(
                binder->GetInstance<FeaturePromise>(), binder->GetInstance<IGuildService>(),
                binder->GetInstance<ISocialService>(), binder->GetInstance<IGuildNetworkService>(),
                binder->GetInstance<kestrel::network::IServerTime>(), binder->GetInstance<IEpisodeList>(),
                binder->GetInstance<kestrel::util::ICountdownService>(), binder->GetInstance<SyncablePlayerPromise>(),
                binder->GetInstance<IAvailableDice>(), binder->GetInstance<IPlayerModificationController>(),
                binder->GetInstance<IQuestService>());
        })
        .ToSingleton()
        .CrossContext();
}

}  // namespace Harrowdel
