// The framework's default binding table of services: common helpers, network and authentication, record sync,
// social, live features, analytics and the store. The game's root context binds its services itself, with this
// edition's choices; this table serves other set-ups of the same framework.
#pragma once

#include <functional>
#include <memory>

#include "framework/core/game_context.h"

namespace Harrowdel {

class IJson;

class ServicesModule : public kestrel::context::Module {
  public:
    enum class SyncMode { InMemory = 0, SyncLocal = 1, SyncLocalValidated = 2, SyncOnline = 3, SyncAlwaysOnline = 4 };
    // Makes the JSON implementation that IJson is bound to.
    using JsonImplementation = std::function<std::shared_ptr<IJson>()>;

    ServicesModule(plat::Ref<plat::InjectionBinder> injectionBinder, bool allSingletons, bool allCrossContext)
        : Module(std::move(injectionBinder), allSingletons, allCrossContext) {}

    virtual ServicesModule& BindCommon(bool enableEncryption, JsonImplementation jsonImplementation);
    virtual ServicesModule& BindNetwork(bool offline, bool sharedCredentials);
    virtual ServicesModule& BindSync(SyncMode mode);
    virtual ServicesModule& BindSocial(bool useMock);
    virtual ServicesModule& BindLivefeatures(bool useEditorLiveFeatureService);
    virtual ServicesModule& BindAnalytics();
    virtual ServicesModule& BindStore();
};

}  // namespace Harrowdel
