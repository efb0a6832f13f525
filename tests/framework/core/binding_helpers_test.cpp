// The binding helpers of game contexts, on a scene view with children.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/core/context_view.h"
#include "platform/doc/asset_database.h"

namespace {

using namespace kestrel::context;

struct ILamp {
    virtual ~ILamp() = default;
};
struct Lamp : plat::Component, ILamp {};
struct Shade {
    std::string colour;
};
PLAT_RECORD(Shade, colour);
struct IService {
    virtual ~IService() = default;
};
struct Service : plat::Object, IService {};
// Derives from Service so that a test can tell apart asking for the interface, the base class and
// the derived class.
struct SpecialService : Service {};
// A plain component of a template: only who makes it injects it.
struct Lantern : plat::Component, ILamp {
    plat::Inject<IService> service;
};
// The registered name matches the "type: Lantern" entry that UseContent writes into the lamp
// template.
PLAT_REGISTER(Lantern, plat::Component);

// Hands the mapping step to a callable, so each test supplies its own bindings without a context
// class of its own. An empty callable maps nothing.
class HelperContext : public SceneContext {
  public:
    using SceneContext::SceneContext;
    std::function<void(HelperContext&)> map;

  protected:
    void DoMapBindings() override {
        if (map) map(*this);
    }
};

// Carries a test's callable to the view. The scene builder adds the view without arguments, so
// Load stores the callable here and CreateContext copies it into the new context.
std::function<void(HelperContext&)> pendingMap;

class HelperView : public SceneContextView<RootContextView> {
  protected:
    plat::Ref<SceneContext> CreateContext() override {
        auto context = plat::New<HelperContext>(plat::Ref<GameContextView>(this));
        context->map = pendingMap;
        return context;
    }
};

class HelperTest : public testing::Test {
  protected:
    void SetUp() override {
        // The engine reads its time from the fixture's now, so time moves only when Load advances
        // it.
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        engine->Scenes().Register("Level", [](plat::Scene&) {
            // Builds View > Panel > Lamp, which puts the lamp two levels below the view. The view
            // component is added last, so the objects it searches are in place before any binding
            // can run.
            auto view = plat::GameObject::Create("View");
            auto panel = plat::GameObject::Create("Panel");
            panel->Transform().SetParent(&view->Transform());
            auto lamp = plat::GameObject::Create("Lamp");
            lamp->Transform().SetParent(&panel->Transform());
            lamp->AddComponent<Lamp>();
            view->AddComponent<HelperView>();
        });
    }
    // The order matters. The callable may hold references to a finished test's locals, so it is
    // dropped first. The engine goes before the assets because its resource manager was given a
    // raw pointer to them; default member destruction would take the assets first. The folder
    // stays empty in tests without content, and then nothing is removed.
    void TearDown() override {
        pendingMap = nullptr;
        engine.reset();
        assets.reset();
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    // A content folder with a lamp template and a shade record, served as the packaged resources.
    void UseContent() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("binding_helpers_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "props");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the asset database is opened on the folder.
        std::ofstream(folder / "props/lamp.yaml") << "type: Template\nname: Lamp\ncomponents:\n  - type: Lantern\n";
        std::ofstream(folder / "props/shade.yaml") << "type: Shade\ncolour: amber\n";
        assets = std::make_unique<plat::AssetDatabase>(folder);
    }
    // Loads the scene and runs two frames of 0.1 seconds. The callable has run by the time this
    // returns, so tests can check at once the locals it filled through references.
    plat::Ref<HelperContext> Load(std::function<void(HelperContext&)> map) {
        pendingMap = std::move(map);
        engine->Scenes().LoadScene("Level");
        for (int i = 0; i < 2; ++i) {
            now += 0.1;
            engine->Frame();
        }
        return plat::StaticCast<HelperContext>(GameContextView::ActiveSceneContext());
    }
    // The view's resource manager serves the content folder before the context maps its bindings.
    plat::Ref<HelperContext> LoadWithContent(std::function<void(HelperContext&)> map) {
        // The assets must exist before the load, because the wrapper below passes their pointer on
        // while the bindings are being mapped.
        UseContent();
        return Load([this, map](HelperContext& c) {
            c.ContextView()->ResourceManager()->SetPackagedAssets(assets.get());
            map(c);
        });
    }
    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
    std::filesystem::path folder;
    std::unique_ptr<plat::AssetDatabase> assets;
};

TEST_F(HelperTest, HierarchyHelpersFindBelowTheViewOrBindNothing) {
    plat::Ref<Lamp> found;
    bool missingBound = true;
    std::string createdWith = "unset";
    auto context = Load([&](HelperContext& c) {
        EXPECT_TRUE((c.BindFromHierarchy<ILamp, Lamp>(&found)));
        // The scene has no Service component, so the result is an empty optional and the lookup
        // does not throw.
        missingBound = c.BindFromHierarchy<IService, Service>(nullptr, false, true).has_value();
        EXPECT_TRUE(c.BindFromHierarchy<ILamp>("Lamp"));
        EXPECT_FALSE(c.BindFromHierarchy<ILamp>("Nothing"));
        // The function is called even when no object has the name, and then gets a null lamp. Its
        // result "none" still comes back to the caller, but no string binding is made, as the
        // HasBinding check below shows.
        auto made = c.BindFromHierarchy<Lamp, std::string>(
            "Missing", [](const plat::Ref<Lamp>& lamp) { return std::string(lamp ? "lamp" : "none"); });
        createdWith = made;
        // With true, a missing object is created, so this call makes Anchor. With false, a missing
        // name such as Elsewhere gives a false result.
        EXPECT_TRUE(c.BindGameObjectFromHierarchy("Anchor", true));
        EXPECT_TRUE(c.BindGameObjectFromHierarchy("Anchor", false));  // found the second time
        EXPECT_FALSE(c.BindGameObjectFromHierarchy("Elsewhere", false));
        c.BindComponent<ILamp, Lamp>();
    });
    EXPECT_TRUE(found);
    EXPECT_FALSE(missingBound);
    EXPECT_EQ(createdWith, "none");
    EXPECT_FALSE(context->Injection().HasBinding<std::string>());
    auto lamp = context->GetInstance<ILamp>();
    // Earlier calls found the lamp under Panel for ILamp, but BindComponent came last, and its
    // instance is the one handed out.
    EXPECT_TRUE(plat::Cast<Lamp>(lamp)->GameObject().Name() == "View");  // on the view's own object
    // The two children are Panel from the scene and the one Anchor. Lamp sits under Panel and is
    // not counted, and the second Anchor call added no duplicate.
    EXPECT_EQ(context->ContextView()->GameObject().Transform().ChildCount(), 2);
}

TEST_F(HelperTest, ProvidersAndRebinding) {
    auto context = Load([](HelperContext& c) {
        c.BindProvider<IService, Service>();
        c.BindProvider<int>([] { return 7; });
        c.BindHierarchyProvider<ILamp, Lamp>();
        c.BindComponentWithGameObject<ILamp, Lamp>("Floating", nullptr, true);
    });
    auto services = context->GetInstance<Provider<IService>>();
    EXPECT_FALSE(services() == services());  // a new instance per call
    EXPECT_EQ(context->GetInstance<Provider<int>>()(), 7);
    // Replaces the provider mapped during loading; instances requested afterwards return 8 where
    // they returned 7.
    context->Reprovide<int>([] { return 8; });
    EXPECT_EQ(context->GetInstance<Provider<int>>()(), 8);
    EXPECT_TRUE(context->GetInstance<Provider<ILamp>>()());
    EXPECT_TRUE(engine->Scenes().KeptScene().Find("Floating"));
    // The singleton matters for the comparison below, which needs both lookups to reach one and
    // the same object.
    context->Rebind<IService>().To<SpecialService>().ToSingleton();
    context->BindMoreSpecific<IService, SpecialService>();
    EXPECT_TRUE(context->GetInstance<SpecialService>() == plat::Cast<SpecialService>(context->GetInstance<IService>()));
    // Service is a base of the bound class but was never bound as a key itself, so asking for it
    // finds nothing.
    EXPECT_FALSE(context->TryGetInstance<Service>());
    // ILamp is bound to a Lamp, which is not a Service, so the narrower binding is refused with an
    // exception.
    EXPECT_THROW((context->BindMoreSpecific<ILamp, Service>()), plat::InjectionError);
}

// Feature records and the service that loads them, settled by the test.
struct IGlow {
    virtual ~IGlow() = default;
};
struct Glow : plat::Object, IGlow {};
// Stands in for a loader. Both getters hand out the stored promises, so the test decides when a
// load succeeds or fails.
struct FeatureService {
    plat::Ref<plat::Promise<plat::Ref<Glow>>> one = plat::MakePromise<plat::Ref<Glow>>();
    plat::Ref<plat::Promise<std::vector<plat::Ref<Glow>>>> all = plat::MakePromise<std::vector<plat::Ref<Glow>>>();
    template <class C>
    plat::Ref<plat::Promise<plat::Ref<C>>> Get() {
        return one;
    }
    template <class C>
    plat::Ref<plat::Promise<std::vector<plat::Ref<C>>>> GetAll() {
        return all;
    }
};

TEST_F(HelperTest, FeaturePromisesAndTheProviderThatNeverWaits) {
    FeatureService service;
    int arrived = 0;
    std::size_t listed = 0;
    auto context = Load([&](HelperContext& c) {
        c.BindFeature<IGlow, Glow>(
            service, plat::Callback<const plat::Ref<IGlow>&>(&c, [&arrived](const plat::Ref<IGlow>&) { ++arrived; }));
        c.BindFeatures<IGlow, Glow>(service);
        c.BindFeatureProvider<IGlow>();
        c.BindFeatureProvider<IGlow, Glow>();
    });
    auto provider = context->GetInstance<Provider<IGlow>>();
    auto asGlow = context->GetInstance<Provider<Glow>>();
    // The promise is still pending, so the provider returns null and does not wait. Once it is
    // resolved, both providers return that very glow.
    EXPECT_FALSE(provider());
    auto glow = plat::New<Glow>();
    service.one->Resolve(glow);
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(plat::Cast<Glow>(provider()) == glow);
    EXPECT_TRUE(asGlow() == glow);
    // The list was promised as Glow but is bound and received as a list of IGlow. The handler is
    // attached before the two-element list is resolved.
    context->GetInstance<plat::Promise<std::vector<plat::Ref<IGlow>>>>()->Then(
        context.Get(), [&listed](const std::vector<plat::Ref<IGlow>>& all) { listed = all.size(); });
    service.all->Resolve(std::vector<plat::Ref<Glow>>{glow, plat::New<Glow>()});
    EXPECT_EQ(listed, 2u);

    // A failed load fails the bound promise instead of leaving it pending.
    FeatureService failing;
    // Binding the feature again makes later lookups follow the new service; the promise resolved
    // above no longer answers for IGlow.
    context->BindFeature<IGlow, Glow>(failing);
    bool failed = false;
    context->GetInstance<plat::Promise<plat::Ref<IGlow>>>()->Fail(context.Get(),
                                                                  [&failed](const plat::Error&) { failed = true; });
    failing.one->ReportFail(plat::Error(std::runtime_error("no features")));
    EXPECT_TRUE(failed);
}

TEST_F(HelperTest, ResourcesAndTemplatesLoadThroughTheViewsManager) {
    std::shared_ptr<Shade> shade;
    plat::Ref<Lantern> placed;
    auto context = LoadWithContent([&](HelperContext& c) {
        c.BindProvider<IService, Service>();
        // Lantern has an injected IService, so this binding must exist for the lanterns made from
        // the template to get one.
        c.Bind<IService>().To<Service>();
        c.BindResource<Shade>("props/shade", &shade);
        c.BindPrefabInstance<ILamp, Lantern>("props/lamp", &c.ContextView()->GameObject().Transform(), &placed);
        // With true the template is loaded up front, so the handle already has its prototype. With
        // false, as in the next call, it is handed over unloaded.
        c.BindPrefabHandle<Lantern>("props/lamp", true);
        c.BindPrefabHandlePromise<Lantern>("props/lamp", false);
        c.BindPrefabProvider<Lantern>("props/lamp", false, true);
    });
    ASSERT_TRUE(shade);
    EXPECT_EQ(shade->colour, "amber");
    EXPECT_TRUE(context->GetInstance<std::shared_ptr<Shade>>() == shade);
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->GameObject().ActiveSelf());
    EXPECT_TRUE(placed->GameObject().Transform().Parent() == &context->ContextView()->GameObject().Transform());
    EXPECT_TRUE(plat::Cast<Lantern>(context->GetInstance<ILamp>()) == placed);

    using Handle = std::shared_ptr<kestrel::io::PrefabHandle<Lantern>>;
    auto handle = context->GetInstance<Handle>();
    EXPECT_TRUE(handle->Loaded());
    EXPECT_TRUE(handle->Prototype());
    bool settled = false;
    // The flag turns true only if the handler runs during this call and the handle is not loaded,
    // so one check covers both.
    context->GetInstance<plat::Promise<Handle>>()->Then(context.Get(),
                                                        [&settled](const Handle& h) { settled = !h->Loaded(); });
    EXPECT_TRUE(settled);  // resolved at once, not preloaded

    auto make = context->GetInstance<Provider<Lantern>>();
    // Each call makes a separate copy of the template, already active and with its service
    // injected.
    plat::Ref<Lantern> first = make(), second = make();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(first->GameObject().ActiveSelf());
    EXPECT_TRUE(first->service);  // injected by the context
}

}  // namespace
