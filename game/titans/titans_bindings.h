// The titans service as the root context binds it.
#pragma once

#include "platform/inject/injection_binder.h"

namespace Harrowdel {

// A cross-context ITitansService: the stand-in that never has a titan, or with `full` the service over the guild
// server, which needs the full guild services bound beside it.
void BindTitansService(plat::InjectionBinder& injection, bool full);

}  // namespace Harrowdel
