// Views through IComponent and ITransform, cached children, and the start-up hook of mediators.
#include <gtest/gtest.h>

#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "platform/core/reflect.h"
#include "platform/inject/context.h"
#include "platform/inject/view.h"
#include "platform/scene/engine.h"
#include "tests/framework/core/clocked_engine_test.h"

namespace {

using namespace kestrel::engine;

using EngineTest = kestrel::test::ClockedEngineTest<10>;

// An empty component that gives the child searches something to find.
struct Marker : plat::Component {};

// Works without a context above it, so the tests can put it on a bare object.
struct FreeView : EngineComponent {
    FreeView() { SetRequiresContext(false); }
};
PLAT_REGISTER(FreeView, kestrel::engine::EngineComponent);

TEST_F(EngineTest, TransformWrapperIsKeptAndRootParentWrapsNothing) {
    auto root = plat::GameObject::Create("Root");
    auto view = root->AddComponent<FreeView>();
    auto first = view->Transform();
    EXPECT_EQ(first, view->Transform());
    auto parent = first->Parent();
    ASSERT_TRUE(parent);
    // The parent of a root is a wrapper around null, not a null reference, so callers can go
    // through Parent() without checking it first.
    EXPECT_EQ(parent->RealTransform(), nullptr);

    auto holder = plat::GameObject::Create("Holder");
    holder->Transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    first->SetParent(plat::Ref<ITransform>(plat::New<EngineTransform>(&holder->Transform())));
    EXPECT_EQ(first->Parent()->RealTransform(), &holder->Transform());
    // The view stays at world 0 while its new parent stands at 3, so its local position has to
    // become 0 - 3 = -3.
    EXPECT_FLOAT_EQ(first->LocalPosition().x, -3.0f);  // the world position stays
    first->SetParentTransform(nullptr, true);
    EXPECT_EQ(first->Parent()->RealTransform(), nullptr);
    first->SetParent(plat::Ref<ITransform>(plat::New<EngineTransform>(&holder->Transform())), false);
    EXPECT_EQ(first->Parent()->RealTransform(), &holder->Transform());
    // An empty reference is accepted and moves the object back to the root.
    first->SetParent(plat::Ref<ITransform>());
    EXPECT_EQ(first->Parent()->RealTransform(), nullptr);
}

TEST_F(EngineTest, ChildSearchesSkipTheObjectAndCountActiveChildren) {
    auto root = plat::GameObject::Create("Root");
    auto view = root->AddComponent<FreeView>();
    // A decoy on the searching object itself: the child search has to pass over it, while the
    // plain lookup has to return it.
    root->AddComponent<Marker>();
    auto a = plat::GameObject::Create("A");
    auto b = plat::GameObject::Create("B");
    a->Transform().SetParent(&root->Transform());
    b->Transform().SetParent(&root->Transform());
    auto deep = plat::GameObject::Create("Deep");
    deep->Transform().SetParent(&a->Transform());
    auto deepMarker = deep->AddComponent<Marker>();
    auto bMarker = b->AddComponent<Marker>();

    EXPECT_EQ(view->ComponentInChildren<Marker>(), deepMarker);  // A's subtree before B
    EXPECT_EQ(view->Component<Marker>(), root->GetComponent<Marker>());
    a->SetActive(false);
    // Switching A off hides everything below it, so the search moves on to B unless inactive
    // objects are asked for.
    EXPECT_EQ(view->ComponentInChildren<Marker>(), bMarker);
    EXPECT_EQ(view->ComponentInChildren<Marker>(true), deepMarker);
    EXPECT_EQ(view->Transform()->ActiveChildCount(), 1);
    root->SetActive(false);
    // B is still switched on itself, but its parent is not. A child counts as active only if
    // everything above it is too, while the plain child count stays at 2.
    EXPECT_EQ(view->Transform()->ActiveChildCount(), 0);
    EXPECT_EQ(view->Transform()->ChildCount(), 2);
}

TEST_F(EngineTest, ChildCacheRemembersHitsOnly) {
    auto root = plat::GameObject::Create("Root");
    auto view = root->AddComponent<FreeView>();
    auto panel = plat::GameObject::Create("Panel");
    panel->Transform().SetParent(&root->Transform());
    auto label = plat::GameObject::Create("Label");
    label->Transform().SetParent(&panel->Transform());

    IChildCache& cache = view->Children();
    // The view hands out the same cache each time, so what one caller looked up is there for the
    // next.
    EXPECT_EQ(&cache, &view->Children());
    EXPECT_FALSE(cache.Contains("Panel/Label"));
    // The label exists in the scene but was never looked up, so there is nothing to remove and the
    // object must survive, even with the flag that destroys it.
    EXPECT_FALSE(cache.Remove("Panel/Label", true));
    EXPECT_TRUE(label);
    EXPECT_FALSE(cache.Get("Panel/Missing"));
    // A failed lookup leaves no entry behind, so a child created later under that path is not
    // hidden by an old miss.
    EXPECT_FALSE(cache.Contains("Panel/Missing"));
    EXPECT_EQ(cache.Get("Panel/Label"), label);
    EXPECT_TRUE(cache.Contains("Panel/Label"));
    EXPECT_TRUE(cache.Remove("Panel/Label", true));
    // The destruction is checked after a frame has run. The reference then tests false although
    // the test still holds it.
    Frames(1);
    EXPECT_FALSE(label);
}

TEST_F(EngineTest, CloneNamesTheCopy) {
    auto root = plat::GameObject::Create("Coin");
    auto view = root->AddComponent<FreeView>();
    // True gives the copy the original's exact name, while false leaves it with a different one. A
    // copy of a root object is a root as well.
    auto kept = view->Clone<FreeView>(true);
    auto renamed = view->Clone<FreeView>(false);
    ASSERT_TRUE(kept && renamed);
    EXPECT_EQ(kept->Name(), "Coin");
    EXPECT_NE(renamed->Name(), "Coin");
    EXPECT_EQ(kept->Transform()->Parent()->RealTransform(), nullptr);
}

// Mediation: the start-up hook runs once, whichever of wake and registration comes second.
struct HookView : EngineComponent {};
// Counts how often the hook runs and notes whether the view was already set at that moment, since
// the hook is there for code that needs the view.
struct HookMediator : Harrowdel::ViewMediator<HookView> {
    int runs = 0;
    bool hadView = false;
    void AwakeAndRegistered() override {
        ++runs;
        hadView = static_cast<bool>(View());
    }
};

struct HookContext : plat::Context {
    using Context::Context;
    void MapBindings() override { Mediation().Bind<HookView>().To<HookMediator>(); }
};

TEST_F(EngineTest, AwakeAndRegisteredRunsOnceForActiveAndInactiveViews) {
    auto contextObject = plat::GameObject::Create("Context");
    auto contextView = contextObject->AddComponent<plat::ContextView>();
    contextView->SetContext(plat::MakeContext<HookContext>(plat::Ref<plat::Object>(contextView.Get())));

    auto active = plat::GameObject::Create("Active");
    // The object goes below the context before the view is added, because the view looks upwards
    // for its context when it joins and the mediator is created from there.
    active->Transform().SetParent(&contextObject->Transform());
    active->AddComponent<HookView>();
    auto mediator = active->GetComponent<HookMediator>();
    ASSERT_TRUE(mediator);
    EXPECT_EQ(mediator->runs, 1);
    EXPECT_TRUE(mediator->hadView);

    // Registered while its object is inactive below an active view: the mediator wakes on activation.
    auto holder = plat::GameObject::Create("Holder");
    holder->Transform().SetParent(&contextObject->Transform());
    auto hidden = plat::GameObject::Create("Hidden");
    hidden->Transform().SetParent(&holder->Transform());
    auto view = hidden->AddComponent<HookView>();
    hidden->SetActive(false);
    Frames(1);
    auto later = hidden->GetComponent<HookMediator>();
    // Whether the mediator exists yet is left open at this point. The rule is only that its hook
    // has not run twice.
    if (later) EXPECT_LE(later->runs, 1);
    hidden->SetActive(true);
    Frames(1);
    later = hidden->GetComponent<HookMediator>();
    ASSERT_TRUE(later);
    // Exactly one run, even though the object was switched off and on again and frames ran in
    // between.
    EXPECT_EQ(later->runs, 1);
}

// Hover over a highlightable view reaches the HUD targeter through the view's toggler.
struct Targeter : plat::Object, Harrowdel::IHudTargeter {
    plat::Ref<Harrowdel::IHighlightable> touched;
    // Counts every write, including one that repeats the same value, which the stored reference
    // alone would not show.
    int sets = 0;
    plat::Ref<Harrowdel::IHighlightable> Touched() const override { return touched; }
    void SetTouched(plat::Ref<Harrowdel::IHighlightable> value) override {
        touched = value;
        ++sets;
    }
};
struct BarView : EngineComponent, Harrowdel::IHighlightable {
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override {
        // Emptied first, because the caller may pass in a list that still holds earlier results.
        result.clear();
        result.emplace_back(&GameObject());
    }
};
struct BarMediator : Harrowdel::HighlightableMediator<BarView> {};
struct BarContext : plat::Context {
    using Context::Context;
    // Created together with the context and kept reachable, so the test can look at the very
    // object that the mediator was given.
    plat::Ref<Targeter> targeter = plat::New<Targeter>();
    void MapBindings() override {
        Injection().Bind<Harrowdel::IHudTargeter>().ToValue(targeter);
        Mediation().Bind<BarView>().To<BarMediator>();
    }
};

TEST_F(EngineTest, HoverSetsAndClearsTheTargetersView) {
    auto contextObject = plat::GameObject::Create("Hud");
    auto contextView = contextObject->AddComponent<plat::ContextView>();
    auto context = plat::MakeContext<BarContext>(plat::Ref<plat::Object>(contextView.Get()));
    contextView->SetContext(context);
    auto bar = plat::GameObject::Create("HealthBar");
    bar->Transform().SetParent(&contextObject->Transform());
    // Added before the view, so the toggler is already there when the view joins and its mediator
    // is set up.
    auto toggler = bar->AddComponent<Harrowdel::UIToggler>();
    auto view = bar->AddComponent<BarView>();
    plat::PointerEventData event;
    // Entering must store the view and leaving must clear it, with one write each, which makes two
    // in total.
    toggler->OnPointerEnter(event);
    EXPECT_EQ(context->targeter->touched, plat::Ref<Harrowdel::IHighlightable>(view));
    toggler->OnPointerExit(event);
    EXPECT_FALSE(context->targeter->touched);
    EXPECT_EQ(context->targeter->sets, 2);
}

}  // namespace
