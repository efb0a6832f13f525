// "StartPromise": the one promise every scene waits for before its game logic starts. It settles once the player
// record, the server time and the live-feature records that the game reads everywhere have settled.
#pragma once

#include <vector>

#include "platform/core/promise.h"

namespace plat {
class InjectionBinder;
}

namespace Harrowdel {

using StartPromise = plat::Ref<plat::Promise<>>;

// Resolves after the last requirement resolved; fails with the first failure; reports the mean progress.
StartPromise CombineStartRequirements(const std::vector<plat::Ref<plat::Promise<>>>& requirements);

// The 28 readiness promises, in their fixed order, as the binder holds them now.
std::vector<plat::Ref<plat::Promise<>>> StartRequirementsOf(plat::InjectionBinder& binder);

// The start promise of the context the binder belongs to (cross-context from the root).
StartPromise GetStartPromise(plat::InjectionBinder& binder);

}  // namespace Harrowdel
