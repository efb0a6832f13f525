/*
 * Registers the storages, records, promises and controller that keep a player's record in sync, as
 * cross-context bindings on one binder. The online flag only chooses what backs ISyncService: the
 * game server or memory. The loader and the modification controller meet through a shared promise
 * of the synced player, which is made here.
 */
#include "game/player/sync/player_state_bindings.h"

#include "game/player/player_records.h"
#include "game/player/sync/cloud_sync_storage.h"
#include "game/player/sync/combined_sync_storages.h"
#include "game/player/sync/file_location.h"
#include "game/player/sync/local_sync_storages.h"
#include "game/player/sync/player_loader.h"
#include "game/player/sync/player_modifications.h"
#include "game/player/sync/shareable.h"

namespace Harrowdel {

namespace sync = kestrel::sync;
namespace storage = kestrel::sync::storage;

void BindPlayerState(plat::InjectionBinder& binder, bool online) {
    // The provider lambdas copy this pointer and use it when they run, so the binder must outlive
    // every binding that holds one.
    plat::InjectionBinder* root = &binder;
    if (online) {
        binder.Bind<sync::ISyncService>()
            .Bind<sync::IOnlineSyncService>()
            .ToProvider([root] { return plat::New<HarrowdelSyncService>(root->GetInstance<IGameServer>()); })
            .ToSingleton()
            .CrossContext();
    } else {
        // IOnlineSyncService gets no binding on this path, so code that also runs offline cannot
        // count on it.
        binder.Bind<sync::ISyncService>().To<storage::InMemorySyncStorage>().ToSingleton().CrossContext();
    }
    // Bound in both modes under its own interface, so asking for the local storage never yields
    // the one chosen above.
    binder.Bind<sync::ILocalSyncService>()
        .ToProvider(
            [root] { return plat::New<storage::LocalSyncStorage>(root->GetInstance<sync::json::CipherJson>()); })
        .ToSingleton()
        .CrossContext();
    binder.Bind<sync::IFileLocationProvider>()
        .ToProvider([root] {
            return plat::New<sync::FileLocationProvider>(root->GetInstance<kestrel::network::IDatabaseIdProvider>());
        })
        .ToSingleton()
        .CrossContext();
    binder.Bind<sync::ISyncable<Player>>().To<sync::Syncable<Player>>().ToSingleton().CrossContext();
    binder.Bind<sync::IShareable<PlayerProgress>>().To<sync::Shareable<PlayerProgress>>().ToSingleton().CrossContext();

    auto record = plat::MakePromise<std::shared_ptr<Player>>();
    // The same promise object is bound as a value and captured by the controller's provider below;
    // a second promise there would leave the controller waiting for a player that never arrives.
    auto synced = plat::MakePromise<plat::Ref<sync::ISyncable<Player>>>();
    binder.Bind<plat::Promise<std::shared_ptr<Player>>>().ToValue(record).CrossContext();
    binder.Bind<SyncablePlayerPromise>().ToValue(synced).CrossContext();
    binder.Bind<IPlayerLoader>().To<PlayerLoader>().ToSingleton().CrossContext();
    binder.Bind<IPlayerModificationController>()
        .ToProvider([root, synced] {
            // The resource bars of the scene loaded now, asked afresh on each change; none between scenes.
            auto controller = plat::New<PlayerModificationController>(
                root->GetInstance<IInventoryController>(),
                plat::Provider<IResourceContainer>([] { return BoundResourceContainer::Get(); }), synced);
            return controller;
        })
        .ToSingleton()
        .CrossContext();
}

}  // namespace Harrowdel
