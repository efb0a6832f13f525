// Root and scene contexts on the real scene graph: start-up order, a second scene, restarts.
#include <gtest/gtest.h>

#include "framework/core/context_view.h"
#include "framework/core/restarter.h"
#include "platform/inject/inject.h"

namespace {

using namespace kestrel::context;

// One journal is shared by the constructors, contexts and views below, so a single vector
// comparison checks the order across all of them. It outlives each test, which is why SetUp clears
// it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

struct IClock {
    virtual ~IClock() = default;
};
struct Clock : plat::Object, IClock {
    Clock() { Journal().push_back("make Clock"); }
};
struct IScore {
    virtual ~IScore() = default;
};
// Score depends on the clock yet is bound before it. The expected journal has "make Score" ahead
// of "make Clock", so its constructor must not use the injected field.
struct Score : plat::Object, IScore {
    plat::Inject<IClock> clock;
    Score() { Journal().push_back("make Score"); }
};
// Bound and then unbound within the same mapping. Its constructor would leave a journal entry, so
// the exact journal comparison also proves that no instance was made.
struct Later : plat::Object {
    Later() { Journal().push_back("make Later"); }
};

// Counts over the whole process and is not reset by SetUp, so a test has to compare it with a
// value taken at its own start.
int rootsMade = 0;

class TestRootContext : public RootContext {
  public:
    explicit TestRootContext(plat::Ref<RootContextView> view) : RootContext(std::move(view)), serial(++rootsMade) {}
    const int serial;

  protected:
    void DoMapBindings() override {
        RootContext::DoMapBindings();
        Journal().push_back("root map");
        // CrossContext is what lets a scene context resolve the binding. The scene test relies on
        // it when it asks for IScore, which the scene itself does not bind.
        BindEagerSingleton<IScore, Score>().CrossContext();
        BindEagerSingleton<IClock, Clock>().CrossContext();
        BindEagerSingleton<Later>();
        UnbindEagerSingleton<Later>();
    }
    void DoLaunch() override { Journal().push_back("root launch"); }
};

class TestRootView : public RootContextView {
  protected:
    plat::Ref<kestrel::context::RootContext> CreateContext() override {
        return plat::New<TestRootContext>(plat::Ref<RootContextView>(this));
    }
};

class TestSceneContext : public SceneContext {
  public:
    using SceneContext::SceneContext;
    int firstLaunches = 0;

  protected:
    void DoMapBindings() override {
        Journal().push_back("scene map");
        BindComponent<IClock, ClockComponent>();
        // Neither registered scene creates an object named Anchor, yet the test resolves one by
        // that name, so here the binding itself has to supply the missing object.
        BindGameObjectFromHierarchy("Anchor", true);
    }
    void DoLaunch() override {
        SceneContext::DoLaunch();
        Journal().push_back("scene launch");
    }
    void FirstSceneLaunch() override { ++firstLaunches; }

