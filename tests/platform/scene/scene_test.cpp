/*
 * Checks that scene loads and unloads take effect during a frame, in the order asked for, and that
 * what belongs to a scene or scope is freed with it. The fixture registers two scenes: "level"
 * builds three pairs of objects tied together by references, promises, listeners and routines, and
 * "menu" builds one object with a probe. The tests ask for loads, run frames, and compare the
 * loaded scenes, the count of live objects and the probes' journal. Objects created before any
 * load belong to the scene "Untitled".
 */
#include <gtest/gtest.h>

#include "platform/core/promise.h"
#include "scene_fixture.h"

namespace plat::test {
namespace {

// A scene component with the kinds of outstanding work that must end with its scene: a cycle of references, a
// listener on a long-lived event, a pending promise and a running routine.
class Busy : public Component {
  public:
    // Static because the scene's builder creates the components and has no way to hand them the
    // event. The test that sets it must clear it again, as it points to a local of that test.
    static inline Event<>* longLived = nullptr;
    Ref<Busy> partner;
    Ref<Promise<int>> pending;

    Routine Forever() {
        // Has no end of its own, so only the end of its component can stop it.
        for (;;) co_await WaitSeconds(0.1f);
    }

  protected:
    void Awake() override {
        pending = MakePromise<int>();
        // Nothing in these tests resolves the promise, so the callback, which names this component
        // as its owner, is still outstanding when the scene goes.
        pending->Then(this, [this](int) { partner.Reset(); });
        if (longLived) longLived->AddListener(this, [] {});
    }
    void Start() override { StartRoutine(Forever()); }
};

// Does nothing itself; it serves as the owner of listeners that have to outlive a scene.
class Keeper : public Component {};

class Scenes : public EngineTest {
  protected:
    void SetUp() override {
        // The base creates the engine, so it has to run before the scenes are registered.
        EngineTest::SetUp();
        engine->Scenes().Register("level", [](Scene&) {
            // Each pass adds one root, a, with b below it, so the scene has three roots and six
            // objects.
            for (int i = 0; i < 3; ++i) {
                Ref<GameObject> a = GameObject::Create("a");
                Ref<GameObject> b = GameObject::Create("b");
                b->Transform().SetParent(&a->Transform());
                Ref<Busy> one = a->AddComponent<Busy>();
                Ref<Busy> two = b->AddComponent<Busy>();
                // Each component of a pair holds the other, so counting references alone would
                // never free them.
                one->partner = two;
                two->partner = one;
            }
        });
        engine->Scenes().Register("menu", [](Scene&) { GameObject::Create("menu")->AddComponent<Probe>(); });
    }
};

TEST_F(Scenes, ThousandLoadsLeaveTheLiveCountFlat) {
    Event<> longLived;
    Busy::longLived = &longLived;
    auto& scenes = engine->Scenes();
    scenes.LoadScene("level");
    Frames(2);
    scenes.LoadScene("menu");
    Frames(2);
    // Counted with "menu" loaded, after both scenes have been built once. The loop ends at i =
    // 999, which is odd and loads "menu" again, so the two counts compare the same state.
    std::size_t before = Scope::LiveCountAll();
    for (int i = 0; i < 1000; ++i) {
        scenes.LoadScene(i % 2 == 0 ? "level" : "menu");
        Frames();
    }
    EXPECT_TRUE(scenes.IsLoaded("menu"));
    EXPECT_EQ(Scope::LiveCountAll(), before);
    longLived.Dispatch();  // every listener's owner is gone
    EXPECT_EQ(longLived.ListenerCount(), 0u);
    Busy::longLived = nullptr;
}

// A held load blocks the loads asked for after it until it is dropped; a dropped one is never built.
TEST_F(Scenes, DroppingAHeldLoadLetsTheLaterLoadsThrough) {
    auto& scenes = engine->Scenes();
    // The last argument holds back the activation, so this load stays at the head of the queue.
    Ref<SceneOperation> held = scenes.LoadSceneAsync("menu", LoadMode::Single, false);
    // An unload for an unknown name is accepted and waits its turn like any other request; it is
    // done once the queue gets past the held load.
    Ref<SceneOperation> unload = scenes.UnloadSceneAsync("nothing loaded by this name");
    scenes.LoadScene("level");
    Frames(3);
    ASSERT_FALSE(scenes.IsLoaded("level")) << "the held load lets nothing after it through";

    EXPECT_EQ(scenes.DropHeldLoads(), 1u);
    // One frame is enough to carry out both requests that were waiting.
    Frames();
    EXPECT_TRUE(scenes.IsLoaded("level"));
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(scenes.IsLoaded("menu"));
    EXPECT_TRUE(held->IsDropped());
    EXPECT_FALSE(held->IsDone());
    // Allowing activation after the drop must not bring the load back.
    held->SetAllowSceneActivation(true);
    Frames();
    EXPECT_FALSE(scenes.IsLoaded("menu")) << "a dropped load stays dropped";
    EXPECT_EQ(scenes.DropHeldLoads(), 0u);
}

TEST_F(Scenes, HeldActivationStopsAtNinetyPercentAndWakesNothing) {
    auto& scenes = engine->Scenes();
    std::vector<std::string> order;
    Ref<GameObject> old = GameObject::Create("old");
    old->AddComponent<Probe>()->label = "old";
    Ref<GameObject> kept = GameObject::Create("kept");
    // Keeps the object through the single load, and with it the listeners below, which the keeper
    // owns. On an object of the old scene they would go before sceneLoaded is sent.
    kept->KeepAcrossLoads();
    Ref<Keeper> keeper = kept->AddComponent<Keeper>();
    // This event comes while the old scene is still there, and sceneLoaded comes after it is gone;
    // each entry tests the old object's Ref to show which is the case.
    scenes.beforeSingleLoad.AddListener(
        keeper.Get(), [&] { order.push_back(std::string("cancel, old loaded: ") + (old ? "yes" : "no")); });
    scenes.sceneLoaded.AddListener(keeper.Get(), [&](Scene& scene, LoadMode) {
        order.push_back("loaded " + scene.Name() + ", old loaded: " + (old ? "yes" : "no"));
    });
    Frames();
    Journal().clear();

    Ref<SceneOperation> load = scenes.LoadSceneAsync("menu", LoadMode::Single, false);
    // The held load stays at 0.9 however many frames pass, while the old scene goes on updating
    // and nothing of the new one wakes.
    Frames(5);
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_FALSE(scenes.IsLoaded("menu"));
    EXPECT_EQ(JournalText(),
              "old:Update old:LateUpdate old:Update old:LateUpdate old:Update old:LateUpdate "
              "old:Update old:LateUpdate old:Update old:LateUpdate");
    bool completed = false;
    load->Completion()->Then(keeper.Get(), [&] { completed = true; });
    load->SetAllowSceneActivation(true);
    Frames();
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(completed);
    EXPECT_TRUE(scenes.IsLoaded("menu"));
    EXPECT_FALSE(scenes.IsLoaded("Untitled"));
    EXPECT_EQ(scenes.ActiveScene().Name(), "menu");
    EXPECT_EQ(order, (std::vector<std::string>{"cancel, old loaded: yes", "loaded menu, old loaded: no"}));
    // The old scene still gets its full update in this frame, then is destroyed before the new one
    // wakes. The new probe's Start waits for the next frame.
    EXPECT_EQ(JournalText(), "old:Update old:LateUpdate old:OnDisable old:OnDestroy p:Awake p:OnEnable");
    EXPECT_TRUE(kept);  // kept across the load
    Frames();
    EXPECT_EQ(JournalText(), "p:Start p:Update p:LateUpdate");
}

TEST_F(Scenes, AdditiveLoadsUnloadsAndRequestsInsideHandlersAreDeferred) {
    auto& scenes = engine->Scenes();
    Ref<GameObject> host = GameObject::Create("host");
    Ref<Probe> probe = host->AddComponent<Probe>();
    int loads = 0;
    // The owner sits in "Untitled", which additive loads leave in place, so the listener hears
    // both loads.
    scenes.sceneLoaded.AddListener(probe.Get(), [&](Scene& scene, LoadMode mode) {
        ++loads;
        EXPECT_EQ(mode, LoadMode::Additive);
        if (scene.Name() == "menu") {
            scenes.LoadScene("level", LoadMode::Additive);  // asked inside a handler: next frame
            EXPECT_FALSE(scenes.IsLoaded("level"));
        }
    });
    scenes.LoadScene("menu", LoadMode::Additive);
    EXPECT_FALSE(scenes.IsLoaded("menu"));
    Frames();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(scenes.IsLoaded("menu"));
    EXPECT_TRUE(scenes.IsLoaded("Untitled"));
    EXPECT_FALSE(scenes.IsLoaded("level"));
    Frames();
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(scenes.LoadedScenes().size(), 3u);
    EXPECT_TRUE(scenes.Find("menu"));
    Ref<SceneOperation> unload = scenes.UnloadSceneAsync("menu");
    EXPECT_FALSE(unload->IsDone());
    Frames();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(scenes.IsLoaded("menu"));
    EXPECT_FALSE(scenes.Find("menu"));
    // Takes effect at once, without a frame: "level" is gone as a scene and its roots now belong
    // to "Untitled".
    scenes.MergeScenes("level", "Untitled");
    EXPECT_FALSE(scenes.IsLoaded("level"));
    EXPECT_EQ(scenes.ActiveScene().RootCount(), 4);  // the host and the level's three roots
    // An unknown scene name throws at the request itself, not in a later frame.
    EXPECT_THROW(scenes.LoadScene("nowhere"), std::invalid_argument);
}

// A kept tree in a scope of its own is freed whole when that scope ends, even where its objects refer to each
// other, and its routines stop; what lives in the root scope is left alone.
TEST_F(Scenes, AKeptTreeInItsOwnScopeIsFreedWholeWhenTheScopeEnds) {
    auto scope = std::make_unique<Scope>("app");
    Ref<GameObject> app = GameObject::Create("app");
    Ref<Probe> a = app->AddComponent<Probe>();
    Ref<Probe> b = GameObject::Create("child")->AddComponent<Probe>();
    // Parented before the tree is kept, so that the child moves into the scope together with its
    // parent.
    b->Transform().SetParent(&app->Transform(), false);
    a->target = b;
    b->target = a;  // a cycle that nothing else would end
    app->KeepAcrossLoads(*scope);
    Ref<GameObject> other = GameObject::Create("other");
    other->KeepAcrossLoads();
    EXPECT_EQ(&app->OwnerScope(), scope.get());
    EXPECT_EQ(&b->OwnerScope(), scope.get());
    Frames();
    std::size_t before = Scope::LiveCountAll();
    // Hands the scope over to the engine, which ends it when the next frame ends; until then the
    // objects stay usable.
    engine->EndScope(std::move(scope));
    EXPECT_TRUE(a) << "nothing happens before the frame ends";
    Frames();
    EXPECT_TRUE(a.IsFreed());
    EXPECT_TRUE(b.IsFreed());
    EXPECT_TRUE(other);
    EXPECT_LT(Scope::LiveCountAll(), before);
    EXPECT_FALSE(engine->Scenes().KeptScene().Find("app"));
}

}  // namespace
}  // namespace plat::test
