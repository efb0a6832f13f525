// The root's bindings of the synced player record: its storages, the record and the shared progress, the file
// locations, the player loader with the promises it resolves, and the modification controller.
#pragma once

#include "platform/inject/injection_binder.h"

namespace Harrowdel {

// Binds cross-context; needs IGameServer, IRootCoroutineStarter, IAuthenticationService, IEpisodeList,
// IInventoryController, the database-id provider, the social login service, the enciphered JSON and the "Initial"
// player where they are asked for. Offline editions keep the record in memory.
void BindPlayerState(plat::InjectionBinder& binder, bool online);

}  // namespace Harrowdel