  public:
    // Implements the same interface as the root's Clock but is a component, so a cast to this type
    // tells which of the two bindings answered a lookup.
    struct ClockComponent : plat::Component, IClock {};
};

// Names the root view type as its template argument. The scenes create just this view, and the
// root object with its context comes into being through it, ahead of the scene's own context.
class TestSceneView : public SceneContextView<TestRootView> {
  protected:
    plat::Ref<SceneContext> CreateContext() override {
        Journal().push_back("scene create");
        return plat::New<TestSceneContext>(plat::Ref<GameContextView>(this));
    }
};

// Registers two scenes that both start from a TestSceneView, so each load goes through the full
// context start-up. The tests then drive loading by running frames at 60 per second.
class ContextTest : public testing::Test {
  protected:
    void SetUp() override {
        Journal().clear();
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        // The first scene also holds the attribution plugin's callback object, which goes with the root.
        engine->Scenes().Register("Splash", [](plat::Scene&) {
            plat::GameObject::Create("AppsFlyerTrackerCallbacks");
            plat::GameObject::Create("SceneContext")->AddComponent<TestSceneView>();
        });
        engine->Scenes().Register(
            "Meta", [](plat::Scene&) { plat::GameObject::Create("SceneContext")->AddComponent<TestSceneView>(); });
    }
    void TearDown() override { engine.reset(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            now += 1.0 / 60.0;
            engine->Frame();
        }
    }
    // The cast is unchecked and relies on both scenes using TestSceneView, whose contexts are of
    // this type.
    plat::Ref<TestSceneContext> Active() {
        return plat::StaticCast<TestSceneContext>(GameContextView::ActiveSceneContext());
    }

    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
};

TEST_F(ContextTest, TheRootStartsAndLaunchesBeforeTheFirstSceneContextAndSurvivesSceneChanges) {
    engine->Scenes().LoadScene("Splash");
    Frames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"root map", "make Score", "make Clock", "root launch",
                                                   "scene create", "scene map", "scene launch"}));
    auto root = engine->Scenes().FindFirst<RootContextView>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GameObject().Name(), "RootContext");
    auto rootContext = root->Root();
    EXPECT_TRUE(rootContext->IsFirst());
    EXPECT_TRUE(rootContext->IsLaunched());

    auto splash = Active();
    EXPECT_TRUE(splash->IsLaunched());
    // Ties the hook to the flag instead of demanding 1. The flag stays false after a restart, so
    // it can outlast a root, and this form holds whichever test ran earlier in the process.
    EXPECT_EQ(splash->firstLaunches, splash->IsFirstScene() ? 1 : 0);
    // The scene sees the root's services and shadows the clock with its own.
    EXPECT_TRUE(splash->GetInstance<IAppState>() == plat::Ref<IAppState>(root->AppState()));
    EXPECT_TRUE(splash->GetInstance<IScore>());
    EXPECT_TRUE(plat::Cast<TestSceneContext::ClockComponent>(splash->GetInstance<IClock>()));
    EXPECT_TRUE(splash->ContextView()->ResourceManager()->Parent() ==
                plat::Ref<kestrel::io::IResourceManager>(root->ResourceManager()));
    EXPECT_TRUE(splash->GetInstance<plat::GameObject>()->Name() == "Anchor");
    EXPECT_FALSE(splash->TryGetInstance<Later>());

    auto score = splash->GetInstance<IScore>();
    // With the root kept, a scene change adds just the three scene entries: no "root map" and no
    // "make" lines. Coming back to Splash by way of Meta shows that revisiting a scene makes no
    // difference.
    for (const char* next : {"Meta", "Splash", "Meta"}) {
        Journal().clear();
        engine->Scenes().LoadScene(next);
        Frames(2);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"scene create", "scene map", "scene launch"}));
        EXPECT_TRUE(engine->Scenes().FindFirst<RootContextView>() == root);
        EXPECT_FALSE(Active()->IsFirstScene());
        EXPECT_TRUE(Active()->GetInstance<IScore>() == score);
    }
    EXPECT_FALSE(splash);  // the first scene's context went with its view
    plat::Transform* callbacks = root->GameObject().Transform().Find("AppsFlyerTrackerCallbacks");
    ASSERT_NE(callbacks, nullptr);
    // The second visit to Splash creates another object with this name. The lookup must still give
    // the one that was moved under the root, not the newcomer.
    EXPECT_EQ(engine->Scenes().Find("AppsFlyerTrackerCallbacks").Get(), &callbacks->GameObject());
}

TEST_F(ContextTest, RestartsBuildFreshRootsWithoutGrowth) {
    engine->Scenes().LoadScene("Splash");
    Frames(3);
    std::size_t live = 0;
    // Taken after the first load, so it already includes that load's root. If it is 1, the twenty
    // restarts must yield serials 2 to 21, each one higher than the last.
    int made = rootsMade;
    for (int i = 0; i < 20; ++i) {
        auto restarter = plat::GameObject::Create("Restarter")->AddComponent<kestrel::wiring::Restarter>();
        restarter->targetScene = "Splash";
        restarter->destroys = {"RootContext"};
        restarter.Reset();
        Frames(4);
        auto root = engine->Scenes().FindFirst<RootContextView>();
        ASSERT_TRUE(root);
        EXPECT_TRUE(root->Root()->IsFirst());
        EXPECT_TRUE(Active()->IsLaunched());
        // The two flags differ on purpose: a fresh root counts as first again, whereas the scene
        // context does not, because a scene has already been launched.
        EXPECT_FALSE(Active()->IsFirstScene());
        EXPECT_FALSE(engine->Scenes().Find("Restarter"));
        // A new root context, the newest made, with its own services.
        EXPECT_EQ(plat::StaticCast<TestRootContext>(root->Root())->serial, made + i + 1);
        // The test's own reference is dropped and a frame run before counting, so that it cannot
        // keep anything of this round alive in the numbers compared.
        root.Reset();
        Frames(1);
        // The first two rounds are left to settle. The count after the second restart becomes the
        // baseline, and the remaining eighteen must match it exactly, so one leaked scope per
        // restart would fail at once.
        if (i == 1) live = plat::Scope::LiveCountAll();
        if (i > 1) EXPECT_EQ(plat::Scope::LiveCountAll(), live) << "after restart " << i;
    }
    EXPECT_EQ(rootsMade, made + 20);
}

