// The binding helpers of game contexts, on a scene view with children.
#include <gtest/gtest.h>

#include "framework/core/context_view.h"

namespace {

using namespace kestrel::context;

struct ILamp {
    virtual ~ILamp() = default;
};
struct Lamp : plat::Component, ILamp {};
struct IService {
    virtual ~IService() = default;
};
struct Service : plat::Object, IService {};
struct SpecialService : Service {};

class HelperContext : public SceneContext {
  public:
    using SceneContext::SceneContext;
    std::function<void(HelperContext&)> map;

  protected:
    void DoMapBindings() override {
        if (map) map(*this);
    }
};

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
        engine = std::make_unique<plat::Engine>(plat::EngineOptions{[this] { return now; }});
        engine->Scenes().Register("Level", [](plat::Scene&) {
            auto view = plat::GameObject::Create("View");
            auto panel = plat::GameObject::Create("Panel");
            panel->Transform().SetParent(&view->Transform());
            auto lamp = plat::GameObject::Create("Lamp");
            lamp->Transform().SetParent(&panel->Transform());
            lamp->AddComponent<Lamp>();
            view->AddComponent<HelperView>();
        });
    }
    void TearDown() override {
        pendingMap = nullptr;
        engine.reset();
    }
    plat::Ref<HelperContext> Load(std::function<void(HelperContext&)> map) {
        pendingMap = std::move(map);
        engine->Scenes().LoadScene("Level");
        for (int i = 0; i < 2; ++i) {
            now += 0.1;
            engine->Frame();
        }
        return plat::StaticCast<HelperContext>(GameContextView::ActiveSceneContext());
    }
    double now = 0.0;
    std::unique_ptr<plat::Engine> engine;
};

TEST_F(HelperTest, HierarchyHelpersFindBelowTheViewOrBindNothing) {
    plat::Ref<Lamp> found;
    bool missingBound = true;
    std::string createdWith = "unset";
    auto context = Load([&](HelperContext& c) {
        EXPECT_TRUE((c.BindFromHierarchy<ILamp, Lamp>(&found)));
        missingBound = c.BindFromHierarchy<IService, Service>(nullptr, false, true).has_value();
        EXPECT_TRUE(c.BindFromHierarchy<ILamp>("Lamp"));
        EXPECT_FALSE(c.BindFromHierarchy<ILamp>("Nothing"));
        auto made = c.BindFromHierarchy<Lamp, std::string>(
            "Missing", [](const plat::Ref<Lamp>& lamp) { return std::string(lamp ? "lamp" : "none"); });
        createdWith = made;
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
    EXPECT_TRUE(plat::Cast<Lamp>(lamp)->GameObject().Name() == "View");  // on the view's own object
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
    context->Reprovide<int>([] { return 8; });
    EXPECT_EQ(context->GetInstance<Provider<int>>()(), 8);
    EXPECT_TRUE(context->GetInstance<Provider<ILamp>>()());
    EXPECT_TRUE(engine->Scenes().KeptScene().Find("Floating"));
    context->Rebind<IService>().To<SpecialService>().ToSingleton();
    context->BindMoreSpecific<IService, SpecialService>();
    EXPECT_TRUE(context->GetInstance<SpecialService>() == plat::Cast<SpecialService>(context->GetInstance<IService>()));
    EXPECT_FALSE(context->TryGetInstance<Service>());
    EXPECT_THROW((context->BindMoreSpecific<ILamp, Service>()), plat::InjectionError);
}

}  // namespace
