// The guild services as the root context binds them.
#pragma once

#include "platform/inject/injection_binder.h"

namespace Harrowdel {

// Cross-context singletons: IGuildServerSettings, IGuildNetworkService and IGuildService. Without `full` the
// placeholders are bound, and the player never has a guild; with it the guild server's client and the full
// service, over the server at `serverUrl`.
void BindGuildServices(plat::InjectionBinder& injection, bool full, const std::string& serverUrl);

}  // namespace Harrowdel