// A start-up still under way in the scene being left must not reach into the root that the restart destroys: the
// restarter stops the scene's routines first, while the root's kept-alive ones go down with their root.
TEST_F(ContextTest, ARestartStopsTheLeftScenesRoutinesBeforeItsRootGoes) {
    engine->Scenes().LoadScene("Splash");
    Frames(3);
    int sceneTicks = 0;
    bool sawNoRoot = false;
    // A coroutine made from a lambda reads its captures through the closure object. The closure is
    // therefore a named local that outlives the routine, not a temporary.
    auto tick = [&]() -> plat::Routine {
        for (;;) {
            co_await plat::NextFrame();
            ++sceneTicks;
            if (!engine->Scenes().FindFirst<RootContextView>()) sawNoRoot = true;
        }
    };
    auto starter = Active()->ContextView()->CoroutineStarter();
    // A starter that is not kept alive ties the routine to the scene, which is the case under
    // test. A kept-alive one would go down with the root instead.
    ASSERT_FALSE(starter->KeepAlive());
    ASSERT_TRUE(starter->Start(tick()));
    Frames(2);
    // Guards against an empty result: had the routine not run before the restart, the later checks
    // would pass without proving anything.
    ASSERT_GT(sceneTicks, 0);

    auto restarter = plat::GameObject::Create("Restarter")->AddComponent<kestrel::wiring::Restarter>();
    restarter->targetScene = "Meta";
    restarter->destroys = {"RootContext"};
    restarter.Reset();
    starter.Reset();
    const int before = sceneTicks;
    Frames(4);
    // One further tick is allowed, since the routine may resume once more before the restart takes
    // hold. Left running, it could tick on each of the four frames.
    EXPECT_LE(sceneTicks, before + 1) << "the left scene's routine ran on after the restart";
    EXPECT_FALSE(sawNoRoot) << "a routine of the left scene ran without a root";
    ASSERT_TRUE(engine->Scenes().FindFirst<RootContextView>());
    EXPECT_TRUE(Active()->IsLaunched());
}

TEST_F(ContextTest, MisuseFailsWithExceptions) {
    engine->Scenes().LoadScene("Splash");
    Frames(2);
    // A sub-scene view lends out the active scene's context but has no resource manager or
    // coroutine starter of its own, so asking for either throws instead of falling back.
    auto sub = plat::GameObject::Create("Sub")->AddComponent<SubSceneContextView>();
    EXPECT_TRUE(sub->Context() == plat::Ref<plat::Context>(Active()));
    EXPECT_THROW(sub->ResourceManager(), std::logic_error);
    EXPECT_THROW(sub->CoroutineStarter(), std::logic_error);
    // GetInstance throws for a type without a binding, whereas TryGetInstance in the start-up test
    // gives an empty result for the same type.
    EXPECT_THROW(Active()->GetInstance<Later>(), plat::InjectionError);
    EXPECT_THROW(Active()->BindProvider<int>(nullptr), std::invalid_argument);
    auto resources = Active()->ContextView()->ResourceManager();
    auto root = engine->Scenes().FindFirst<RootContextView>()->ResourceManager();
    // The scene's manager already has the root's as its parent, so this call would close a loop in
    // the parent chain. It has to be refused.
    EXPECT_THROW(root->SetParent(plat::Ref<kestrel::io::IResourceManager>(resources)), std::invalid_argument);
}

}  // namespace
