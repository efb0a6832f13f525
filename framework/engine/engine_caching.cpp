/*
 * Turns the polled state of a bundle cache into promises, by starting routines that wait for it
 * and then resolve.
 */
#include "framework/engine/engine_caching.h"

#include "platform/scene/routine.h"

namespace kestrel::engine {

EngineCaching::EngineCaching(plat::Ref<context::IRootCoroutineStarter> starter, BundleCache cache)
    : starter_(std::move(starter)), cache_(std::move(cache)) {}

plat::Ref<plat::Promise<>> EngineCaching::Ready() {
    // Only the first call starts a routine; later ones share its promise, resolved or not.
    if (!ready_) {
        ready_ = plat::MakePromise<>();
        starter_->Start(ResolveWhenReady(cache_, ready_));
    }
    return ready_;
}

plat::Ref<plat::Promise<>> EngineCaching::CleanCache() {
    auto promise = plat::MakePromise<>();
    // The routine takes its own copies of cache and promise, which last while it waits across
    // frames.
    starter_->Start(CleanWhenReady(cache_, promise));
    return promise;
}

// Both routines look at the cache once a frame, starting with the frame they are started in.
plat::Routine EngineCaching::ResolveWhenReady(BundleCache cache, plat::Ref<plat::Promise<>> promise) {
    while (!cache.isReady()) co_await plat::NextFrame();
    promise->Resolve();
}

plat::Routine EngineCaching::CleanWhenReady(BundleCache cache, plat::Ref<plat::Promise<>> promise) {
    while (!cache.isReady()) co_await plat::NextFrame();
    // Clearing comes first, so whoever waits on the promise continues after it.
    cache.clear();
    promise->Resolve();
}

}  // namespace kestrel::engine
