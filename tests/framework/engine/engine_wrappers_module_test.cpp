// The engine wrappers' binding table and the bundle cache's promises.
#include <gtest/gtest.h>

#include "framework/core/coroutine_starter.h"
#include "framework/engine/engine_caching.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/engine_wrappers_module.h"
#include "framework/engine/level_loader.h"
#include "framework/util/random.h"
#include "tests/framework/engine/engine_fixture.h"

namespace {

using namespace kestrel::engine;
using kestrel::context::CoroutineStarter;
using kestrel::context::IRootCoroutineStarter;

// Prepares a binder with the two things the module's wrappers need from outside: a coroutine
// starter and the scene change signal. Each test then binds the module, or makes a wrapper
// directly, and moves time on through the base fixture's frames.
class EngineWrappersTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        // The base has to run first, since it makes the engine in which the starter's object is
        // created.
        EngineFixture::SetUp();
        starter = plat::GameObject::Create("Root")->AddComponent<CoroutineStarter>();
        // A test below loads another scene, and the starter has to remain for the wrappers that
        // run on it.
        starter->SetKeepAlive(true);
        binder = plat::New<plat::InjectionBinder>();
        binder->Bind<IRootCoroutineStarter>().ToValue(plat::Ref<IRootCoroutineStarter>(starter));
        // Bound as a ready value, so the tests listen on the same signal object that the level
        // loader is given.
        binder->Bind<ChangingSceneSignal>().ToValue(signal);
    }
    void TearDown() override {
        // The binder lets go of its instances while the engine still exists, and only then does
        // the base take the engine down.
        binder->Clear();
        EngineFixture::TearDown();
    }

    plat::Ref<CoroutineStarter> starter;
    plat::Ref<plat::InjectionBinder> binder;
    plat::Ref<ChangingSceneSignal> signal = plat::New<ChangingSceneSignal>();
};

template <class T>
void ExpectOneInstance(plat::InjectionBinder& binder, bool single) {
    // Held while the second instance is made. If it were freed first, the new object could get the
    // same address and look like a singleton.
    plat::Ref<T> first = binder.GetInstance<T>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get() == binder.GetInstance<T>().Get(), single) << typeid(T).name();
}

TEST_F(EngineWrappersTest, BindsEveryWrapperAsTheSwitchesSayAndWiresWhatTheWrappersAreMadeWith) {
    // The module is bound twice on one binder, and the second round must replace the first. The
    // singleton round runs first, so the checks after the loop work on fresh instances.
    for (bool singletons : {true, false}) {
        EngineWrappersModule(binder, singletons, false).Bind();
        ExpectOneInstance<ICaching>(*binder, singletons);
        ExpectOneInstance<IInput>(*binder, singletons);
        ExpectOneInstance<ITime>(*binder, singletons);
        ExpectOneInstance<IPhysics>(*binder, singletons);
        ExpectOneInstance<IEngineLevelLoader>(*binder, singletons);
        ExpectOneInstance<kestrel::util::IRandomizer>(*binder, singletons);
    }
    // The level loader announces scene changes on the bound signal, and the cache runs on the bound starter.
    int changes = 0;
    auto owner = plat::New<plat::Object>();
    signal->AddListener(owner.Get(), [&] { ++changes; });
    engine->Scenes().Register("Meta", [](plat::Scene&) {});
    binder->GetInstance<IEngineLevelLoader>()->Load("Meta", false, {});
    // The signal has already fired when Load returns, with no frame run in between.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(binder->GetInstance<ICaching>()->Ready()->IsResolved());
}

// A binding is a singleton only when the table makes singletons and the binding may be one, and cross-context when
// the table is.
TEST_F(EngineWrappersTest, TheSwitchesDecideEachBindingsMarks) {
    struct Probe : EngineWrappersModule {
        using EngineWrappersModule::EngineWrappersModule;
        // Binds through the module's own Bind, which combines the caller's flag with the table's
        // switches, and reads the marks off the result.
        std::pair<bool, bool> Marks(bool canBeSingleton) {
            auto binding = Bind<ICaching>(canBeSingleton);
            return {binding.IsSingleton(), binding.IsCrossContext()};
        }
    };
    using Marks = std::pair<bool, bool>;
    EXPECT_EQ(Probe(binder, true, true).Marks(true), Marks(true, true));
    EXPECT_EQ(Probe(binder, true, true).Marks(false), Marks(false, true));
    EXPECT_EQ(Probe(binder, true, false).Marks(true), Marks(true, false));
    // A binding that may be a singleton does not become one against the table, and its
    // cross-context mark is set regardless.
    EXPECT_EQ(Probe(binder, false, true).Marks(true), Marks(false, true));
}

TEST_F(EngineWrappersTest, TheCacheAnswersOnceItIsReadyAndCleansOnlyThen) {
    bool ready = false;
    int clears = 0;
    // Both functions hold references to the test's locals, so the test decides when the cache
    // becomes ready and counts how often it is cleared.
    auto caching = plat::New<EngineCaching>(plat::Ref<IRootCoroutineStarter>(starter),
                                            BundleCache{[&] { return ready; }, [&] { ++clears; }});
    plat::Ref<plat::Promise<>> first = caching->Ready();
    plat::Ref<plat::Promise<>> clean = caching->CleanCache();
    // Several frames go by to show that waiting alone neither resolves the promises nor clears the
    // cache.
    Frame(3);
    EXPECT_EQ(first.Get(), caching->Ready().Get());
    EXPECT_TRUE(first->IsPending());
    EXPECT_TRUE(clean->IsPending());
    EXPECT_EQ(clears, 0);

    int resolutions = 0;
    auto owner = plat::New<plat::Object>();
    // Added while the promise is still pending. The two frames that follow would show a second
    // resolution if the poll went on after the first.
    first->Then(owner.Get(), [&] { ++resolutions; });
    ready = true;
    Frame(2);
    EXPECT_EQ(resolutions, 1);
    EXPECT_TRUE(clean->IsResolved());
    EXPECT_EQ(clears, 1);
    // Every clean is a new request; the ready promise stays the one made first.
    plat::Ref<plat::Promise<>> again = caching->CleanCache();
    EXPECT_NE(again.Get(), clean.Get());
    // Once the cache is ready, a clean is done within the call, without waiting for a frame.
    EXPECT_TRUE(again->IsResolved());
    EXPECT_EQ(clears, 2);
    EXPECT_EQ(first.Get(), caching->Ready().Get());
}

}  // namespace
