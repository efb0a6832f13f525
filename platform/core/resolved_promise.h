// The already resolved promise, for the many steps that can answer at once.
#pragma once

#include "platform/core/promise.h"

namespace plat {

// A promise that has resolved already: the answer of a step with nothing to wait for.
inline Ref<Promise<>> ResolvedPromise() {
    auto promise = MakePromise<>();
    promise->Resolve();
    return promise;
}

}  // namespace plat
