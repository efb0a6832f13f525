// The default services table: which keys it binds, and which of its bindings ignore the table's switches.
#include <gtest/gtest.h>

#include "framework/backend/identity/external_login.h"
#include "framework/backend/network/client.h"
#include "framework/backend/network/request_monitor.h"
#include "framework/backend/network/response_cache.h"
#include "framework/backend/network/web_request.h"
#include "framework/core/coroutine_starter.h"
#include "game/app/services_module.h"
#include "game/player/json_adapter.h"
#include "game/player/sync/combined_sync_storages.h"
#include "game/player/sync/local_sync_storages.h"
#include "platform/inject/context.h"

namespace Harrowdel::testing {
namespace {

namespace net = kestrel::network;
namespace sync = kestrel::sync;
using Mode = ServicesModule::SyncMode;

// Works on two contexts: the root is started first, then a scene context is built with the scene's
// scope in use. The module under test writes its bindings into the scene's binder, and the cases
// read them back from there or from the root to see how far a binding reaches. The scene context
// is never started, as the cases need only its binder.
class ServicesModuleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = plat::NewIn<plat::Context>(rootScope);
        root->Start();
        plat::Scope::Use use(sceneScope);
        scene = plat::NewIn<plat::Context>(sceneScope);
    }
    void TearDown() override {
        // Torn down in the reverse of the set-up order, so the root outlives the scene.
        scene->Destroy();
        root->Destroy();
    }
    // The module works on a reference to the scene's binder, so a case may drop the returned
    // module once it has bound; the bindings stay readable through Scene().
    ServicesModule Module(bool singletons, bool crossContext) {
        return ServicesModule(plat::Ref<plat::InjectionBinder>(&scene->Injection()), singletons, crossContext);
    }
    plat::InjectionBinder& Scene() { return scene->Injection(); }

    plat::Scope rootScope{"root"}, sceneScope{"scene"};
    plat::Ref<plat::Context> root, scene;
};

TEST_F(ServicesModuleTest, RequestCreatorsAndClientsStayPerRequestInASingletonTable) {
    Module(true, false).BindNetwork(false, false);
    // A client only keeps its starter, so none is needed to tell two clients apart.
    Scene().Bind<kestrel::context::IRootCoroutineStarter>().ToValue(
        plat::Ref<kestrel::context::IRootCoroutineStarter>());
    // Both temporaries live until the whole comparison is done, so two separate clients cannot end
    // up at one reused address.
    EXPECT_NE(Scene().GetInstance<net::IClient>().Get(), Scene().GetInstance<net::IClient>().Get());
    EXPECT_NE(Scene().GetInstance<net::IRequestCreator>().Get(), Scene().GetInstance<net::IRequestCreator>().Get());
    EXPECT_EQ(Scene().GetInstance<net::IResponseCache>().Get(), Scene().GetInstance<net::IResponseCache>().Get());
    EXPECT_EQ(Scene().GetInstance<net::INetworkRequestMonitor>().Get(),
              Scene().GetInstance<net::INetworkRequestMonitor>().Get());
    // Only the external-login provider reaches the other contexts.
    EXPECT_FALSE(root->Injection().HasBinding<net::IResponseCache>());
}

TEST_F(ServicesModuleTest, TheExternalLoginProviderIsOneSharedInstanceWhateverTheSwitches) {
    Module(false, false).BindNetwork(true, false);
    auto provider = root->Injection().GetInstance<net::IExternalLoginServiceProvider>();
    // Stops the case on an empty reference, since two empty results would compare equal below.
    ASSERT_TRUE(provider);
    // The two keys have different interface types, and one object can have a different address
    // under each, so both sides are reduced to the object itself first.
    EXPECT_EQ(plat::AsObject(provider.Get()),
              plat::AsObject(Scene().GetInstance<net::IExternalLoginServiceRegister>().Get()));
    EXPECT_EQ(provider.Get(), Scene().GetInstance<net::IExternalLoginServiceProvider>().Get());
    // Under this same table the response cache is new on each request, so the provider's sharing
    // does not come from the singleton switch.
    EXPECT_NE(Scene().GetInstance<net::IResponseCache>().Get(), Scene().GetInstance<net::IResponseCache>().Get());
}

TEST_F(ServicesModuleTest, EachSyncModeBindsItsOwnStorageKeys) {
    struct Case {
        Mode mode;
        bool sync, local, localValidated, online, onlineValidated;
    };
    // The last row casts a number that none of the other rows names: no storage key is expected
    // then, yet the validator checked below still is.
    for (const Case& c : std::initializer_list<Case>{{Mode::InMemory, true, false, false, false, false},
                                                     {Mode::SyncLocal, true, false, false, false, false},
                                                     {Mode::SyncLocalValidated, true, true, true, false, false},
                                                     {Mode::SyncOnline, true, true, true, true, true},
                                                     {Mode::SyncAlwaysOnline, true, false, false, false, false},
                                                     {Mode(7), false, false, false, false, false}}) {
        // All rows share one binder. Without the clear, the five keys of SyncOnline would still be
        // there when SyncAlwaysOnline expects only ISyncService.
        Scene().Clear();
        Module(true, false).BindSync(c.mode);
        SCOPED_TRACE(int(c.mode));
        EXPECT_TRUE(Scene().HasBinding<sync::ISyncableValidator>());
        EXPECT_EQ(Scene().HasBinding<sync::ISyncService>(), c.sync);
        EXPECT_EQ(Scene().HasBinding<sync::ILocalSyncService>(), c.local);
        EXPECT_EQ(Scene().HasBinding<sync::ILocalValidatedSyncService>(), c.localValidated);
        EXPECT_EQ(Scene().HasBinding<sync::IOnlineSyncService>(), c.online);
        EXPECT_EQ(Scene().HasBinding<sync::IOnlineValidatedSyncService>(), c.onlineValidated);
    }
}

TEST_F(ServicesModuleTest, OnlineSyncServesBothLocalKeysFromOneValidatedStorage) {
    ServicesModule services = Module(true, false);
    // The case above only asks whether keys exist; here a storage is really built, so the common
    // bindings, with the JSON factory, go in first.
    services.BindCommon(false, [] { return std::shared_ptr<IJson>(std::make_shared<JsonLibJson>()); });
    services.BindSync(Mode::SyncOnline);
    auto local = Scene().GetInstance<sync::ILocalSyncService>();
    // The cast checks the concrete type behind the plain local key: even this key is served by the
    // validated storage.
    ASSERT_TRUE(plat::Cast<sync::storage::LocalValidatedSyncStorage>(local));
    EXPECT_EQ(plat::AsObject(local.Get()),
              plat::AsObject(Scene().GetInstance<sync::ILocalValidatedSyncService>().Get()));
}

}  // namespace
}  // namespace Harrowdel::testing
