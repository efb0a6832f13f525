// Scene loading through the loader: parameters handed on, held activation, and the scene-change announcements.
#include <gtest/gtest.h>

#include "framework/engine/level_loader.h"
#include "platform/scene/engine.h"

namespace {

using namespace kestrel::engine;

// The tests compare parameters by reference only, so three plain instances are enough to tell the
// order and the replacement of the list apart.
struct Parameter : plat::Object, ISceneParameter {
    plat::Ref<plat::Promise<>> Process() override { return plat::MakePromise<>(); }
    float Delay() const override { return 0.0f; }
};

// Passed as the owner of every listener in SetUp, which is why it is a plat::Object and not a
// plain struct.
struct Counter : plat::Object {
    int changes = 0;
    std::vector<std::string> exits;
    std::vector<std::string> loads;
};

// The signal is handed to the loader and listened to here as the same instance, so changes counts
// exactly what the loader announces through it.
class LevelLoaderTest : public testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<plat::Engine>();
        // Only these three names can be loaded by the tests; their empty builders leave the scenes
        // without objects.
        for (const char* name : {"Meta", "Main", "Overlay"}) engine->Scenes().Register(name, [](plat::Scene&) {});
        signal = plat::New<ChangingSceneSignal>();
        loader = plat::New<EngineLevelLoader>(signal);
        counter = plat::New<Counter>();
        signal->AddListener(counter.Get(), [this] { ++counter->changes; });
        loader->ExitScene().AddListener(counter.Get(), [this](std::string name) { counter->exits.push_back(name); });
        loader->SceneLoaded().AddListener(counter.Get(), [this](std::string name) { counter->loads.push_back(name); });
    }
    // The engine goes first. Left to member destruction it would go last, after counter, loader
    // and signal, since members are destroyed in reverse order of declaration.
    void TearDown() override { engine.reset(); }
    std::unique_ptr<plat::Engine> engine;
    plat::Ref<ChangingSceneSignal> signal;
    plat::Ref<EngineLevelLoader> loader;
    plat::Ref<Counter> counter;
};

// No frame runs between the calls: the list is [a], then [a, b] after the second async load, and
// the plain load replaces it with [c]. The last loaded scene is set within Load as well.
TEST_F(LevelLoaderTest, ParametersOfAsyncLoadsAddUpAndASyncLoadKeepsItsOwn) {
    plat::Ref<ISceneParameter> a = plat::New<Parameter>(), b = plat::New<Parameter>(), c = plat::New<Parameter>();
    loader->LoadAsync("Main", false, false, {a});
    loader->LoadAsyncWithParams("Main", false, false, {b});
    ASSERT_EQ(loader->SceneParameters().size(), 2u);
    EXPECT_EQ(loader->SceneParameters()[0], a);
    EXPECT_EQ(loader->SceneParameters()[1], b);
    loader->Load("Meta", false, {c});
    ASSERT_EQ(loader->SceneParameters().size(), 1u);
    EXPECT_EQ(loader->SceneParameters()[0], c);
    EXPECT_EQ(loader->LastLoadedScene(), "Meta");
}

TEST_F(LevelLoaderTest, AdditiveLoadsAnnounceNoSceneChangeButReportTheirLoad) {
    loader->Load("Meta", false);
    engine->Frame();
    EXPECT_EQ(counter->changes, 1);
    ASSERT_EQ(counter->exits.size(), 1u);
    // Loaded on top of Meta: changes and exits both stay at 1 while loads grows to two names, and
    // Meta remains among the loaded scenes.
    loader->Load("Overlay", true);
    engine->Frame();
    EXPECT_EQ(counter->changes, 1);
    EXPECT_EQ(counter->exits.size(), 1u);
    EXPECT_EQ(counter->loads, (std::vector<std::string>{"Meta", "Overlay"}));
    std::vector<plat::Ref<plat::GameObject>> roots;
    loader->GetRootGameObjects(roots, false);
    EXPECT_EQ(loader->AllLoadedScenes().size(), 2u);
}

TEST_F(LevelLoaderTest, HeldLoadShowsFullProgressAndActivatesOnce) {
    AsyncSceneLoadHandle handle = loader->LoadAsync("Main", false, false);
    // Five frames at most, so a load that never becomes ready fails the expectation below instead
    // of hanging the test.
    for (int i = 0; i < 5 && !handle.IsReadyToActivate(); ++i) engine->Frame();
    EXPECT_TRUE(handle.IsReadyToActivate());
    EXPECT_FLOAT_EQ(handle.Progress(), 1.0f);
    // Being ready is not yet a scene change: the announcement waits for Activate.
    EXPECT_EQ(counter->changes, 0);
    handle.Activate();
    // The repeated call must add nothing, hence one change and one entry in loads afterwards.
    handle.Activate();
    engine->Frame();
    EXPECT_EQ(counter->changes, 1);
    EXPECT_EQ(counter->loads, (std::vector<std::string>{"Main"}));

    // With activation allowed from the start, the count has gone from 1 to 2 by the time Activate
    // returns, without a frame in between, and Activate adds no further announcement.
    AsyncSceneLoadHandle allowed = loader->LoadAsync("Meta", false, true);
    allowed.Activate();
    EXPECT_EQ(counter->changes, 2);
}

}  // namespace
