// The download cache of asset bundles behind an injectable interface.
#pragma once

#include <functional>

#include "framework/core/coroutine_starter.h"
#include "platform/core/promise.h"

namespace kestrel::engine {

class ICaching {
  public:
    virtual ~ICaching() = default;
    // Resolved once the bundle cache is ready; the same promise on every read.
    virtual plat::Ref<plat::Promise<>> Ready() = 0;
    // Clears the whole cache once it is ready; a new promise for every call.
    virtual plat::Ref<plat::Promise<>> CleanCache() = 0;
};

// What the engine offers of its bundle cache. The game reads its bundles from the packaged data and downloads none,
// so the engine's cache is always ready and holds nothing to clear.
struct BundleCache {
    std::function<bool()> isReady = [] { return true; };
    std::function<void()> clear = [] {};
};

class EngineCaching : public plat::Object, public ICaching {
  public:
    explicit EngineCaching(plat::Ref<context::IRootCoroutineStarter> starter, BundleCache cache = {});

    plat::Ref<plat::Promise<>> Ready() override;
    plat::Ref<plat::Promise<>> CleanCache() override;

  private:
    static plat::Routine ResolveWhenReady(BundleCache cache, plat::Ref<plat::Promise<>> promise);
    static plat::Routine CleanWhenReady(BundleCache cache, plat::Ref<plat::Promise<>> promise);

    plat::Ref<plat::Promise<>> ready_;
    plat::Ref<context::IRootCoroutineStarter> starter_;
    BundleCache cache_;
};

}  // namespace kestrel::engine
